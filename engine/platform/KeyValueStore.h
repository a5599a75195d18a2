// KeyValueStore: the platform's named, persistent store of Values by text key (the save record
// sits on it). Reads never fail; a key never written reads as null.
#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Writes that belong together: a store applies all of them or none.
class WriteBatch {
public:
    struct Write {
        std::string key;
        Value value; // null removes the key
    };

    // A later write of the same key replaces an earlier one.
    WriteBatch& set(std::string_view key, Value value) {
        for (auto& write : _writes) {
            if (write.key == key) {
                write.value = std::move(value);
                return *this;
            }
        }
        _writes.push_back({std::string(key), std::move(value)});
        return *this;
    }
    WriteBatch& remove(std::string_view key) { return set(key, Value()); }

    [[nodiscard]] bool empty() const { return _writes.empty(); }
    [[nodiscard]] const std::vector<Write>& writes() const { return _writes; }
    // For a store that keeps the values once they are written.
    [[nodiscard]] std::vector<Write> takeWrites() && { return std::move(_writes); }

private:
    std::vector<Write> _writes;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    [[nodiscard]] virtual Value get(std::string_view key) const = 0;
    [[nodiscard]] virtual bool contains(std::string_view key) const = 0;
    [[nodiscard]] virtual std::vector<std::string> keys() const = 0;

    // Applies every write of the batch and makes them durable before returning: when write()
    // has returned ok, all of them survive the process being killed; a kill or a failure at any
    // moment before leaves the store as it was, with none of them.
    virtual Status write(WriteBatch batch) = 0;

    // One write as its own batch. Storing null removes the key.
    Status set(std::string_view key, Value value) { return write(WriteBatch().set(key, std::move(value))); }
    Status remove(std::string_view key) { return write(WriteBatch().remove(key)); }

    // Every write is already durable; flush exists for callers written against stores that
    // batch, and reports whether the store is still writable.
    virtual Status flush() = 0;
};

} // namespace engine
