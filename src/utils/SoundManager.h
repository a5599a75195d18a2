// SoundManager: the voice clips (one at a time) and the music channel, on the platform's audio
// service (handed in by Services::install). Without an audio service every call does nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {
class AudioPlayer;
}

namespace app {

class SoundManager {
public:
    SoundManager() = delete;

    // Clips are read from `soundFolder`; a null player makes every call do nothing.
    static void setPlayer(engine::AudioPlayer* player, std::filesystem::path soundFolder);

    // Stops the current clip, then plays "sound/" + url + ".mp3" of the installation once.
    // `onComplete` runs only when the clip plays to its end. False when the clip could not be
    // loaded (or there is no player): nothing plays and `onComplete` never runs.
    static bool play(const std::string& url, std::function<void()> onComplete = nullptr);
    static void stop();
    static void pause();
    static void resume();

    static void playGameBgm();
    static void pauseGameBgm();
    static void resumeGameBgm();
    static void stopGameBgm();

    // The game's clock ticking has no sound in this build; the calls stay for the game screen.
    static void playClockCount() {}
    static void resumeClockCount() {}
    static void pauseClockCount() {}
    static void stopClockCount() {}

private:
    static engine::AudioPlayer* _player;
    static std::filesystem::path _soundFolder;
};

} // namespace app
