#include "src/utils/SoundManager.h"

#include "engine/platform/AudioPlayer.h"
#include "src/Root.h"

namespace app {

void SoundManager::play(const std::string& url, std::function<void()> onComplete) {
    auto* audio = Root::audio();
    if (!audio)
        return;
    audio->play(Root::installFolder() / "sound" / (url + ".mp3"), std::move(onComplete));
}

void SoundManager::stop() {
    if (auto* audio = Root::audio())
        audio->stop();
}

void SoundManager::pause() {
    if (auto* audio = Root::audio())
        audio->pause();
}

void SoundManager::resume() {
    if (auto* audio = Root::audio())
        audio->resume();
}

void SoundManager::playGameBgm() {
    if (auto* audio = Root::audio())
        audio->playMusic(Root::installFolder() / "sound" / "ui" / "bgm.mp3");
}

void SoundManager::pauseGameBgm() {
    if (auto* audio = Root::audio())
        audio->pauseMusic();
}

void SoundManager::resumeGameBgm() {
    if (auto* audio = Root::audio())
        audio->resumeMusic();
}

void SoundManager::stopGameBgm() {
    if (auto* audio = Root::audio())
        audio->stopMusic();
}

} // namespace app
