/*
 * Checks one promise on two audio players: a voice clip reports completion only if it plays to its
 * natural end. The fake player ends or fails clips on command, while the SDL player decodes a
 * generated WAV in real time on a silent driver. In both, completions run when the UI task queue
 * is drained, so the tests drain it before judging which callbacks arrived. The SDL player must
 * also be pumped regularly. Music runs beside the voice and reports no completion.
 */
#include "engine/core/Clock.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/FakeAudioPlayer.h"
#include "engine/platform/SdlAudioPlayer.h"
#include "tests/unit/platform/TempFolder.h"

#include <cstdlib>
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>

using engine::FakeAudioPlayer;

namespace {

// The queue is declared before the player that refers to it, so it is built first and destroyed
// last.
struct FakeAudioTest : ::testing::Test {
    engine::UiTaskQueue queue;
    FakeAudioPlayer audio{queue};
    std::vector<std::string> completed;

    // The name is captured by value because the callback runs later, from the queue, when the
    // argument is gone.
    std::function<void()> completion(std::string name) {
        return [this, name] {
            completed.push_back(name);
        };
    }
};

} // namespace

TEST_F(FakeAudioTest, NaturalEndCompletesOnceOnTheUiQueue) {
    // Pausing and resuming must not count as an end, so the clip is still there to be finished
    // afterwards.
    audio.play("sound/grm/ls1/ch1/1/ex1.mp3", completion("ex1"));
    audio.pause();
    EXPECT_TRUE(audio.isPaused());
    audio.resume();
    EXPECT_TRUE(audio.finishCurrent());
    EXPECT_TRUE(completed.empty()) << "never inside the call that ended it";
    EXPECT_FALSE(audio.finishCurrent()) << "a clip ends once";
    queue.drain();
    EXPECT_EQ(completed, (std::vector<std::string>{"ex1"}));
    EXPECT_FALSE(audio.hasClip());
}

TEST_F(FakeAudioTest, StoppedReplacedFailedOrMissingClipsNeverComplete) {
    audio.play("a.mp3", completion("a"));
    audio.stop();
    EXPECT_FALSE(audio.finishCurrent());

    audio.play("b.mp3", completion("b"));
    audio.play("c.mp3", completion("c")); // replaces b
    EXPECT_EQ(audio.currentClip(), std::filesystem::path("c.mp3"));
    // Failing the clip succeeds as a command but drops it without a completion, so there is
    // nothing left to finish.
    EXPECT_TRUE(audio.failCurrent());
    EXPECT_FALSE(audio.finishCurrent());

    audio.setMissing("d.mp3");
    audio.play("d.mp3", completion("d"));
    EXPECT_FALSE(audio.hasClip());
    EXPECT_FALSE(audio.finishCurrent());

    // Drained before the check, since a completion queued by mistake would otherwise stay unseen.
    queue.drain();
    EXPECT_TRUE(completed.empty());
    // All four requests are recorded, including d.mp3, which never started.
    EXPECT_EQ(audio.playedFiles().size(), 4u);
}

TEST_F(FakeAudioTest, MusicIsIndependentOfTheVoice) {
    audio.playMusic("sound/ui/bgm.mp3");
    audio.play("a.mp3", completion("a"));
    // Stops the voice alone; the music keeps its file until stopMusic().
    audio.stop();
    EXPECT_EQ(audio.music(), std::filesystem::path("sound/ui/bgm.mp3"));
    audio.pauseMusic();
    EXPECT_TRUE(audio.isMusicPaused());
    audio.stopMusic();
    EXPECT_FALSE(audio.music());
}

namespace {

// A short silent mono WAV; enough for the mixer to load and play to its end.
void writeSilentWav(const std::filesystem::path& path, int milliseconds) {
    const std::uint32_t rate = 22050;
    // For 60 ms this is 22050 * 60 / 1000 = 1323 samples, or 2646 bytes at two bytes each.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the number as it lies in memory. WAV fields are little-endian, so the
    // file is right on hosts of that byte order.
    auto u32 = [&](std::uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&](std::uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    out.write("RIFF", 4);
    // The size counts all that follows this field: 4 bytes for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    std::vector<char> silence(dataBytes, 0);
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

} // namespace

// The real player on SDL's silent driver: the same promises, with real decoding and timing.
TEST(SdlAudioPlayer, CompletesOnlyClipsThatPlayToTheirEnd) {
    // Must be set before the device opens, as SDL picks its driver then. The dummy driver needs no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::testing::TempFolder folder;
    auto clip = folder.path() / "clip.wav";
    writeSilentWav(clip, 60);
    engine::UiTaskQueue queue;
    engine::SdlAudioPlayer audio(queue);
    EXPECT_FALSE(audio.isOpen()); // the device waits for the first use
    auto opened = audio.open();
    ASSERT_TRUE(opened) << opened.error().message;

    std::vector<std::string> completed;
    // Stands in for the app's frame loop: pump() lets the player notice an ended clip and drain()
    // runs the callbacks. The clock is new for each call, so the limit is time elapsed since the
    // call.
    auto runFor = [&](double seconds) {
        engine::RealClock clock;
        while (clock.now() < engine::Seconds(seconds)) {
            audio.pump();
            queue.drain();
            SDL_Delay(5);
        }
    };

    audio.play(folder.path() / "missing.mp3", [&] { completed.push_back("missing"); });
    EXPECT_FALSE(audio.hasClip());

    // Three plays of one file: the second replaces the first, stop() ends the second, and the
    // third alone may complete.
    audio.play(clip, [&] { completed.push_back("replaced"); });
    audio.play(clip, [&] { completed.push_back("stopped"); });
    audio.stop();
    audio.play(clip, [&] { completed.push_back("played"); });
    EXPECT_TRUE(audio.hasClip());
    // Half a second leaves a 60 ms clip ample time to end on a slow machine.
    runFor(0.5);
    EXPECT_EQ(completed, (std::vector<std::string>{"played"}));
    EXPECT_FALSE(audio.hasClip());

    audio.playMusic(clip); // loops: never ends by itself
    // More than three times the clip's length, so the music has to start over to keep playing.
    runFor(0.2);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.stopMusic();
    EXPECT_EQ(completed.size(), 1u);
}
