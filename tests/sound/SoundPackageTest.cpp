// The generator on a small content folder: clips made once and reused, real recordings dropped in,
// clips nothing names removed, the listing tool, and the audio processing and music loop.
#include "art/sound/SoundPackage.h"

#include "art/sound/MusicLoop.h"
#include "art/sound/SoundClips.h"
#include "art/sound/SpeechSynthesizer.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using art::PackageReport;
using art::SoundClip;
using art::SoundPackage;

namespace {

// A file that cannot be opened reads as empty text, so a comparison with real contents then fails.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void writeText(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Each test gets a new root with content, recordings, cache and package beneath it, so the first
// build in a test always starts with an empty cache. The starting content has two examples and two
// conversation lines, and the counts in the tests depend on it.
struct SoundPackageTest : ::testing::Test {
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("sound-package-test-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // The doubled backslash puts the two characters \n into the file, where JSON reads them as
        // a line break. A real line break inside a JSON string would be invalid.
        writeGrammar("#첫째 예문이에요.#A: 둘째 예문이에요?\\nB: 네, 둘째예요.");
        writeText(content() / "lesson1/conversation_main.json", R"([
            {"ch": 1, "spk": "주인", "dlg": "다니엘 씨, 어서 오세요.", "alt": "안나 씨, 어서 오세요."},
            {"ch": 1, "spk": "유저", "dlg": "안녕하세요.", "alt": ""}
        ])");
    }
    void TearDown() override { fs::remove_all(root); }

    // The examples are pasted into the JSON as they stand, so quotes and backslashes in them must
    // already be escaped.
    void writeGrammar(std::string_view examples) {
        writeText(content() / "lesson1/grammar.json",
                  R"([{"ch": 1, "ex": ")" + std::string(examples) + R"(", "sub_desc": "", "sub_ex": ""}])");
    }
    fs::path content() const { return root / "content"; }
    fs::path package() const { return root / "package"; }
    fs::path recordings() const { return root / "recordings"; }
    fs::path clipFile(std::string_view name) const {
        return package() / "sound" / (std::string(name) + ".mp3");
    }

    std::vector<SoundClip> clips() const {
        auto found = art::SoundClips::fromContent(content());
        EXPECT_TRUE(found) << found.error().message;
        // ASSERT macros cannot be used in a function that returns a value, so a failure is
        // recorded above and an empty list lets the test go on. build does the same with an empty
        // report.
        return found ? *found : std::vector<SoundClip>{};
    }
    PackageReport build() const {
        auto report = SoundPackage::write(clips(), {recordings(), root / "cache", package(), 2});
        EXPECT_TRUE(report) << report.error().message;
        return report ? *report : PackageReport{};
    }

    fs::path root;
};

} // namespace

TEST_F(SoundPackageTest, MakesEachClipOnceAndAnUnchangedBuildTouchesNothing) {
    // Two examples (the second a dialogue of two voices), the partner's line for each learner
    // gender, the learner's line in both voices and the music.
    PackageReport first = build();
    EXPECT_EQ(first.synthesised, 7u);
    EXPECT_EQ(first.written, 7u);
    auto differences = SoundPackage::compare(clips(), package());
    EXPECT_TRUE(differences.missing.empty() && differences.extra.empty());
    EXPECT_NE(readBytes(clipFile("conv/Ls1/ch1/d1")), readBytes(clipFile("conv/Ls1/m/ch1/d1")))
        << "the learner's line in a female and a male voice";

    // Comparing the time as well as the counts shows that the file was not rewritten with
    // identical bytes.
    auto stamp = fs::last_write_time(clipFile("grm/ls1/ch1/1/ex0"));
    PackageReport again = build();
    EXPECT_EQ(again.synthesised, 0u);
    EXPECT_EQ(again.written, 0u);
    EXPECT_EQ(fs::last_write_time(clipFile("grm/ls1/ch1/1/ex0")), stamp);

    // Only the second example changes, so its clip alone is made again; the other six are reused.
    writeGrammar("#첫째 예문이에요.#A: 둘째 예문을 고쳤어요?\\nB: 네.");
    PackageReport edited = build();
    EXPECT_EQ(edited.synthesised, 1u);
    EXPECT_EQ(edited.written, 1u);
}

TEST_F(SoundPackageTest, RealRecordingReplacesTheSynthesisedClipUntilRemoved) {
    build();
    // The clip is saved before the recording covers it, so that the end of the test can prove the
    // very same bytes return.
    std::string synthesised = readBytes(clipFile("conv/Ls1/ch1/d0a"));
    // This is not playable audio, which shows that a recording is taken over byte for byte without
    // being decoded.
    std::string recorded = "ID3 a voice actor's take";
    writeText(recordings() / "conv/Ls1/ch1/d0a.mp3", recorded);
    PackageReport withRecording = build();
    EXPECT_EQ(withRecording.recorded, 1u);
    EXPECT_EQ(withRecording.synthesised, 0u);
    EXPECT_EQ(readBytes(clipFile("conv/Ls1/ch1/d0a")), recorded);

    fs::remove(recordings() / "conv/Ls1/ch1/d0a.mp3");
    PackageReport without = build();
    EXPECT_EQ(without.synthesised, 0u) << "the synthesised clip is still cached";
    EXPECT_EQ(readBytes(clipFile("conv/Ls1/ch1/d0a")), synthesised);
}

TEST_F(SoundPackageTest, ClipsNothingNamesAreRemoved) {
    build();
    writeGrammar("#첫째 예문이에요.");
    writeText(package() / "sound/grm/ls9/ch1/1/ex0.mp3", "stale");
    PackageReport report = build();
    // The two are the second example, which the shortened grammar no longer names, and the stale
    // file planted for lesson 9. The music survives although no content file mentions it.
    EXPECT_EQ(report.removed, 2u);
    EXPECT_FALSE(fs::exists(clipFile("grm/ls1/ch1/1/ex1")));
    EXPECT_FALSE(fs::exists(package() / "sound/grm/ls9")) << "emptied folders go too";
    EXPECT_TRUE(fs::exists(clipFile("ui/bgm")));
}

TEST_F(SoundPackageTest, ListingToolPrintsMissingAndExtraClipsAndMisnamedRecordings) {
    build();
    fs::remove(clipFile("conv/Ls1/m/ch1/d1"));
    writeText(clipFile("conv/Ls1/ch1/d7"), "ID3");
    // This recording has the name of a real clip and must not be listed. The next one differs only
    // in writing the chapter as ch01, which matches no clip.
    writeText(recordings() / "conv/Ls1/ch1/d0.mp3", "ID3");
    writeText(recordings() / "conv/Ls1/ch01/d0.mp3", "ID3");
    // Only standard output is compared, so messages on standard error are discarded. The single
    // quotes keep spaces in the paths from splitting them.
    std::string command = std::string(OV_SOUND_TOOL) + " --list --content '" + content().string() +
                          "' --package '" + package().string() + "' --recordings '" + recordings().string() +
                          "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    // fgets returns at most 255 characters at a time, so longer lines arrive in pieces and are
    // joined here.
    while (fgets(buffer.data(), buffer.size(), pipe)) {
        output += buffer.data();
    }
    int status = pclose(pipe);
    EXPECT_EQ(output,
              "missing conv/Ls1/m/ch1/d1\nextra conv/Ls1/ch1/d7\nunused-recording conv/Ls1/ch01/d0\n");
    // Differences must also show in the exit status, so that a script can notice them without
    // reading the list.
    EXPECT_NE(status, 0);
}

TEST(SpeechAudio, SilenceTrimmedToPadsAndLoudnessEvenedOut) {
    auto tone = [](double amplitude, int silentBefore, int silentAfter) {
        art::Pcm pcm;
        pcm.samples.assign(static_cast<std::size_t>(silentBefore), 0);
        for (int i = 0; i < 11025; ++i) {
            pcm.samples.push_back(static_cast<std::int16_t>(amplitude * 32767 * std::sin(i * 0.1)));
        }
        pcm.samples.insert(pcm.samples.end(), static_cast<std::size_t>(silentAfter), 0);
        return pcm;
    };
    auto rms = [](const art::Pcm& pcm) {
        double sum = 0;
        for (std::int16_t s : pcm.samples) {
            sum += double(s) * s;
        }
        return std::sqrt(sum / double(pcm.samples.size()));
    };
    // The two inputs hold the same 11025 samples of tone but differ twelvefold in amplitude and
    // greatly in surrounding silence. The quiet one comes in with 61025 samples and must leave
    // with fewer than 22050.
    art::Pcm quiet = art::SpeechSynthesizer::trimmedAndLeveled(tone(0.05, 20000, 30000));
    art::Pcm loud = art::SpeechSynthesizer::trimmedAndLeveled(tone(0.6, 100, 0));
    EXPECT_NEAR(double(quiet.samples.size()), double(loud.samples.size()), 50.0)
        << "the same pads whatever silence came with it";
    EXPECT_LT(quiet.samples.size(), 11025u + 22050u / 2);
    EXPECT_NEAR(rms(quiet), rms(loud), rms(loud) * 0.02);

    // With no sound at all there is nothing to trim towards or to scale, and the result must still
    // not be empty.
    art::Pcm silent = art::SpeechSynthesizer::trimmedAndLeveled(tone(0, 500, 500));
    EXPECT_GT(silent.samples.size(), 0u) << "a silent clip still plays (and completes)";
}

TEST(MusicLoop, LoopsWithoutASeam) {
    art::Pcm music = art::MusicLoop::render();
    const auto& s = music.samples;
    ASSERT_GT(s.size(), std::size_t(art::MusicLoop::SAMPLE_RATE * 5));
    EXPECT_EQ(s.size() % 1152, 0u) << "whole MP3 frames";
    // Notes ring across the end, so the step from the last sample back to the first is no larger
    // than the steps around it; a cut-off tail would jump by its whole amplitude.
    constexpr std::size_t AROUND = 200;
    // Finds the largest step between neighbouring samples among the 199 at the start and the 199
    // at the end. The length check above keeps these indexes in range.
    int localStep = 0;
    for (std::size_t i = 1; i < AROUND; ++i) {
        localStep =
            std::max({localStep, std::abs(s[i] - s[i - 1]), std::abs(s[s.size() - i] - s[s.size() - i - 1])});
    }
    // If both ends were silent, the seam check below would compare zero with zero and prove
    // nothing.
    EXPECT_GT(localStep, 0) << "music plays across the loop point";
    EXPECT_LE(std::abs(s.front() - s.back()), 2 * localStep);
}
