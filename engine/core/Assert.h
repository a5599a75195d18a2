// ENGINE_ASSERT: programming mistakes, with a hint for the caller. Never for outside input.
#pragma once

namespace engine::detail {
[[noreturn]] void assertFailed(const char* expression, const char* message, const char* file, int line);
}

#define ENGINE_ASSERT(condition, message)                                                                    \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::engine::detail::assertFailed(#condition, message, __FILE__, __LINE__);                         \
    } while (false)
