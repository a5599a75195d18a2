#include "src/Root.h"

#include "engine/core/Assert.h"

namespace app {

Root::Services Root::_services;

void Root::installServices(const Services& services) {
    _services = services;
}

engine::Calendar& Root::calendar() {
    ENGINE_ASSERT(_services.calendar, "Root::calendar() before installServices()");
    return *_services.calendar;
}

engine::Random& Root::random() {
    ENGINE_ASSERT(_services.random, "Root::random() before installServices()");
    return *_services.random;
}

void Root::resetForTests() {
    _services = {};
}

} // namespace app
