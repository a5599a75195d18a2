/*
 * Turns queued folders into textures, atlases and JSON, splitting the work between one load's
 * helper threads and the UI thread. A request becomes a job in `_waiting`. `startNext` makes it
 * the single running load, and `runLoad` plans and decodes away from the UI thread, posting its
 * results as tasks. On the UI thread those results gather in `_ready`, and `uploadSome` stores
 * them within a byte budget, returns their room to the gate and completes the load once every
 * planned item is counted. The maps belong to the UI thread and have no lock, so helpers must not
 * touch them.
 */
#include "engine/assets/AssetStore.h"

#include "engine/assets/AssetLoading.h"
#include "engine/core/Assert.h"
#include "engine/display/Renderer.h"

#include <algorithm>
#include <atomic>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iterator>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Helpers decoding at once, the load's own thread included.
unsigned decodeThreads() {
    // `hardware_concurrency` may return 0 when the count is unknown, and the clamp turns that into
    // 1. A 16-core machine gets 4.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Decoded pictures are made in the helper threads' heaps and freed here; glibc keeps such memory
// in those heaps (for the next load) until told otherwise.
void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Swapping with an empty temporary frees the buffers at the end of each statement, whereas
// `clear()` would keep their capacity. The item itself lives on through the progress and
// completion callbacks, so its memory has to go earlier. Read `uploadBytes()` and `isCompressed()`
// before this call.
void releaseMemory(Decoded& item) {
    Pixels().rgba.swap(item.pixels.rgba);
    CompressedPixels().blocks.swap(item.compressed.blocks);
}

} // namespace

// One request waiting its turn. `requireFolder` leaves both callbacks empty, because its own
// callback waits in the folder's state instead.
struct AssetStore::LoadJob {
    std::vector<std::string> folders;
    ProgressCallback onProgress;
    CompleteCallback onComplete;
    UploadPace pace = UploadPace::PagePerFrame;
};

// A load under way. The helper threads share only the gate; the rest is the UI thread's.
struct AssetStore::LoadRun {
    LoadJob job;
    std::shared_ptr<DecodeGate> gate;
    // Needed beside the counters: before the plan arrives `total` is 0, and 0 finished of 0 would
    // pass for a completed load.
    bool planned = false;
    bool completed = false;
    std::size_t total = 0;
    std::size_t finished = 0;
    std::vector<std::string> errors;
};

AssetStore::AssetStore(Renderer& renderer, UiTaskQueue& tasks, std::string root)
    : _renderer(renderer)
    , _tasks(tasks)
    , _root(std::move(root))
    , _dxt5(renderer.supports(BlockFormat::Dxt5)) {}

// The order matters. Closing the gate wakes a helper waiting for room, which only this thread
// could give back; joining first could wait forever. The join must end before the members go,
// since the worker uses `_root` and `_tasks`.
AssetStore::~AssetStore() {
    _lifetime.reset(); // results still on their way find the store gone
    if (_running)
        _running->gate->close();
    if (_worker.joinable())
        _worker.join();
}

void AssetStore::enqueueFolder(std::string folder) {
    _queue.push_back(std::move(folder));
}

void AssetStore::loadQueue(ProgressCallback onProgress, CompleteCallback onComplete, UploadPace pace) {
    auto job = std::make_unique<LoadJob>();
    job->pace = pace;
    job->folders = std::move(_queue);
    _queue.clear();
    job->onProgress = std::move(onProgress);
    job->onComplete = std::move(onComplete);
    // The entry makes a `requireFolder` for the same folder join this load instead of queueing a
    // second one. An entry that exists already keeps its state.
    for (const auto& folder : job->folders)
        (void)_folders[folder]; // on its way
    _waiting.push_back(std::move(job));
    if (!_loading)
        startNext();
}

void AssetStore::requireFolder(std::string folder, CompleteCallback onLoaded) {
    if (auto it = _folders.find(folder); it != _folders.end()) {
        if (!it->second.loaded) {
            it->second.waiting.push_back(std::move(onLoaded));
            return;
        }
        // Posted even though the answer is known, so that the callback does not run inside this
        // call. The errors are copied because the folder may be released before the task runs.
        _tasks.post([alive = _lifetime.weak(), errors = it->second.errors, onLoaded = std::move(onLoaded)] {
            if (alive.isAlive() && onLoaded)
                onLoaded(errors);
        });
        return;
    }
    // Must come before `folder` is moved into the job below.
    _folders[folder].waiting.push_back(std::move(onLoaded));
    auto job = std::make_unique<LoadJob>();
    job->folders.push_back(std::move(folder));
    _waiting.push_back(std::move(job));
    if (!_loading)
        startNext();
}

bool AssetStore::isFolderLoaded(std::string_view folder) const {
    auto it = _folders.find(folder);
    return it != _folders.end() && it->second.loaded;
}

void AssetStore::releaseFolder(std::string_view folder) {
    auto it = _folders.find(folder);
    if (it == _folders.end() || !it->second.loaded)
        return; // nothing there yet: a load on its way still arrives
    // Erasing goes by recorded name, so a name already released one by one is simply not found,
    // and a picture put under the same name since then goes too.
    for (const auto& name : it->second.atlases)
        _atlases.erase(name);
    for (const auto& name : it->second.textures)
        _textures.erase(name);
    for (const auto& name : it->second.json)
        _json.erase(name);
    _folders.erase(it);
}

// Runs one load at a time, in the order of the requests. Callers make sure that none is under way.
void AssetStore::startNext() {
    if (_waiting.empty())
        return;
    if (_worker.joinable())
        _worker.join(); // the previous load has posted everything already
    auto run = std::make_shared<LoadRun>();
    run->job = std::move(*_waiting.front());
    _waiting.erase(_waiting.begin());
    run->gate = std::make_shared<DecodeGate>(
        run->job.pace == UploadPace::AsDecoded ? DECODED_BYTES_AHEAD_AS_DECODED : DECODED_BYTES_AHEAD);
    _running = run;
    _loading = true;
    // The weak lifetime is only passed on to the posted tasks, which check it on the UI thread.
    // The worker itself may use `this` because the destructor joins it.
    _worker = std::thread([this, run, alive = _lifetime.weak()] { runLoad(run, alive); });
}

// Helper thread: reads only what never changes after construction (_root, _dxt5, _tasks) and
// the run; everything it makes reaches the store as posted tasks.
void AssetStore::runLoad(std::shared_ptr<LoadRun> run, WeakLifetime alive) {
    LoadPlan plan = planLoad(_root, run->job.folders);
    // Posted before any decoding starts, so the total is known ahead of the first result.
    _tasks.post([this, alive, run, total = plan.items.size(), errors = std::move(plan.errors)]() mutable {
        if (alive.isAlive())
            receivePlan(*run, total, std::move(errors));
    });
    // Each `next++` hands out a different index, so no item is decoded twice and a thread that
    // finishes early takes the next one. A closed gate ends the loop with items left over.
    std::atomic<std::size_t> next{0};
    auto decodeSome = [&] {
        for (std::size_t i = next++; i < plan.items.size() && !run->gate->isClosed(); i = next++) {
            auto item = std::make_shared<Decoded>(decodeItem(plan.items[i], _root, _dxt5, *run->gate));
            _tasks.post([this, alive, run, item] {
                if (alive.isAlive())
                    receive(run, item);
            });
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 because this thread decodes as well: 3 items with 4 threads allowed make 2
    // helpers.
    for (unsigned i = 1; i < decodeThreads() && i < plan.items.size(); ++i)
        helpers.emplace_back(decodeSome);
    decodeSome();
    // The helpers use `plan` and `next` on this stack frame, so they must end before it returns.
    for (auto& helper : helpers)
        helper.join();
}

void AssetStore::receivePlan(LoadRun& run, std::size_t total, std::vector<std::string> errors) {
    run.planned = true;
    run.total = total;
    _errors.insert(_errors.end(), errors.begin(), errors.end());
    // Planning problems go in front of any decoding problems in the load's own list; `_errors`
    // just grows across loads.
    run.errors.insert(run.errors.begin(), errors.begin(), errors.end());
    finishRunIfDone(run); // an empty load is done at once
}

void AssetStore::receive(std::shared_ptr<LoadRun> run, std::shared_ptr<Decoded> item) {
    _ready.push_back({std::move(run), std::move(item)});
    scheduleUploads();
}

// Once per frame at most: posted tasks run at the next drain, which is the next frame.
void AssetStore::scheduleUploads() {
    if (_uploadScheduled)
        return;
    _uploadScheduled = true;
    _tasks.post([this, alive = _lifetime.weak()] {
        if (alive.isAlive())
            uploadSome();
    });
}

// Uploads in queue order until the frame's budget is spent. With 16 MiB and pictures of 10, 8 and
// 4 MiB, the first leaves 6, so the 8 waits and the 4 behind it waits too; the next frame takes
// both. A 20 MiB picture passes only as the first to draw on the budget, and leaves 0.
void AssetStore::uploadSome() {
    // Cleared first, so that whatever is left or arrives from here on can schedule another pass.
    _uploadScheduled = false;
    WeakLifetime alive = _lifetime.weak();
    std::size_t budget = _uploadBudget;
    while (!_ready.empty()) {
        std::size_t cost = _ready.front().item->uploadBytes();
        // A cost of 0 cannot exceed the budget, so these loads empty the queue in one pass.
        if (_ready.front().run->job.pace == UploadPace::AsDecoded)
            cost = 0;
        if (cost > budget && budget < _uploadBudget)
            break; // the frame has had its share; the first upload of a frame always goes
        budget -= std::min(cost, budget);
        // Taken out of the queue before any callback runs, since a callback may call back into the
        // store. The local copy also keeps the run alive if the callback destroys the store, which
        // is why `alive` is checked after each one.
        Ready ready = std::move(_ready.front());
        _ready.pop_front();
        finishItem(*ready.run, *ready.item);
        // Given back only after `finishItem` has freed the pixels, so the gate's count does not
        // fall below what is really held.
        ready.run->gate->give(ready.item->gateBytes);
        LoadRun& run = *ready.run;
        ++run.finished;
        if (run.job.onProgress)
            run.job.onProgress(run.total ? static_cast<float>(run.finished) / static_cast<float>(run.total)
                                         : 1.0f);
        if (!alive.isAlive())
            return;
        finishRunIfDone(run);
        if (!alive.isAlive())
            return;
    }
    if (!_ready.empty())
        scheduleUploads();
}

void AssetStore::finishItem(LoadRun& run, Decoded& item) {
    // Records the name in the folder's list for its kind, which is what `releaseFolder` later
    // erases by.
    auto remember = [&](std::vector<std::string> FolderState::*list) {
        if (auto it = _folders.find(item.folder); it != _folders.end())
            (it->second.*list).push_back(item.name);
    };
    auto upload = [&]() -> Result<TexturePtr> {
        auto texture = item.isCompressed() ? _renderer.makeTexture(item.compressed, item.scale)
                                           : _renderer.makeTexture(item.pixels, item.scale);
        releaseMemory(item); // the GPU has its copy now
        if (!texture)
            return Error{item.name + ": " + texture.error().message};
        return texture;
    };
    switch (item.kind) {
    case Decoded::Kind::Failed:
        // A failed item still counts as finished in `uploadSome`, so one bad file does not keep
        // the load from completing.
        recordFailure(run, item.error);
        return;
    case Decoded::Kind::Json:
        _json[item.name] = std::move(item.json);
        remember(&FolderState::json);
        return;
    case Decoded::Kind::Picture: {
        auto texture = upload();
        if (!texture)
            return recordFailure(run, texture.error().message);
        _textures[item.name] = *texture;
        remember(&FolderState::textures);
        return;
    }
    case Decoded::Kind::Atlas: {
        auto texture = upload();
        if (!texture)
            return recordFailure(run, texture.error().message);
        _atlases[item.name] = std::make_unique<Atlas>(item.name, *texture, item.atlas);
        remember(&FolderState::atlases);
        return;
    }
    }
}

void AssetStore::recordFailure(LoadRun& run, std::string message) {
    _errors.push_back(message);
    run.errors.push_back(std::move(message));
}

// Called after the plan arrives and after each item; `completed` lets the ending run only once.
void AssetStore::finishRunIfDone(LoadRun& run) {
    if (!run.planned || run.completed || run.finished < run.total)
        return;
    run.completed = true;
    std::vector<CompleteCallback> waiting;
    for (const auto& folder : run.job.folders) {
        FolderState& state = _folders[folder];
        state.loaded = true;
        // Each folder gets the errors of the whole load, including those from other folders loaded
        // with it.
        state.errors = run.errors;
        std::move(state.waiting.begin(), state.waiting.end(), std::back_inserter(waiting));
        state.waiting.clear();
    }
    _loading = false;
    // The caller still holds the run, so the reference stays valid.
    _running.reset();
    returnFreedMemory();
    auto onComplete = std::move(run.job.onComplete);
    std::vector<std::string> errors = run.errors;
    // Started before the callbacks so that a callback asking for another load finds `_loading` set
    // and queues behind it. Otherwise two loads could run at once.
    startNext();
    WeakLifetime alive = _lifetime.weak();
    if (onComplete)
        onComplete(errors);
    // `waiting` and `errors` are local copies because any of these callbacks may destroy the
    // store.
    for (auto& callback : waiting)
        if (alive.isAlive() && callback)
            callback(errors);
}

// Loose pictures win over atlas pages of the same name. `region` searches the other way round,
// atlases first and in name order.
TexturePtr AssetStore::texture(std::string_view name) const {
    if (auto it = _textures.find(name); it != _textures.end())
        return it->second;
    if (auto it = _atlases.find(name); it != _atlases.end())
        return it->second->page();
    return nullptr;
}

std::optional<TextureRegion> AssetStore::region(std::string_view name) const {
    for (const auto& [atlasName, atlas] : _atlases)
        if (auto region = atlas->region(name))
            return region;
    if (auto it = _textures.find(name); it != _textures.end())
        return TextureRegion::whole(it->second);
    return std::nullopt;
}

// The pointer is the store's own and ends when the atlas is released or replaced.
const Atlas* AssetStore::atlas(std::string_view name) const {
    auto it = _atlases.find(name);
    return it == _atlases.end() ? nullptr : it->second.get();
}

std::vector<std::string> AssetStore::atlasNames() const {
    std::vector<std::string> names;
    for (const auto& [name, atlas] : _atlases)
        names.push_back(name);
    return names;
}

const nlohmann::json* AssetStore::json(std::string_view name) const {
    auto it = _json.find(name);
    return it == _json.end() ? nullptr : it->second.get();
}

// The name is not recorded in any folder, so the picture stays until its name is released or
// replaced.
void AssetStore::addTexture(std::string name, TexturePtr texture) {
    ENGINE_ASSERT(texture, "addTexture with a null texture: release the name instead");
    _textures[std::move(name)] = std::move(texture);
}

// A plain prefix test: "atlas_1" also releases "atlas_10", and an empty name releases every atlas.
void AssetStore::releaseAtlas(std::string_view name) {
    std::erase_if(_atlases, [&](const auto& entry) { return entry.first.starts_with(name); });
}

void AssetStore::releaseTexture(std::string_view name) {
    if (auto it = _textures.find(name); it != _textures.end())
        _textures.erase(it);
}

void AssetStore::releaseJson(std::string_view name) {
    if (auto it = _json.find(name); it != _json.end())
        _json.erase(it);
}

} // namespace engine
