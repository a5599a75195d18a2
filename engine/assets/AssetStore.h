// AssetStore: queues folders of the installation, loads them on helper threads (decoding and
// parsing) and makes textures on the UI thread, then looks textures, atlas regions and JSON up
// by file name without extension. Missing or malformed files are reported by name.
#pragma once

#include "engine/assets/Atlas.h"
#include "engine/core/Lifetime.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/display/Texture.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Renderer;

class AssetStore {
public:
    using ProgressCallback = std::function<void(float ratio)>; // 0..1
    // Every problem of the load, each naming its file; empty when all went well.
    using CompleteCallback = std::function<void(const std::vector<std::string>& errors)>;

    // `root` is the installation folder; folders are queued relative to it.
    AssetStore(Renderer& renderer, UiTaskQueue& tasks, std::string root);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    [[nodiscard]] const std::string& root() const { return _root; }
    // Loaded at the next loadQueue(), with everything below it.
    void enqueueFolder(std::string folder);
    void clearQueue() { _queue.clear(); }
    [[nodiscard]] std::size_t queueLength() const { return _queue.size(); }

    // Loads the queued folders. Progress and completion arrive on the UI thread, through the
    // task queue, never inside this call. A load started while one runs waits its turn.
    void loadQueue(ProgressCallback onProgress, CompleteCallback onComplete);
    [[nodiscard]] bool isLoading() const { return _loading; }

    // A loose picture (by its path below the queued folder, without extension) or an atlas page.
    [[nodiscard]] TexturePtr texture(std::string_view name) const;
    // A region of any loaded atlas, or a whole loose picture.
    [[nodiscard]] std::optional<TextureRegion> region(std::string_view name) const;
    [[nodiscard]] const Atlas* atlas(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> atlasNames() const;
    [[nodiscard]] const nlohmann::json* json(std::string_view name) const;

    // Puts a picture made at run time (a capture, a skin drawn in code) in the store under
    // `name`, replacing any loose picture of that name; it is found and released as a loaded one.
    void addTexture(std::string name, TexturePtr texture);

    // Releases the atlas and every atlas whose name begins with `name` ("atlas_study" also
    // releases "atlas_study_0", "atlas_study_1"). Images still showing a page keep it alive.
    void releaseAtlas(std::string_view name);
    void releaseTexture(std::string_view name);
    void releaseJson(std::string_view name);

    // Problems of every load so far.
    [[nodiscard]] const std::vector<std::string>& errors() const { return _errors; }

private:
    struct Pending;
    struct LoadJob;
    void startNext();
    void finishItem(Pending& item);

    Renderer& _renderer;
    UiTaskQueue& _tasks;
    std::string _root;
    std::vector<std::string> _queue;
    std::vector<std::unique_ptr<LoadJob>> _waiting;
    bool _loading = false;
    std::thread _worker;
    std::map<std::string, TexturePtr, std::less<>> _textures;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> _atlases;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _json;
    std::vector<std::string> _errors;
    std::vector<std::string> _loadErrors; // of the load in progress
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
    Lifetime _lifetime;
};

} // namespace engine
