/*
 * Keeps the state a real player would have, one clip and one music track, without making a sound.
 * A clip stays current until a test ends or breaks it, or until stop() or another play() drops it.
 * Completions go through the UI queue, so they run later and not inside finishCurrent().
 */
#include "engine/platform/FakeAudioPlayer.h"

#include "engine/core/UiTaskQueue.h"

namespace engine {

void FakeAudioPlayer::play(const std::filesystem::path& file, std::function<void()> onComplete) {
    stop();
    // Noted before the missing check, so playedFiles() lists attempts as well as clips that
    // loaded.
    _played.push_back(file);
    if (_missing.count(file))
        return;
    _clip = Clip{file, std::move(onComplete)};
}

void FakeAudioPlayer::stop() {
    _clip.reset();
}

void FakeAudioPlayer::pause() {
    if (_clip)
        _clip->paused = true;
}

void FakeAudioPlayer::resume() {
    if (_clip)
        _clip->paused = false;
}

void FakeAudioPlayer::playMusic(const std::filesystem::path& file) {
    if (_missing.count(file)) {
        // A missing track also ends the music that was playing.
        stopMusic();
        return;
    }
    _music = file;
    _musicPaused = false;
}

void FakeAudioPlayer::pauseMusic() {
    if (_music)
        _musicPaused = true;
}

void FakeAudioPlayer::resumeMusic() {
    _musicPaused = false;
}

void FakeAudioPlayer::stopMusic() {
    _music.reset();
    _musicPaused = false;
}

bool FakeAudioPlayer::finishCurrent() {
    if (!_clip)
        return false;
    // Taken out first, since the reset destroys the clip that holds it.
    auto onComplete = std::move(_clip->onComplete);
    _clip.reset();
    if (onComplete)
        _queue.post([alive = _lifetime.weak(), onComplete = std::move(onComplete)] {
            // The player may be gone by the time the queue gets here; the completion is then
            // dropped.
            if (alive.isAlive())
                onComplete();
        });
    return true;
}

bool FakeAudioPlayer::failCurrent() {
    if (!_clip)
        return false;
    _clip.reset();
    return true;
}

std::optional<std::filesystem::path> FakeAudioPlayer::currentClip() const {
    if (!_clip)
        return std::nullopt;
    return _clip->file;
}

} // namespace engine
