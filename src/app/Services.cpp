/*
 * Keeps the process-wide service pointers in static members and passes the platform's calendar,
 * audio player and random source on to the helpers that use them. install() has to run first:
 * calendar(), random(), http() and net() assert their pointer before they dereference it.
 * publish() fills in Root's objects later.
 */
#include "src/app/Services.h"

#include "engine/core/Assert.h"
#include "src/app/LanguagePack.h"
#include "src/utils/DateUtils.h"
#include "src/utils/ShuffleArray.h"
#include "src/utils/SoundManager.h"
#include "src/utils/UploadPostHelper.h"

#include <utility>

namespace app {

Services::Platform Services::_platform;
Services::Owned Services::_owned;
std::function<void(bool)> Services::_loadingSpinner;
ToastSink* Services::_toasts = nullptr;
const TextTable* Services::_sysTxt = nullptr;
std::function<void()> Services::callbackActivate;
std::function<void()> Services::callbackDeactivate;

// Replaces the whole platform, so a client given earlier through setNet() is dropped.
void Services::install(const Platform& platform) {
    _platform = platform;
    DateUtils::setCalendar(platform.calendar);
    SoundManager::setPlayer(platform.audio, platform.installFolder / "sound");
    UploadPostHelper::setRandom(platform.random);
    ShuffleArray::setRandom(platform.random);
}

// Overwrites all fields at once: a caller adding one object has to pass the earlier ones again.
void Services::publish(const Owned& owned) {
    _owned = owned;
}

engine::Calendar& Services::calendar() {
    ENGINE_ASSERT(_platform.calendar, "Services::calendar() before Services::install()");
    return *_platform.calendar;
}

engine::Random& Services::random() {
    ENGINE_ASSERT(_platform.random, "Services::random() before Services::install()");
    return *_platform.random;
}

engine::HttpClient& Services::http() {
    ENGINE_ASSERT(_platform.http, "Services::http() before Services::install()");
    return *_platform.http;
}

NetManager& Services::net() {
    ENGINE_ASSERT(_platform.netManager, "Services::net() before install() or Root's start");
    return *_platform.netManager;
}

void Services::toggleLoadingSpinner(bool show) {
    if (_loadingSpinner)
        _loadingSpinner(show);
}

void Services::setLoadingSpinner(std::function<void(bool)> hook) {
    _loadingSpinner = std::move(hook);
}

const TextTable& Services::SYS_TXT() {
    return _sysTxt ? *_sysTxt : LanguagePack::TEXT("ko");
}

void Services::setSysTxt(const std::string& language) {
    // Only the address is kept, so the table has to outlive its use here.
    _sysTxt = &LanguagePack::TEXT(language);
}

void Services::resetForTests() {
    // An empty Platform also puts null into the four helpers, so none keeps a pointer to a
    // finished test's objects.
    install({});
    _owned = {};
    _loadingSpinner = nullptr;
    _toasts = nullptr;
    _sysTxt = nullptr;
    callbackActivate = nullptr;
    callbackDeactivate = nullptr;
}

} // namespace app
