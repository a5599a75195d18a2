#include "engine/platform/SdlAudioPlayer.h"

#include "engine/core/Assert.h"
#include "engine/core/UiTaskQueue.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {
namespace {

constexpr int VOICE_CHANNEL = 0;
constexpr int SAMPLE_RATE = 44100;
constexpr int CHUNK_SAMPLES = 1024;

bool openMixer() {
    return Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, CHUNK_SAMPLES) == 0;
}

} // namespace

void SdlAudioPlayer::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}
void SdlAudioPlayer::MusicFree::operator()(Mix_Music* music) const {
    Mix_FreeMusic(music);
}

SdlAudioPlayer::SdlAudioPlayer(UiTaskQueue& queue)
    : _queue(queue) {
    bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer();
    if (!ready) {
        _lastError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer();
    }
    if (!ready) {
        _lastError = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(1);
    _isOpen = true;
    _lastError.clear();
}

SdlAudioPlayer::~SdlAudioPlayer() {
    if (!_isOpen) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_HaltChannel(VOICE_CHANNEL);
    Mix_HaltMusic();
    _clip.reset();
    _music.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioPlayer::play(const std::filesystem::path& file, std::function<void()> onComplete) {
    stop();
    if (!_isOpen)
        return;
    std::unique_ptr<Mix_Chunk, ChunkFree> clip(Mix_LoadWAV(file.c_str()));
    if (!clip) {
        _lastError = file.string() + ": " + Mix_GetError();
        return;
    }
    if (Mix_PlayChannel(VOICE_CHANNEL, clip.get(), 0) < 0) {
        _lastError = file.string() + ": " + Mix_GetError();
        return;
    }
    _clip = std::move(clip);
    _onComplete = std::move(onComplete);
    _lastError.clear();
}

void SdlAudioPlayer::stop() {
    if (!_clip)
        return;
    // Forget the clip first: pump() must never take a halted clip for a finished one.
    auto clip = std::move(_clip);
    _onComplete = nullptr;
    Mix_HaltChannel(VOICE_CHANNEL);
}

void SdlAudioPlayer::pause() {
    if (_clip)
        Mix_Pause(VOICE_CHANNEL);
}

void SdlAudioPlayer::resume() {
    if (_clip)
        Mix_Resume(VOICE_CHANNEL);
}

void SdlAudioPlayer::playMusic(const std::filesystem::path& file) {
    stopMusic();
    if (!_isOpen)
        return;
    std::unique_ptr<Mix_Music, MusicFree> music(Mix_LoadMUS(file.c_str()));
    if (!music || Mix_PlayMusic(music.get(), -1) < 0) {
        _lastError = file.string() + ": " + Mix_GetError();
        return;
    }
    _music = std::move(music);
    _lastError.clear();
}

void SdlAudioPlayer::pauseMusic() {
    if (_music)
        Mix_PauseMusic();
}

void SdlAudioPlayer::resumeMusic() {
    if (_music)
        Mix_ResumeMusic();
}

void SdlAudioPlayer::stopMusic() {
    if (!_music)
        return;
    Mix_HaltMusic();
    _music.reset();
}

void SdlAudioPlayer::pump() {
    ENGINE_ASSERT(_queue.isUiThread(), "SdlAudioPlayer::pump off the UI thread");
    // A paused channel still counts as playing, so only a clip that ran out gets here.
    if (!_clip || Mix_Playing(VOICE_CHANNEL) != 0)
        return;
    _clip.reset();
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    if (onComplete)
        _queue.post([alive = _lifetime.weak(), onComplete = std::move(onComplete)] {
            if (alive.isAlive())
                onComplete();
        });
}

} // namespace engine
