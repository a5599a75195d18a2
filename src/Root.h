// Root: the application's root and the one place services are reached from (Root::calendar(),
// Root::random(), ...). The desktop shell or a test installs the services before start.
#pragma once

#include <functional>

namespace engine {
class Calendar;
class HttpClient;
class Random;
} // namespace engine

namespace app {

class NetManager;
class ToastSink;

class Root {
public:
    struct Services {
        engine::Calendar* calendar = nullptr;
        engine::Random* random = nullptr;
        engine::HttpClient* http = nullptr;
        NetManager* netManager = nullptr;
        // Shows or hides the blocking spinner; set by the display once it has one.
        std::function<void(bool)> loadingSpinner = {};
        // The toast strip; null until the display has one, and then toasts are not shown.
        ToastSink* toasts = nullptr;
    };

    // The services live as long as the process (or the test) that installs them.
    static void installServices(const Services& services);
    static engine::Calendar& calendar();
    static engine::Random& random();
    static engine::HttpClient& http();
    static NetManager& net();
    [[nodiscard]] static ToastSink* toastSink();

    // Blocks (true) or frees (false) every touch behind the spinner. Before the display has set
    // its hook there is nothing to show or hide.
    static void toggleLoadingSpinner(bool show);
    static void setLoadingSpinner(std::function<void(bool)> hook);

    static void resetForTests();

private:
    static Services _services;
};

} // namespace app
