// AudioPlayer: one voice channel (a clip played once, with a completion) and one music channel
// that loops. Completions reach the UI thread through the UiTaskQueue, only for a clip that
// played to its end; a clip stopped, replaced or that cannot be loaded never completes.
// SdlAudioPlayer.h is the real one, FakeAudioPlayer.h the test double.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    // Stops the current clip as stop() does, then plays `file` once.
    virtual void play(const std::filesystem::path& file, std::function<void()> onComplete) = 0;
    // Stops and unloads the current clip, if any; its completion never runs.
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // A clip is loaded and has neither ended nor been stopped (a paused clip counts).
    [[nodiscard]] virtual bool hasClip() const = 0;

    // Loads `file` and plays it in an endless loop, replacing any music playing.
    virtual void playMusic(const std::filesystem::path& file) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;

    // Called by the main loop every frame: notices a clip that has ended and posts its completion.
    virtual void pump() = 0;
};

} // namespace engine
