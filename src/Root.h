// Root: the application's root and the one place services are reached from (Root::calendar(),
// Root::random(), ...). The desktop shell or a test installs the services before start.
#pragma once

namespace engine {
class Calendar;
class Random;
} // namespace engine

namespace app {

class Root {
public:
    struct Services {
        engine::Calendar* calendar = nullptr;
        engine::Random* random = nullptr;
    };

    // The services live as long as the process (or the test) that installs them.
    static void installServices(const Services& services);
    static engine::Calendar& calendar();
    static engine::Random& random();

    static void resetForTests();

private:
    static Services _services;
};

} // namespace app
