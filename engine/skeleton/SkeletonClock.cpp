/*
 * Passes a time step on to registered clients in the order they were added. The list does not own
 * them, so a client must remove itself before it is destroyed.
 */
#include "engine/skeleton/SkeletonClock.h"

#include <algorithm>

namespace engine::skeleton {

void SkeletonClock::add(Client& client) {
    if (!contains(client))
        _clients.push_back(&client);
}

void SkeletonClock::remove(Client& client) {
    auto it = std::find(_clients.begin(), _clients.end(), &client);
    if (it == _clients.end())
        return;
    if (_advancing)
        *it = nullptr; // compacted when the pass ends
    else
        _clients.erase(it);
}

bool SkeletonClock::contains(const Client& client) const {
    return std::find(_clients.begin(), _clients.end(), &client) != _clients.end();
}

std::size_t SkeletonClock::size() const {
    return static_cast<std::size_t>(
        std::count_if(_clients.begin(), _clients.end(), [](const Client* c) { return c != nullptr; }));
}

void SkeletonClock::advance(Seconds delta) {
    _advancing = true;
    // Clients added during the pass land beyond this count. Indexing stays valid when such an
    // addition reallocates the vector, where iterators would not.
    const std::size_t count = _clients.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Client* client = _clients[i])
            client->advance(delta);
    _advancing = false;
    std::erase(_clients, nullptr);
}

} // namespace engine::skeleton
