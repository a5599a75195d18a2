#include "engine/platform/MemoryKeyValueStore.h"

namespace engine {

Value MemoryKeyValueStore::get(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? Value() : it->second;
}

bool MemoryKeyValueStore::contains(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::vector<std::string> MemoryKeyValueStore::keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : _values)
        out.push_back(key);
    return out;
}

Status MemoryKeyValueStore::set(std::string_view key, const Value& value) {
    if (_writeFailure)
        return Error{*_writeFailure};
    ++_writeCount;
    if (value.isNull())
        _values.erase(std::string(key));
    else
        _values.insert_or_assign(std::string(key), value);
    return {};
}

Status MemoryKeyValueStore::remove(std::string_view key) {
    return set(key, Value());
}

Status MemoryKeyValueStore::flush() {
    if (_writeFailure)
        return Error{*_writeFailure};
    return {};
}

} // namespace engine
