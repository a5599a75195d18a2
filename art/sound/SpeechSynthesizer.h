// SpeechSynthesizer: speaks one clip's text with espeak-ng's Korean voice in the clip's variant,
// trims the silence around it, evens out the loudness and encodes it to MP3.
#pragma once

#include "art/sound/Mp3Encoder.h"
#include "art/sound/SoundClips.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace art {

struct VoiceSettings {
    const char* variant; // espeak-ng voice: "ko+m3"
    int pitch;           // espeak-ng pitch, 0..99 (50 is the variant's own)
    int wordsPerMinute;
};

class SpeechSynthesizer {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int KILOBITS_PER_SECOND = 24;

    // The voice of one turn; only a dialogue example has more than one.
    static VoiceSettings settings(Voice voice, std::size_t turn = 0);
    // Changes whenever the text, the voice or the way clips are made changes, and only then.
    static std::string cacheKey(const SoundClip& clip);

    [[nodiscard]] static engine::Status synthesize(const SoundClip& clip, const std::filesystem::path& mp3,
                                                   const std::filesystem::path& workStem);

    // Leading and trailing silence cut to short pads; an all-silent input becomes a short silence.
    static Pcm trimmed(Pcm pcm);
    // Loudness brought to one level for every clip, peaks kept below full scale.
    static Pcm leveled(Pcm pcm);
    static Pcm trimmedAndLeveled(Pcm pcm);
};

} // namespace art
