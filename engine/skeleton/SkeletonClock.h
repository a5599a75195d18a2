// SkeletonClock: the animation clock of skeletal figures. The main loop advances it once per
// frame; it advances only the figures on it, so a figure taken off costs nothing per frame.
#pragma once

#include "engine/core/Clock.h"

#include <cstddef>
#include <vector>

namespace engine::skeleton {

class SkeletonClock {
public:
    class Client {
    public:
        virtual void advance(Seconds delta) = 0;

    protected:
        ~Client() = default;
    };

    SkeletonClock() = default;
    SkeletonClock(const SkeletonClock&) = delete;
    SkeletonClock& operator=(const SkeletonClock&) = delete;

    // Adding twice keeps one entry. Clients may be added and removed (or destroyed, after
    // removing themselves) while the clock advances; one added then waits for the next frame.
    void add(Client& client);
    void remove(Client& client);
    [[nodiscard]] bool contains(const Client& client) const;
    [[nodiscard]] std::size_t size() const;

    void advance(Seconds delta);

private:
    std::vector<Client*> _clients; // null where one was removed during advance()
    bool _advancing = false;
};

} // namespace engine::skeleton
