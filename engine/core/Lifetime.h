// Lifetime: a weak token for "is my owner still alive". An object holds a Lifetime; an
// asynchronous callback captures lifetime.weak() and does nothing once the owner is gone.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class WeakLifetime {
public:
    WeakLifetime() = default;
    [[nodiscard]] bool isAlive() const { return !_token.expired(); }

private:
    friend class Lifetime;
    explicit WeakLifetime(std::weak_ptr<const int> token)
        : _token(std::move(token)) {}
    std::weak_ptr<const int> _token;
};

class Lifetime {
public:
    Lifetime() = default;
    // A copied or moved-into object is a different owner: it gets its own token.
    Lifetime(const Lifetime&)
        : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    [[nodiscard]] WeakLifetime weak() const { return WeakLifetime(_token); }

    // Ends every guard taken so far (as destruction would) and starts a fresh token.
    void reset() { _token = std::make_shared<const int>(0); }

    // Wraps a callback so that it runs only while the owner lives.
    template <typename F>
    [[nodiscard]] auto guard(F&& callback) const {
        return [weak = weak(), callback = std::forward<F>(callback)](auto&&... args) mutable {
            if (weak.isAlive())
                callback(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<const int> _token = std::make_shared<const int>(0);
};

} // namespace engine
