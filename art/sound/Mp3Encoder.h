// Mp3Encoder: mono 16-bit PCM to an MP3 file through the lame command-line encoder, plus the small
// program runner shared with the speech synthesiser.
#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct Pcm {
    std::vector<std::int16_t> samples;
    int sampleRate = 22050;
};

// Runs argv[0] from PATH without a shell, so no text in argv is ever interpreted; its output and
// errors go to errorLog. Fails with the program's last error lines when it exits non-zero.
[[nodiscard]] engine::Status runProgram(const std::vector<std::string>& argv,
                                        const std::filesystem::path& errorLog);

class Mp3Encoder {
public:
    // Average bit rate: unlike constant rate, this encoder then writes the header that tells
    // decoders its start delay and end padding, which a seamless music loop needs. The file is
    // written under a temporary name and renamed into place.
    [[nodiscard]] static engine::Status encode(const Pcm& pcm, int kilobitsPerSecond,
                                               const std::filesystem::path& mp3,
                                               const std::filesystem::path& workStem);
};

} // namespace art
