// Result: a value or an Error with a message naming the input and the problem. The one result
// type of the client, the engine and the stand-in server. A boundary whose callers must tell
// failures apart gives its own error type (a struct with at least `message`).
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace protocol {

struct Error {
    std::string message;
};

template <typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result(T value)
        : _data(std::move(value)) {}
    Result(E error)
        : _data(std::move(error)) {}

    [[nodiscard]] bool ok() const { return std::holds_alternative<T>(_data); }
    explicit operator bool() const { return ok(); }

    // Valid only when ok().
    [[nodiscard]] T& value() & { return std::get<T>(_data); }
    [[nodiscard]] const T& value() const& { return std::get<T>(_data); }
    [[nodiscard]] T&& value() && { return std::get<T>(std::move(_data)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    // Valid only when !ok().
    [[nodiscard]] const E& error() const { return std::get<E>(_data); }

private:
    std::variant<T, E> _data;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error)
        : _error(std::move(error))
        , _ok(false) {}

    [[nodiscard]] bool ok() const { return _ok; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const E& error() const { return _error; }

private:
    E _error;
    bool _ok = true;
};

using Status = Result<void>;

} // namespace protocol
