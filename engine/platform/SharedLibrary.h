// SharedLibrary: a library opened while the program runs, by its file name, for libraries the
// start does not need (HTTP, sound): loading them with the program would slow every start. A
// library once opened stays for the rest of the process, since libraries it pulls in register
// exit handlers.
#pragma once

#include "engine/core/Result.h"

#include <string>

namespace engine {

class SharedLibrary {
public:
    // `name` as the dynamic linker looks it up ("libcurl.so.4"). Fails naming the library.
    [[nodiscard]] static Result<SharedLibrary> open(const std::string& name);

    // Opens `name` and fills an `Api` of function pointers through `bindAll(library, api)`, which
    // binds each and says whether all were found; fails naming the library and `user`.
    template <typename Api, typename BindAll>
    [[nodiscard]] static Result<Api> load(const std::string& name, const std::string& user, BindAll bindAll) {
        auto library = open(name);
        if (!library)
            return library.error();
        Api api;
        if (!bindAll(*library, api))
            return Error{name + ": lacks a function " + user + " calls"};
        return api;
    }

    // Sets `function` to the library's function of that name; false when it has none.
    template <typename F>
    [[nodiscard]] bool bind(F& function, const char* name) const {
        function = reinterpret_cast<F>(address(name));
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void* handle)
        : _handle(handle) {}
    [[nodiscard]] void* address(const char* name) const;

    void* _handle = nullptr;
};

} // namespace engine
