/*
 * Reports a failed assertion on stderr, then aborts the process, so control never returns to the
 * caller.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void assertFailed(const char* expression, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion '%s' failed: %s\n", file, line, expression, message);
    std::abort();
}

} // namespace engine::detail
