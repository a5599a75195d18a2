// SdlAudioPlayer: AudioPlayer on SDL2_mixer (MP3, WAV, OGG). The voice clip is decoded whole
// into memory and plays on mixer channel 0; the music streams. A clip's end is noticed by
// pump() polling the channel rather than by SDL_mixer's finished callback, which runs on the
// audio thread, also fires for halted clips and takes no user data.
// Without a usable sound device it falls back to SDL's "dummy" driver, which plays silently
// in real time, so completions still arrive (headless runs set SDL_AUDIODRIVER=dummy). The
// device is opened at the first play or open(), not with the player.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/core/Result.h"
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

    // Opens the sound device unless it is open; fails when none can be opened, not even the
    // silent one: then nothing plays and no clip completes. Tried once.
    Status open();
    [[nodiscard]] bool isOpen() const { return _isOpen; }
    // Open on the silent driver: the machine has no sound device, or none could be opened.
    [[nodiscard]] bool isSilent() const { return _isSilent; }

    // The SDL_mixer functions the player calls (see the .cpp).
    struct Api;
    // Why opening, or the last play or playMusic, failed; empty after a success. For tests and tools.
    [[nodiscard]] const std::string& lastError() const { return _lastError; }

private:
    // Constructors rather than member initialisers: an empty pointer needs the deleter default
    // constructible while this class is still being defined.
    struct ChunkFree {
        ChunkFree() noexcept
            : api(nullptr) {}
        explicit ChunkFree(const Api* functions) noexcept
            : api(functions) {}
        void operator()(Mix_Chunk* chunk) const;
        const Api* api;
    };
    struct MusicFree {
        MusicFree() noexcept
            : api(nullptr) {}
        explicit MusicFree(const Api* functions) noexcept
            : api(functions) {}
        void operator()(Mix_Music* music) const;
        const Api* api;
    };

    UiTaskQueue& _queue;
    std::unique_ptr<Api> _api;
    bool _isOpen = false;
    bool _openFailed = false;
    bool _isSilent = false;
    std::unique_ptr<Mix_Chunk, ChunkFree> _clip;
    std::function<void()> _onComplete;
    std::unique_ptr<Mix_Music, MusicFree> _music;
    std::string _lastError;
    Lifetime _lifetime;
};

} // namespace engine
