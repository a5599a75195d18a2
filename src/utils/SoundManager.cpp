/*
 * Forwards clip and music calls to one shared audio player, which is held but not owned here.
 * setPlayer() has to come first; until then each call returns early, and play() reports false.
 */
#include "src/utils/SoundManager.h"

#include "engine/platform/AudioPlayer.h"

namespace app {

engine::AudioPlayer* SoundManager::_player = nullptr;
std::filesystem::path SoundManager::_soundFolder;

void SoundManager::setPlayer(engine::AudioPlayer* player, std::filesystem::path soundFolder) {
    _player = player;
    _soundFolder = std::move(soundFolder);
}

bool SoundManager::play(const std::string& url, std::function<void()> onComplete) {
    if (!_player)
        return false;
    // A url may hold subfolders: "a/b" becomes a/b.mp3 under the sound folder.
    _player->play(_soundFolder / (url + ".mp3"), std::move(onComplete));
    // Asked after play(), because the answer tells whether this clip was loaded.
    return _player->hasClip();
}

void SoundManager::stop() {
    if (_player)
        _player->stop();
}

void SoundManager::pause() {
    if (_player)
        _player->pause();
}

void SoundManager::resume() {
    if (_player)
        _player->resume();
}

void SoundManager::playGameBgm() {
    if (_player)
        _player->playMusic(_soundFolder / "ui" / "bgm.mp3");
}

void SoundManager::pauseGameBgm() {
    if (_player)
        _player->pauseMusic();
}

void SoundManager::resumeGameBgm() {
    if (_player)
        _player->resumeMusic();
}

void SoundManager::stopGameBgm() {
    if (_player)
        _player->stopMusic();
}

} // namespace app
