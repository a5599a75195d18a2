// SdlAudioPlayer: AudioPlayer on SDL2_mixer (MP3, WAV, OGG). The voice clip is decoded whole
// into memory and plays on mixer channel 0; the music streams. A clip's end is noticed by
// pump() polling the channel rather than by SDL_mixer's finished callback, which runs on the
// audio thread, also fires for halted clips and takes no user data.
// Without a usable sound device it falls back to SDL's "dummy" driver, which plays silently
// in real time, so completions still arrive (headless runs set SDL_AUDIODRIVER=dummy).
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/AudioPlayer.h"

#include <memory>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class UiTaskQueue;

class SdlAudioPlayer final : public AudioPlayer {
public:
    explicit SdlAudioPlayer(UiTaskQueue& queue);
    SdlAudioPlayer(const SdlAudioPlayer&) = delete;
    SdlAudioPlayer& operator=(const SdlAudioPlayer&) = delete;
    ~SdlAudioPlayer() override;

    void play(const std::filesystem::path& file, std::function<void()> onComplete) override;
    void stop() override;
    void pause() override;
    void resume() override;
    [[nodiscard]] bool hasClip() const override { return _clip != nullptr; }

    void playMusic(const std::filesystem::path& file) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;

    void pump() override;

    // False when no audio device could be opened at all, not even the silent one: nothing plays
    // and no clip completes.
    [[nodiscard]] bool isOpen() const { return _isOpen; }
    // Why opening, or the last play or playMusic, failed; empty after a success. For tests and tools.
    [[nodiscard]] const std::string& lastError() const { return _lastError; }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicFree {
        void operator()(Mix_Music* music) const;
    };

    UiTaskQueue& _queue;
    bool _isOpen = false;
    std::unique_ptr<Mix_Chunk, ChunkFree> _clip;
    std::function<void()> _onComplete;
    std::unique_ptr<Mix_Music, MusicFree> _music;
    std::string _lastError;
    Lifetime _lifetime;
};

} // namespace engine
