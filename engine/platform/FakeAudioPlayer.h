// FakeAudioPlayer: the test double of AudioPlayer. Plays nothing; a test ends the current clip
// (finishCurrent) or breaks it (failCurrent) and marks files missing.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/AudioPlayer.h"

#include <optional>
#include <set>
#include <vector>

namespace engine {

class UiTaskQueue;

class FakeAudioPlayer final : public AudioPlayer {
public:
    explicit FakeAudioPlayer(UiTaskQueue& queue)
        : _queue(queue) {}

    void play(const std::filesystem::path& file, std::function<void()> onComplete) override;
    void stop() override;
    void pause() override;
    void resume() override;
    [[nodiscard]] bool hasClip() const override { return _clip.has_value(); }

    void playMusic(const std::filesystem::path& file) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void pump() override {}

    // The clip plays to its end: its completion is posted to the UI queue. False when no clip.
    bool finishCurrent();
    // The clip breaks off (a decoding error): forgotten without completing.
    bool failCurrent();
    // play() of this file loads nothing, as for a file that does not exist.
    void setMissing(const std::filesystem::path& file) { _missing.insert(file); }

    [[nodiscard]] std::optional<std::filesystem::path> currentClip() const;
    [[nodiscard]] bool isPaused() const { return _clip && _clip->paused; }
    [[nodiscard]] const std::vector<std::filesystem::path>& playedFiles() const { return _played; }
    [[nodiscard]] const std::optional<std::filesystem::path>& music() const { return _music; }
    [[nodiscard]] bool isMusicPaused() const { return _musicPaused; }

private:
    struct Clip {
        std::filesystem::path file;
        std::function<void()> onComplete;
        bool paused = false;
    };

    UiTaskQueue& _queue;
    std::optional<Clip> _clip;
    std::set<std::filesystem::path> _missing;
    std::vector<std::filesystem::path> _played;
    std::optional<std::filesystem::path> _music;
    bool _musicPaused = false;
    Lifetime _lifetime;
};

} // namespace engine
