/*
 * Makes one MP3 from a clip's text. SpeechSynthesizer::synthesize splits the text at line breaks
 * into turns, has espeak-ng speak each into a temporary WAV file, reads it back, trims it and
 * joins the pieces, then levels the whole once and encodes it. The temporary files are named after
 * the work stem, so calls that run at the same time need different stems. cacheKey hashes the same
 * voice settings that the speaking uses, so a changed voice leads to a new key.
 */
#include "art/sound/SpeechSynthesizer.h"

#include "art/generator/Hash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::Error;
using engine::Result;
using engine::Status;

namespace art {

namespace {

// Bump when the synthesis or the processing of clips changes, so cached clips are made again.
constexpr const char* CLIP_FORMAT_VERSION = "speech-4";

// The pads go around every trimmed turn, so two turns are 0.2 + 0.08 = 0.28 seconds apart.
constexpr double LEAD_SECONDS = 0.08;
constexpr double TAIL_SECONDS = 0.2;
// This level and the two below are fractions of full scale, 32767.
constexpr double SILENCE_LEVEL = 0.01;
constexpr double TARGET_RMS = 0.13;
constexpr double PEAK_LIMIT = 0.93;
constexpr double SILENT_CLIP_SECONDS = 0.3;

// The cast through unsigned char keeps bytes from 0x80 up from being sign-extended. Example: 22 56
// 00 00 (hex) gives 0x5622 = 22050. The caller makes sure that four bytes are there.
std::uint32_t readLe32(const std::string& bytes, std::size_t at) {
    auto byte = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i]));
    };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint16_t readLe16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// espeak-ng writes 16-bit mono RIFF files; the data size may be left open (0 or ~0) when it streams.
Result<Pcm> readWav(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string bytes = buffer.str();
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return Error{path.string() + ": not a WAV file"};
    }
    Pcm pcm;
    // The chunks start after "RIFF", a four-byte size and "WAVE". Each has a four-byte name and a
    // four-byte size before its body.
    std::size_t at = 12;
    bool formatSeen = false;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        std::size_t size = readLe32(bytes, at + 4);
        std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            // Within the format chunk, offset 0 holds the encoding (1 is PCM), 2 the channel
            // count, 4 the sample rate and 14 the bits per sample.
            if (readLe16(bytes, body) != 1 || readLe16(bytes, body + 2) != 1 ||
                readLe16(bytes, body + 14) != 16) {
                return Error{path.string() + ": expected 16-bit mono PCM"};
            }
            pcm.sampleRate = static_cast<int>(readLe32(bytes, body + 4));
            formatSeen = true;
        } else if (id == "data") {
            std::size_t available = bytes.size() - body;
            // An open size of ~0 is larger than what is left, so it too means "up to the end of
            // the file". An odd last byte is dropped by the halving below.
            std::size_t length = size == 0 || size > available ? available : size;
            pcm.samples.resize(length / 2);
            std::memcpy(pcm.samples.data(), bytes.data() + body, pcm.samples.size() * 2);
            break;
        }
        // RIFF chunks are padded to even length: a body of 5 bytes takes up 6.
        at = body + size + (size & 1);
    }
    // Reading stops at the data chunk, so a format chunk that comes after it counts as absent too.
    if (!formatSeen) {
        return Error{path.string() + ": no format chunk"};
    }
    return pcm;
}

// Speaks one turn of text to PCM. The text goes through a file, so a line that starts with "-"
// is never taken for an option.
Result<Pcm> speak(const std::string& text, const VoiceSettings& voice, const fs::path& workStem) {
    fs::path textFile = workStem.string() + ".txt";
    fs::path wav = workStem.string() + ".wav";
    fs::path log = workStem.string() + ".espeak.log";
    {
        // The enclosing block closes the stream, so the text is in the file before the program
        // starts.
        std::ofstream out(textFile, std::ios::binary);
        out << text << '\n';
        if (!out) {
            return Error{textFile.string() + ": cannot be written"};
        }
    }
    Status spoken =
        runProgram({"espeak-ng", "-b", "1", "-v", voice.variant, "-p", std::to_string(voice.pitch), "-s",
                    std::to_string(voice.wordsPerMinute), "-w", wav.string(), "-f", textFile.string()},
                   log);
    std::error_code ignored;
    fs::remove(textFile, ignored);
    // After a failed run the log stays next to the work stem; only a successful run removes it.
    if (!spoken) {
        fs::remove(wav, ignored);
        return spoken.error();
    }
    fs::remove(log, ignored);
    Result<Pcm> pcm = readWav(wav);
    fs::remove(wav, ignored);
    // Turns are joined sample by sample and encoded at SAMPLE_RATE, so another rate would change
    // speed and pitch.
    if (pcm && pcm->sampleRate != SpeechSynthesizer::SAMPLE_RATE) {
        return Error{"the synthesiser spoke at " + std::to_string(pcm->sampleRate) + " Hz"};
    }
    return pcm;
}

// There is at least one turn: an empty text gives a single empty one, and a line break at the end
// adds an empty one.
std::vector<std::string> turnsOf(const std::string& text) {
    std::vector<std::string> turns;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        turns.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    turns.push_back(text.substr(start));
    return turns;
}

} // namespace

VoiceSettings SpeechSynthesizer::settings(Voice voice, std::size_t turn) {
    // Male voices sit near 100 Hz and the partner's lower, female voices near 190 Hz and the
    // partner's a little lower with another timbre, so the two figures of a scene never sound alike.
    // Examples are read a little slower, for listening closely; a dialogue example's second
    // speaker is a man.
    switch (voice) {
    case Voice::LearnerMale:
        return {"ko+m3", 50, 150};
    case Voice::PartnerMale:
        return {"ko+m1", 42, 150};
    case Voice::LearnerFemale:
        return {"ko+f2", 65, 150};
    case Voice::PartnerFemale:
        return {"ko+f4", 52, 150};
    case Voice::Example:
        return {"ko+f4", 58, 135};
    case Voice::ExampleDialogue:
        // Even turns use the plain example voice and odd turns the second speaker, so turns 0 and
        // 2 sound alike.
        return turn % 2 == 0 ? settings(Voice::Example) : VoiceSettings{"ko+m3", 50, 135};
    }
    return {"ko", 50, 150};
}

std::string SpeechSynthesizer::cacheKey(const SoundClip& clip) {
    // The clip's name is left out, so clips with the same words and voice get the same key. The
    // trimming and loudness constants are not part of it either; a change to them needs a new
    // CLIP_FORMAT_VERSION.
    std::string description = std::string(CLIP_FORMAT_VERSION) + "|" + std::to_string(SAMPLE_RATE) + "|" +
                              std::to_string(KILOBITS_PER_SECOND);
    // Two turns cover every voice, because settings depends on no more than whether the turn is
    // even or odd.
    for (std::size_t turn : {0, 1}) {
        VoiceSettings voice = settings(clip.voice, turn);
        description += std::string("|") + voice.variant + "|" + std::to_string(voice.pitch) + "|" +
                       std::to_string(voice.wordsPerMinute);
    }
    return Hash().add(description).add(clip.text).hexValue();
}

Pcm SpeechSynthesizer::trimmed(Pcm pcm) {
    auto& samples = pcm.samples;
    // 0.01 of full scale, cut to a whole number, is 327; a sample has to exceed it to count as
    // sound.
    const auto threshold = static_cast<int>(SILENCE_LEVEL * 32767);
    auto loud = [threshold](std::int16_t s) {
        return std::abs(static_cast<int>(s)) > threshold;
    };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    // An input without samples ends here as well, which is how synthesize gets a silent piece for
    // an empty turn.
    if (first == samples.end()) {
        samples.assign(static_cast<std::size_t>(SILENT_CLIP_SECONDS * pcm.sampleRate), 0);
        return pcm;
    }
    // base() of a reverse iterator points one past the element found, so the range up to last
    // includes the final loud sample.
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    std::vector<std::int16_t> kept(static_cast<std::size_t>(LEAD_SECONDS * pcm.sampleRate), 0);
    kept.insert(kept.end(), first, last);
    kept.insert(kept.end(), static_cast<std::size_t>(TAIL_SECONDS * pcm.sampleRate), 0);
    samples = std::move(kept);
    return pcm;
}

Pcm SpeechSynthesizer::leveled(Pcm pcm) {
    double sumSquares = 0;
    int peak = 0;
    for (std::int16_t s : pcm.samples) {
        sumSquares += static_cast<double>(s) * s;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Covers both all-zero and empty input; past this point neither the sample count nor the rms
    // can be zero in the divisions.
    if (peak == 0) {
        return pcm;
    }
    double rms = std::sqrt(sumSquares / static_cast<double>(pcm.samples.size())) / 32767.0;
    // The smaller gain wins, so a clip with high peaks stays quieter than the target. Example:
    // with an rms of 0.065 and a peak of 16384, loudness asks for 2.0 but the peak allows about
    // 1.86.
    double gain = std::min(TARGET_RMS / rms, PEAK_LIMIT * 32767.0 / peak);
    for (std::int16_t& s : pcm.samples) {
        s = static_cast<std::int16_t>(std::clamp(std::lround(s * gain), -32767L, 32767L));
    }
    return pcm;
}

Pcm SpeechSynthesizer::trimmedAndLeveled(Pcm pcm) {
    // Trimming first keeps long silence at the ends from lowering the measured loudness.
    return leveled(trimmed(std::move(pcm)));
}

Status SpeechSynthesizer::synthesize(const SoundClip& clip, const fs::path& mp3, const fs::path& workStem) {
    Pcm whole;
    whole.sampleRate = SAMPLE_RATE;
    std::vector<std::string> turns = turnsOf(clip.text);
    for (std::size_t turn = 0; turn < turns.size(); ++turn) {
        // An empty example bar still gets a (silent) clip, so that playing it completes.
        Pcm piece = whole;
        // The copy of whole supplies the sample rate, which trimmed needs to size its pads; the
        // samples of earlier turns are dropped.
        piece.samples.clear();
        if (!turns[turn].empty()) {
            Result<Pcm> spoken = speak(turns[turn], settings(clip.voice, turn), workStem);
            if (!spoken) {
                return Error{clip.name + ": " + spoken.error().message};
            }
            piece = std::move(*spoken);
        }
        piece = trimmed(std::move(piece));
        whole.samples.insert(whole.samples.end(), piece.samples.begin(), piece.samples.end());
    }
    // One gain for the joined turns keeps their loudness relative to each other.
    Status encoded = Mp3Encoder::encode(leveled(std::move(whole)), KILOBITS_PER_SECOND, mp3, workStem);
    if (!encoded) {
        return Error{clip.name + ": " + encoded.error().message};
    }
    return {};
}

} // namespace art
