// MemoryKeyValueStore: the test double of KeyValueStore. Holds values in memory; a test can make
// writes fail to exercise the callers' failure paths.
#pragma once

#include "engine/platform/KeyValueStore.h"

#include <optional>

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    [[nodiscard]] Value get(std::string_view key) const override;
    [[nodiscard]] bool contains(std::string_view key) const override;
    [[nodiscard]] std::vector<std::string> keys() const override;
    Status write(WriteBatch batch) override;
    Status flush() override;

    // While set, every write and flush fails with this message and changes nothing, as on a
    // full disk.
    void setWriteFailure(std::optional<std::string> message) { _writeFailure = std::move(message); }
    // Batches written so far, failed ones not counted.
    [[nodiscard]] int writeCount() const { return _writeCount; }

private:
    ValueRecord _values;
    std::optional<std::string> _writeFailure;
    int _writeCount = 0;
};

} // namespace engine
