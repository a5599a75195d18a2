/*
 * Wraps SDL's portable library loader, turning a failed load into an Error.
 */
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>

namespace engine {

Result<SharedLibrary> SharedLibrary::open(const std::string& name) {
    void* handle = SDL_LoadObject(name.c_str());
    if (!handle)
        return Error{name + ": cannot be loaded (" + SDL_GetError() + ")"};
    return SharedLibrary(handle);
}

void* SharedLibrary::address(const char* name) const {
    // Null when the name is missing, which bind() reports as false.
    return SDL_LoadFunction(_handle, name);
}

} // namespace engine
