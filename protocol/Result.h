// Result: a value or an Error with a message naming the input and the problem. The one result
// type of the client, the engine and the stand-in server.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace protocol {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : _data(std::move(value)) {}
    Result(Error error)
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
    [[nodiscard]] const Error& error() const { return std::get<Error>(_data); }

private:
    std::variant<T, Error> _data;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error)
        : _error(std::move(error))
        , _ok(false) {}

    [[nodiscard]] bool ok() const { return _ok; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const Error& error() const { return _error; }

private:
    Error _error;
    bool _ok = true;
};

using Status = Result<void>;

} // namespace protocol
