// The helper-thread half of the asset store: what a load reads (planned before anything is
// decoded), decoding one file, and the gate that keeps decoded pictures from piling up faster
// than the UI thread uploads them. Nothing here touches the GPU or the store.
#pragma once

#include "engine/assets/Atlas.h"
#include "engine/core/Pixels.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One file of a load, as listed before decoding.
struct LoadItem {
    enum class Kind { Json, AtlasPage, Picture };
    Kind kind = Kind::Json;
    std::string folder;         // the queued folder it lies in
    std::string name;           // lookup name
    std::filesystem::path file; // the JSON file, the page picture or the loose picture
    std::string shownName;      // the file as messages name it
    float scale = 2.0f;         // loose pictures
    AtlasDescriptor atlas;      // pages: the parsed descriptor
    std::string text;           // JSON: the text, read while planning
};

struct LoadPlan {
    std::vector<LoadItem> items; // JSON first, then pictures, the largest first
    std::vector<std::string> errors;
};

// Lists the folders (with everything below them) and reads their JSON: descriptors say which
// pictures are atlas pages rather than loose pictures.
[[nodiscard]] LoadPlan planLoad(const std::filesystem::path& root, const std::vector<std::string>& folders);

// One file's result, handed to the UI thread.
struct Decoded {
    enum class Kind { Picture, Atlas, Json, Failed };
    Kind kind = Kind::Failed;
    std::string folder;
    std::string name;
    std::string error;
    Pixels pixels; // empty when `compressed` holds the picture
    CompressedPixels compressed;
    float scale = 2.0f;
    AtlasDescriptor atlas;
    std::unique_ptr<nlohmann::json> json;
    std::size_t gateBytes = 0; // what it holds of the decode gate until uploaded

    Decoded();
    ~Decoded();
    Decoded(Decoded&&) noexcept;
    Decoded& operator=(Decoded&&) noexcept;

    [[nodiscard]] bool isCompressed() const { return !compressed.blocks.empty(); }
    // Bytes that go to the GPU: what an upload costs.
    [[nodiscard]] std::size_t uploadBytes() const;
};

class DecodeGate;

// Decodes one item. Pictures use the KTX copy beside their PNG when `compressedFormats` holds its
// format and the copy was made from this very PNG; otherwise the PNG. Holds the gate for the
// picture's pixels before decoding them (returns a Failed item once the gate is closed).
[[nodiscard]] Decoded decodeItem(LoadItem& item, const std::filesystem::path& root, bool dxt5,
                                 DecodeGate& gate);

// Bounds the decoded pixels waiting for the UI thread: a helper takes room before decoding and
// waits while others fill it; the UI thread gives it back after each upload. A picture larger
// than the whole room still passes when nothing else waits.
class DecodeGate {
public:
    explicit DecodeGate(std::size_t capacityBytes)
        : _capacity(capacityBytes) {}

    // False once closed (the store has gone): the caller stops.
    bool take(std::size_t bytes);
    void give(std::size_t bytes);
    void close();
    [[nodiscard]] bool isClosed() const;

private:
    mutable std::mutex _mutex;
    std::condition_variable _room;
    std::size_t _capacity;
    std::size_t _held = 0;
    bool _closed = false;
};

} // namespace engine
