#include "engine/core/Video.h"

#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {

// Largest window that shows the whole device screen on the monitor, keeping its shape.
void fitWindowToMonitor(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return;
    double scale = std::min({1.0, usable.w * 0.95 / width, usable.h * 0.95 / height});
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

// SDL and the GL driver unload their libraries when video stops, and what the driver allocated is
// then held by nothing: every start and stop in one process (tests, tours) leaves it behind, and
// LeakSanitizer reports it without names. The libraries loaded by now stay loaded instead.
void keepLoadedLibraries() {
#if defined(__linux__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) -> int {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened outside the walk, which holds the loader's lock; the handles are never closed.
    for (const std::string& name : names)
        (void)dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

Result<std::unique_ptr<Video>> Video::open(const VideoOptions& options) {
    std::unique_ptr<Video> video(new Video());
    video->_mode = options.mode;
    video->_profile = options.profile;
    bool headless = options.mode == VideoMode::Headless;
    if (headless)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool software = options.backend == RenderBackend::Software;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, software ? "software" : "opengles2");
    // Single touch: the mouse stands in for the finger and touches do not also become mouse events twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Error{std::string("video: cannot start SDL video: ") + SDL_GetError()};

    // The 2D renderer draws in painter's order and masks through targets: a depth buffer (16 bits
    // a pixel by default, 4 MiB on a phone screen) would never be read.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = (software ? 0 : SDL_WINDOW_OPENGL) | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!software) {
        // The window is made for the GLES2 renderer at once; otherwise SDL makes it twice, loading
        // and unloading a desktop GL driver on the way.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    // A profile without a size is the device itself (phones, tablets): its whole screen.
    if (video->_profile.width <= 0 || video->_profile.height <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
            return Error{std::string("video: cannot read the screen size: ") + SDL_GetError()};
        video->_profile.width = mode.w;
        video->_profile.height = mode.h;
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    int width = video->_profile.width;
    int height = video->_profile.height;
    if (headless) {
        flags |= SDL_WINDOW_HIDDEN;
    } else if (!(flags & SDL_WINDOW_FULLSCREEN)) {
        fitWindowToMonitor(width, height);
        flags |= SDL_WINDOW_RESIZABLE;
    }
    video->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      width, height, flags);
    if (!video->_window) // No EGL/GL: a plain window for the software renderer.
        video->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags & ~SDL_WINDOW_OPENGL);
    if (!video->_window) {
        std::string message = std::string("video: cannot create a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{message};
    }

    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (!headless)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    if (!software)
        video->_renderer = SDL_CreateRenderer(video->_window, -1, rendererFlags);
    if (!video->_renderer)
        video->_renderer =
            SDL_CreateRenderer(video->_window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!video->_renderer)
        return Error{std::string("video: cannot create a renderer: ") + SDL_GetError()};

    keepLoadedLibraries();

    SDL_RendererInfo info;
    SDL_GetRendererInfo(video->_renderer, &info);
    video->_rendererName = info.name ? info.name : "";
    // Headless frames are the device's pixels; a desktop window draws the stage at its own size
    // (fitToWindow), so texts are rasterised for the pixels they land on.
    if (headless)
        SDL_RenderSetLogicalSize(video->_renderer, video->_profile.width, video->_profile.height);
    video->_framesInFlight = std::make_unique<FramesInFlight>(video->_renderer);
    return video;
}

std::pair<int, int> Video::drawableSize() const {
    if (isHeadless())
        return {_profile.width, _profile.height};
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0)
        return {_profile.width, _profile.height};
    return {width, height};
}

std::pair<int, int> Video::windowSize() const {
    if (isHeadless())
        return {_profile.width, _profile.height};
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    return {width, height};
}

void Video::present() {
    SDL_RenderPresent(_renderer);
    _framesInFlight->framePresented();
}

Video::~Video() {
    _framesInFlight.reset(); // its fences belong to the renderer's context
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_window)
        SDL_DestroyWindow(_window);
    if (_window)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace engine
