// Root's static half: the installed services and the current texts. The node half (the start
// sequence and the display layers) is in RootStart.cpp, so the data layer links without a display.
#include "src/Root.h"

#include "engine/core/Assert.h"
#include "src/app/LanguagePack.h"

#include <utility>

namespace app {

Root::Services Root::_services;
Root* Root::_instance = nullptr;
const TextTable* Root::_sysTxt = nullptr;
std::function<void()> Root::callbackActivate;
std::function<void()> Root::callbackDeactivate;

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

engine::HttpClient& Root::http() {
    ENGINE_ASSERT(_services.http, "Root::http() before installServices()");
    return *_services.http;
}

NetManager& Root::net() {
    ENGINE_ASSERT(_services.netManager, "Root::net() before installServices()");
    return *_services.netManager;
}

ToastSink* Root::toastSink() {
    return _services.toasts;
}

void Root::toggleLoadingSpinner(bool show) {
    if (_services.loadingSpinner)
        _services.loadingSpinner(show);
}

void Root::setLoadingSpinner(std::function<void(bool)> hook) {
    _services.loadingSpinner = std::move(hook);
}

const TextTable& Root::SYS_TXT() {
    return _sysTxt ? *_sysTxt : LanguagePack::TEXT("ko");
}

void Root::setSysTxt(const std::string& language) {
    _sysTxt = &LanguagePack::TEXT(language);
}

void Root::resetForTests() {
    _services = {};
    _sysTxt = nullptr;
    callbackActivate = nullptr;
    callbackDeactivate = nullptr;
}

} // namespace app
