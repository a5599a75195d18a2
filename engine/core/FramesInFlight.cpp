#include "engine/core/FramesInFlight.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <SDL.h>

namespace engine {

namespace {

// The GL constants used here, so that no GL header is needed.
constexpr unsigned GL_VERSION = 0x1F02;
constexpr unsigned GL_SYNC_GPU_COMMANDS_COMPLETE = 0x9117;
constexpr unsigned GL_SYNC_FLUSH_COMMANDS_BIT = 0x00000001;
// A frame the GPU has not finished in this long is let go: better a queue than a hang.
constexpr std::uint64_t WAIT_NANOSECONDS = 1'000'000'000;

// Whether the context's version (as "OpenGL ES 3.2 Mesa" or "4.6 (Core Profile) Mesa") has fences.
bool versionHasFences(std::string_view version) {
    const bool es = version.starts_with("OpenGL ES ");
    if (es)
        version.remove_prefix(10);
    int major = 0, minor = 0;
    if (std::sscanf(std::string(version).c_str(), "%d.%d", &major, &minor) != 2)
        return false;
    return es ? major >= 3 : (major > 3 || (major == 3 && minor >= 2));
}

} // namespace

FramesInFlight::FramesInFlight(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return;
    using GetStringFunction = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    _finish = reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"));
    const unsigned char* version = getString ? getString(GL_VERSION) : nullptr;
    if (version && versionHasFences(reinterpret_cast<const char*>(version))) {
        _fenceSync = reinterpret_cast<FenceSyncFunction>(SDL_GL_GetProcAddress("glFenceSync"));
        _clientWaitSync = reinterpret_cast<ClientWaitSyncFunction>(SDL_GL_GetProcAddress("glClientWaitSync"));
        _deleteSync = reinterpret_cast<DeleteSyncFunction>(SDL_GL_GetProcAddress("glDeleteSync"));
    }
    if (_fenceSync && _clientWaitSync && _deleteSync)
        _mode = Mode::Fences;
    else if (_finish)
        _mode = Mode::Finish;
}

// Fences still waiting go with the renderer's context, which Video destroys after this.
FramesInFlight::~FramesInFlight() = default;

void FramesInFlight::framePresented() {
    switch (_mode) {
    case Mode::None:
        return;
    case Mode::Finish:
        _finish();
        return;
    case Mode::Fences:
        if (Sync fence = _fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
            _fences.push_back(fence);
        while (inFlight() > MAX_FRAMES)
            waitForOldest();
        return;
    }
}

void FramesInFlight::waitForOldest() {
    Sync oldest = _fences.front();
    _fences.pop_front();
    // A frame that timed out or failed is let go all the same.
    (void)_clientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NANOSECONDS);
    _deleteSync(oldest);
}

} // namespace engine
