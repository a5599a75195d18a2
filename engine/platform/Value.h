// Value: what the key-value store holds. Null, integer, real, text, bytes, and lists and
// records of values that nest. A small closed variant so readers can ask for the kind they expect.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;

using Bytes = std::vector<std::uint8_t>;
using ValueList = std::vector<Value>;
using ValueRecord = std::map<std::string, Value, std::less<>>;

enum class ValueKind { Null, Integer, Real, Text, Bytes, List, Record };

class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v)
        : _data(std::int64_t{v}) {}
    Value(std::int64_t v)
        : _data(v) {}
    Value(double v)
        : _data(v) {}
    Value(const char* v)
        : _data(std::string(v)) {}
    Value(std::string v)
        : _data(std::move(v)) {}
    Value(std::string_view v)
        : _data(std::string(v)) {}
    Value(Bytes v)
        : _data(std::move(v)) {}
    Value(ValueList v)
        : _data(std::move(v)) {}
    Value(ValueRecord v)
        : _data(std::move(v)) {}

    [[nodiscard]] ValueKind kind() const { return static_cast<ValueKind>(_data.index()); }
    [[nodiscard]] bool isNull() const { return kind() == ValueKind::Null; }

    // Typed reads: a pointer to the held value, or null when the value is of another kind.
    // Not on temporaries: the pointer would outlive the value (hold store.get()'s result first).
    [[nodiscard]] const std::int64_t* integer() const& { return std::get_if<std::int64_t>(&_data); }
    [[nodiscard]] const double* real() const& { return std::get_if<double>(&_data); }
    [[nodiscard]] const std::string* text() const& { return std::get_if<std::string>(&_data); }
    [[nodiscard]] const Bytes* bytes() const& { return std::get_if<Bytes>(&_data); }
    [[nodiscard]] const ValueList* list() const& { return std::get_if<ValueList>(&_data); }
    [[nodiscard]] const ValueRecord* record() const& { return std::get_if<ValueRecord>(&_data); }
    const std::int64_t* integer() const&& = delete;
    const double* real() const&& = delete;
    const std::string* text() const&& = delete;
    const Bytes* bytes() const&& = delete;
    const ValueList* list() const&& = delete;
    const ValueRecord* record() const&& = delete;

    [[nodiscard]] std::int64_t integerOr(std::int64_t fallback) const {
        auto* v = integer();
        return v ? *v : fallback;
    }

    // The numeric value of an integer, a real or a text holding a decimal number ("-1", "80");
    // `fallback` for anything else. Stored progress may hold either form.
    [[nodiscard]] double number(double fallback = 0.0) const;

    friend bool operator==(const Value&, const Value&) = default;

private:
    // Alternative order matches ValueKind.
    std::variant<std::monostate, std::int64_t, double, std::string, Bytes, ValueList, ValueRecord> _data;
};

} // namespace engine
