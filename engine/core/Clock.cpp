/*
 * Measures steady-clock time from construction, so changes to the system date never move it.
 */
#include "engine/core/Clock.h"

namespace engine {

RealClock::RealClock()
    : _start(std::chrono::steady_clock::now()) {}

Seconds RealClock::now() const {
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now() - _start);
}

} // namespace engine
