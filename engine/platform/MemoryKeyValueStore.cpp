/*
 * Keeps the values in a map and applies a batch in one pass, after the single check that can
 * refuse it; a refused batch therefore leaves both the map and the count untouched. Reads ignore a
 * set failure.
 */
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

Status MemoryKeyValueStore::write(WriteBatch batch) {
    if (_writeFailure)
        return Error{*_writeFailure};
    ++_writeCount;
    for (auto& [key, value] : std::move(batch).takeWrites()) {
        // Null is never stored, so contains() is false for a removed key; erasing an absent key
        // does nothing.
        if (value.isNull())
            _values.erase(key);
        else
            _values.insert_or_assign(std::move(key), std::move(value));
    }
    return {};
}

Status MemoryKeyValueStore::flush() {
    if (_writeFailure)
        return Error{*_writeFailure};
    return {};
}

} // namespace engine
