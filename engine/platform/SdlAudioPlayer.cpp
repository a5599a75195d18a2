/*
 * Plays one voice clip and one piece of music at a time through SDL_mixer, opening the sound
 * device on first use. Every mixer call goes through the function table in _api, which open()
 * fills, so a non-null _clip or _music also means the table exists. play() stores a clip and its
 * completion, pump() notices that the clip has run out and posts the completion to the UI queue,
 * and stop() discards both. Where no real device can be used, open() falls back to SDL's dummy
 * driver.
 */
#include "engine/platform/SdlAudioPlayer.h"

#include "engine/core/Assert.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/SharedLibrary.h"

#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

// The SDL_mixer functions the player calls. Where the build delays libraries, SDL_mixer is
// opened with the sound device, at the first play or open(), rather than with the program (it
// and the decoders it pulls in cost every start several milliseconds); otherwise they are linked.
#define OV_MIXER_FUNCTIONS(X)                                                                                \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_Init)                                                                                              \
    X(Mix_Quit)                                                                                              \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_LoadWAV_RW)                                                                                        \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_PlayChannelTimed)                                                                                  \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_Pause)                                                                                             \
    X(Mix_Resume)                                                                                            \
    X(Mix_Playing)                                                                                           \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_PauseMusic)                                                                                        \
    X(Mix_ResumeMusic)

namespace engine {

// One function pointer per entry of OV_MIXER_FUNCTIONS, under the function's own name and with its
// exact type. A mixer function that is called here must be in that list.
struct SdlAudioPlayer::Api {
#define OV_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    OV_MIXER_FUNCTIONS(OV_MIXER_MEMBER)
#undef OV_MIXER_MEMBER
};

namespace {

// The only channel open() allocates. Music plays outside the channels, so it can sound together
// with a clip.
constexpr int VOICE_CHANNEL = 0;
constexpr int SAMPLE_RATE = 44100;
// Sample frames per buffer: 1024 at 44100 a second is about 23 ms of sound.
constexpr int CHUNK_SAMPLES = 1024;

#if OV_DELAY_LOADED_LIBRARIES
bool bindAll(const SharedLibrary& library, SdlAudioPlayer::Api& api) {
    bool complete = true;
// bind() stands before the && so that it still runs for the remaining names after one is missing.
#define OV_MIXER_BIND(name) complete = library.bind(api.name, #name) && complete;
    OV_MIXER_FUNCTIONS(OV_MIXER_BIND)
#undef OV_MIXER_BIND
    return complete;
}
#endif

// Gives the same table either way: looked up in the library at run time, or filled with the linked
// functions' addresses, which cannot fail.
Result<SdlAudioPlayer::Api> loadApi() {
#if OV_DELAY_LOADED_LIBRARIES
    return SharedLibrary::load<SdlAudioPlayer::Api>(OV_MIXER_LIBRARY, "the sound player", bindAll);
#else
    SdlAudioPlayer::Api api;
#define OV_MIXER_BIND(name) api.name = &::name;
    OV_MIXER_FUNCTIONS(OV_MIXER_BIND)
#undef OV_MIXER_BIND
    return api;
#endif
}

bool openMixer(const SdlAudioPlayer::Api& mixer) {
    return mixer.Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, CHUNK_SAMPLES) == 0;
}

} // namespace

// The deleters carry the table's address, so the table must outlive every clip and piece of music.
// Moving a unique_ptr into _clip or _music brings its deleter along.
void SdlAudioPlayer::ChunkFree::operator()(Mix_Chunk* chunk) const {
    api->Mix_FreeChunk(chunk);
}
void SdlAudioPlayer::MusicFree::operator()(Mix_Music* music) const {
    api->Mix_FreeMusic(music);
}

namespace {

// Whether the machine may play sound: a sound server's socket or an ALSA playback device. Without
// either, opening the real drivers only makes the ALSA library print its errors.
bool mayHaveSound() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER"))
        return true;
    std::error_code ignored;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        if (std::filesystem::exists(dir / "pulse" / "native", ignored) ||
            std::filesystem::exists(dir / "pipewire-0", ignored))
            return true;
    }
    // When the directory is missing, the error code overload yields an end iterator and the loop
    // does not run. A device entry looks like "pcmC0D0p".
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ignored))
        if (entry.path().filename().string().starts_with("pcmC"))
            return true;
    return false;
}

} // namespace

SdlAudioPlayer::SdlAudioPlayer(UiTaskQueue& queue)
    : _queue(queue) {}

// Opens the device at most once. A failure is remembered, and later calls return the same message
// without trying again; success makes later calls return at once.
Status SdlAudioPlayer::open() {
    if (_isOpen)
        return {};
    if (_openFailed)
        return Error{_lastError};
    // Set before the attempt so that each early return below leaves it set; only the successful
    // end clears it.
    _openFailed = true; // tried once
    auto api = loadApi();
    if (!api) {
        _lastError = api.error().message;
        return api.error();
    }
    _api = std::make_unique<Api>(*api);
    const char* driver = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    _isSilent = driver && std::string_view(driver) == "dummy";
    // The hint must be in place before SDL_InitSubSystem, which picks the driver.
    if (!_isSilent && !mayHaveSound()) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        _isSilent = true;
    }
    bool ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer(*_api);
    // A real driver that would not open gets one replacement. The audio subsystem is shut down
    // first so that the next start chooses its driver again, this time the dummy one.
    if (!ready && !_isSilent) {
        _lastError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        _isSilent = true;
        ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && openMixer(*_api);
    }
    if (!ready) {
        _lastError = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return Error{_lastError};
    }
    _api->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    _api->Mix_AllocateChannels(1);
    _isOpen = true;
    _openFailed = false;
    _lastError.clear();
    return {};
}

// Undoes open() in reverse. The clip and the music are freed before the mixer closes and while the
// table still exists. A completion that pump() has not yet posted is dropped.
SdlAudioPlayer::~SdlAudioPlayer() {
    if (!_isOpen)
        return;
    _api->Mix_HaltChannel(VOICE_CHANNEL);
    _api->Mix_HaltMusic();
    _clip.reset();
    _music.reset();
    _api->Mix_CloseAudio();
    _api->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Replaces the current clip, whose completion is then never called, even if the new file fails to
// load. On failure onComplete is dropped too, and _lastError tells why.
void SdlAudioPlayer::play(const std::filesystem::path& file, std::function<void()> onComplete) {
    stop();
    if (!open())
        return;
    // The 1 makes the mixer close the file handle. A file that cannot be opened gives a null
    // handle, which ends as a null clip.
    std::unique_ptr<Mix_Chunk, ChunkFree> clip(_api->Mix_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1),
                                               ChunkFree{_api.get()});
    if (!clip) {
        _lastError = file.string() + ": " + SDL_GetError();
        return;
    }
    // 0 repeats plays the clip once, and -1 sets no time limit. The local pointer keeps ownership
    // until playing has begun, so a failure frees the clip.
    if (_api->Mix_PlayChannelTimed(VOICE_CHANNEL, clip.get(), 0, -1) < 0) {
        _lastError = file.string() + ": " + SDL_GetError();
        return;
    }
    _clip = std::move(clip);
    _onComplete = std::move(onComplete);
    _lastError.clear();
}

// Ends the clip without calling its completion. The local pointer holds the samples until the
// channel has halted and frees them on return.
void SdlAudioPlayer::stop() {
    if (!_clip)
        return;
    // Forget the clip first: pump() must never take a halted clip for a finished one.
    auto clip = std::move(_clip);
    _onComplete = nullptr;
    _api->Mix_HaltChannel(VOICE_CHANNEL);
}

void SdlAudioPlayer::pause() {
    if (_clip)
        _api->Mix_Pause(VOICE_CHANNEL);
}

void SdlAudioPlayer::resume() {
    if (_clip)
        _api->Mix_Resume(VOICE_CHANNEL);
}

// Loops the file until stopMusic() or the next playMusic(); the -1 means without end. The old
// music stops even when the new file cannot be played.
void SdlAudioPlayer::playMusic(const std::filesystem::path& file) {
    stopMusic();
    if (!open())
        return;
    std::unique_ptr<Mix_Music, MusicFree> music(_api->Mix_LoadMUS(file.c_str()), MusicFree{_api.get()});
    if (!music || _api->Mix_PlayMusic(music.get(), -1) < 0) {
        _lastError = file.string() + ": " + SDL_GetError();
        return;
    }
    _music = std::move(music);
    _lastError.clear();
}

void SdlAudioPlayer::pauseMusic() {
    if (_music)
        _api->Mix_PauseMusic();
}

void SdlAudioPlayer::resumeMusic() {
    if (_music)
        _api->Mix_ResumeMusic();
}

void SdlAudioPlayer::stopMusic() {
    if (!_music)
        return;
    // Halted before it is freed, so the mixer is no longer reading it.
    _api->Mix_HaltMusic();
    _music.reset();
}

// Must be called regularly, since it is the only place where the end of a clip is noticed. Before
// the first successful play() _clip is null, and the test returns without touching _api.
void SdlAudioPlayer::pump() {
    ENGINE_ASSERT(_queue.isUiThread(), "SdlAudioPlayer::pump off the UI thread");
    // A paused channel still counts as playing, so only a clip that ran out gets here.
    if (!_clip || _api->Mix_Playing(VOICE_CHANNEL) != 0)
        return;
    _clip.reset();
    // A moved-from std::function may still hold something, hence the explicit null.
    auto onComplete = std::move(_onComplete);
    _onComplete = nullptr;
    // Posted rather than called, so the completion may start another clip or destroy the player
    // without pump() still being on the stack. The weak lifetime drops it if the player is gone
    // before the queue reaches it.
    if (onComplete)
        _queue.post([alive = _lifetime.weak(), onComplete = std::move(onComplete)] {
            if (alive.isAlive())
                onComplete();
        });
}

} // namespace engine
