// KeyValueStore: the platform's named, persistent store of Values by text key (the save record
// sits on it). Reads never fail; a key never written reads as null.
#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    [[nodiscard]] virtual Value get(std::string_view key) const = 0;
    [[nodiscard]] virtual bool contains(std::string_view key) const = 0;
    [[nodiscard]] virtual std::vector<std::string> keys() const = 0;

    // Stores the value and makes it durable before returning: when set() has returned ok, the
    // value survives the process being killed. Storing null removes the key. On failure the
    // store keeps its previous value for the key.
    virtual Status set(std::string_view key, const Value& value) = 0;
    virtual Status remove(std::string_view key) = 0;

    // Every set is already durable; flush exists for callers written against stores that
    // batch, and reports whether the store is still writable.
    virtual Status flush() = 0;
};

} // namespace engine
