// AssetStore: queues folders of the installation, loads them on helper threads (decoding and
// parsing, several pictures at once) and makes textures on the UI thread a few per frame, then
// looks textures, atlas regions and JSON up by file name without extension. A folder can also be
// asked for when a screen needs it, with a callback once it is there. Missing or malformed files
// are reported by name.
#pragma once

#include "engine/assets/Atlas.h"
#include "engine/core/Lifetime.h"
#include "engine/core/UiTaskQueue.h"
#include "engine/display/Texture.h"

#include <algorithm>
#include <deque>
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
class DecodeGate;
struct Decoded;

// How a load's textures reach the GPU. Making a large texture takes the UI thread several
// milliseconds, so loads that happen while the screen moves make a page a frame; a load behind a
// still screen (the start's logo) makes each texture as soon as it is decoded.
enum class UploadPace { PagePerFrame, AsDecoded };

class AssetStore {
public:
    using ProgressCallback = std::function<void(float ratio)>; // 0..1
    // Every problem of the load, each naming its file; empty when all went well.
    using CompleteCallback = std::function<void(const std::vector<std::string>& errors)>;

    // Textures made in one frame: one full 2048 x 2048 page, or several smaller pictures (counted
    // as RGBA), so that a load never stalls the frames that animate meanwhile.
    static constexpr std::size_t UPLOAD_BYTES_PER_FRAME = 16u << 20;
    // Decoded pictures waiting for their upload are held to this much; helpers wait for room. A
    // load behind a moving screen uploads a page a frame, so more room ahead would only raise the
    // peak (two compressed pages); a load behind a still screen uploads as fast as it decodes.
    static constexpr std::size_t DECODED_BYTES_AHEAD = 8u << 20;
    static constexpr std::size_t DECODED_BYTES_AHEAD_AS_DECODED = 24u << 20;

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
    void loadQueue(ProgressCallback onProgress, CompleteCallback onComplete,
                   UploadPace pace = UploadPace::PagePerFrame);
    [[nodiscard]] bool isLoading() const { return _loading; }

    // A folder a screen needs: loads it unless it is loaded or on its way, and calls `onLoaded`
    // (on the UI thread, never inside this call) with the problems of its load once it is there.
    // The queue of enqueueFolder() is not touched.
    void requireFolder(std::string folder, CompleteCallback onLoaded);
    [[nodiscard]] bool isFolderLoaded(std::string_view folder) const;
    // Releases what a folder brought (atlases, pictures, JSON); a later requireFolder loads it again.
    void releaseFolder(std::string_view folder);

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

    // How much a frame of a PagePerFrame load may make (at least one texture a frame always goes).
    void setUploadBudget(std::size_t bytesPerFrame) {
        _uploadBudget = std::max<std::size_t>(bytesPerFrame, 1);
    }

    // Problems of every load so far.
    [[nodiscard]] const std::vector<std::string>& errors() const { return _errors; }

private:
    struct LoadJob;
    struct LoadRun;
    // A decoded file waiting for the UI thread, with the load it belongs to.
    struct Ready {
        std::shared_ptr<LoadRun> run;
        std::shared_ptr<Decoded> item;
    };
    // What the store knows of a folder it has loaded or is loading.
    struct FolderState {
        bool loaded = false;
        std::vector<CompleteCallback> waiting; // requireFolder calls before it was there
        std::vector<std::string> errors;       // of its load
        std::vector<std::string> atlases, textures, json;
    };

    void startNext();
    void runLoad(std::shared_ptr<LoadRun> run, WeakLifetime alive); // on the load's helper thread
    void receivePlan(LoadRun& run, std::size_t total, std::vector<std::string> errors);
    void receive(std::shared_ptr<LoadRun> run, std::shared_ptr<Decoded> item);
    void scheduleUploads();
    void uploadSome();
    void finishItem(LoadRun& run, Decoded& item);
    void finishRunIfDone(LoadRun& run);
    void recordFailure(LoadRun& run, std::string message);

    Renderer& _renderer;
    UiTaskQueue& _tasks;
    std::string _root;
    bool _dxt5 = false; // the GPU takes the package's compressed pages
    std::vector<std::string> _queue;
    std::vector<std::unique_ptr<LoadJob>> _waiting;
    std::shared_ptr<LoadRun> _running;
    bool _loading = false;
    std::thread _worker;
    std::deque<Ready> _ready; // decoded, waiting for their upload
    bool _uploadScheduled = false;
    std::size_t _uploadBudget = UPLOAD_BYTES_PER_FRAME;
    std::map<std::string, TexturePtr, std::less<>> _textures;
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> _atlases;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _json;
    std::map<std::string, FolderState, std::less<>> _folders;
    std::vector<std::string> _errors;
    Lifetime _lifetime;
};

} // namespace engine
