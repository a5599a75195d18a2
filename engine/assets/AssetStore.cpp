#include "engine/assets/AssetStore.h"

#include "engine/core/Assert.h"
#include "engine/display/PngFile.h"
#include "engine/display/Renderer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

// One decoded file, made on a helper thread and handed to the UI thread.
struct AssetStore::Pending {
    enum class Kind { Picture, Atlas, Json, Failed, Skipped };
    Kind kind = Kind::Failed;
    std::string name; // lookup name
    std::string error;
    Pixels pixels;
    float scale = 2.0f;
    AtlasDescriptor atlas;
    std::unique_ptr<nlohmann::json> json;
};

struct AssetStore::LoadJob {
    std::vector<std::string> folders;
    ProgressCallback onProgress;
    CompleteCallback onComplete;
};

namespace {

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string lookupName(const fs::path& file, const fs::path& folder) {
    fs::path relative = file.lexically_relative(folder);
    relative.replace_extension();
    return relative.generic_string();
}

// The pixels-per-unit of loose pictures in a folder: 2 unless scale.json says otherwise.
float folderScale(const fs::path& folder, std::vector<std::string>& errors, const std::string& shownName) {
    fs::path file = folder / "scale.json";
    if (!fs::exists(file))
        return 2.0f;
    auto text = readText(file);
    nlohmann::json json = nlohmann::json::parse(text.value_or(""), nullptr, false);
    if (json.is_object() && json.contains("scale") && json["scale"].is_number() &&
        json["scale"].get<float>() > 0)
        return json["scale"].get<float>();
    errors.push_back(shownName + ": needs a positive 'scale'");
    return 2.0f;
}

struct FileList {
    std::vector<fs::path> json;
    std::vector<fs::path> pictures;
    std::vector<std::string> errors;
};

FileList listFiles(const fs::path& root, const std::string& folder) {
    FileList list;
    fs::path dir = root / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        list.errors.push_back(folder + ": folder not found in " + root.string());
        return list;
    }
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".json" && it->path().filename() != "scale.json")
            list.json.push_back(it->path());
        else if (ext == ".png")
            list.pictures.push_back(it->path());
    }
    std::sort(list.json.begin(), list.json.end());
    std::sort(list.pictures.begin(), list.pictures.end());
    return list;
}

std::string shown(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

// Messages name files as they sit in the installation folder.
Result<Pixels> decodeFile(const fs::path& file, const std::string& shownName) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{shownName + ": missing or unreadable"};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, shownName);
}

} // namespace

AssetStore::AssetStore(Renderer& renderer, UiTaskQueue& tasks, std::string root)
    : _renderer(renderer)
    , _tasks(tasks)
    , _root(std::move(root)) {}

AssetStore::~AssetStore() {
    _lifetime.reset(); // results still on their way find the store gone
    *_cancelled = true;
    if (_worker.joinable())
        _worker.join();
}

void AssetStore::enqueueFolder(std::string folder) {
    _queue.push_back(std::move(folder));
}

void AssetStore::loadQueue(ProgressCallback onProgress, CompleteCallback onComplete) {
    auto job = std::make_unique<LoadJob>();
    job->folders = std::move(_queue);
    _queue.clear();
    job->onProgress = std::move(onProgress);
    job->onComplete = std::move(onComplete);
    _waiting.push_back(std::move(job));
    if (!_loading)
        startNext();
}

void AssetStore::startNext() {
    if (_waiting.empty())
        return;
    if (_worker.joinable())
        _worker.join(); // the previous load has posted everything already
    std::shared_ptr<LoadJob> job(std::move(_waiting.front()));
    _waiting.erase(_waiting.begin());
    _loading = true;
    WeakLifetime alive = _lifetime.weak();
    UiTaskQueue& tasks = _tasks;
    fs::path root = _root;
    auto cancelled = _cancelled;
    // The worker owns only its copies; everything it makes reaches the store as posted tasks.
    _worker = std::thread([this, job, alive, &tasks, root, cancelled] {
        std::vector<std::unique_ptr<Pending>> items;
        std::vector<std::string> listErrors;
        // Descriptors first: they say which pictures are atlas pages rather than loose pictures.
        std::set<fs::path> pages;
        struct Work {
            fs::path file;
            std::string name;
            bool isJson;
            float scale;
        };
        std::vector<Work> work;
        for (const auto& folder : job->folders) {
            FileList files = listFiles(root, folder);
            listErrors.insert(listErrors.end(), files.errors.begin(), files.errors.end());
            fs::path base = root / folder;
            for (const auto& file : files.json)
                work.push_back({file, lookupName(file, base), true, 0});
            std::map<fs::path, float> scales; // one scale.json per folder
            for (const auto& file : files.pictures) {
                fs::path dir = file.parent_path();
                if (!scales.contains(dir))
                    scales[dir] = folderScale(dir, listErrors, shown(dir / "scale.json", root));
                work.push_back({file, lookupName(file, base), false, scales[dir]});
            }
        }
        std::size_t total = work.size();
        std::atomic<std::size_t> done{0};
        auto post = [&](std::unique_ptr<Pending> item) {
            std::size_t finished = ++done;
            std::shared_ptr<Pending> shared(std::move(item));
            tasks.post([this, alive, shared, job, finished, total] {
                if (!alive.isAlive())
                    return;
                finishItem(*shared);
                if (job->onProgress)
                    job->onProgress(total ? static_cast<float>(finished) / total : 1.0f);
            });
        };
        for (auto& w : work) {
            if (!w.isJson || *cancelled)
                continue;
            auto item = std::make_unique<Pending>();
            item->name = w.name;
            std::string name = shown(w.file, root);
            auto text = readText(w.file);
            if (!text) {
                item->error = name + ": cannot read";
            } else if (looksLikeAtlasDescriptor(*text)) {
                auto atlas = parseAtlasDescriptor(*text, name);
                if (!atlas) {
                    item->error = atlas.error().message;
                } else {
                    fs::path page = w.file.parent_path() / atlas->page;
                    pages.insert(page.lexically_normal());
                    auto pixels = decodeFile(page, shown(page, root));
                    if (!pixels) {
                        item->error = name + ": page " + atlas->page + ": " + pixels.error().message;
                    } else if (pixels->width != atlas->width || pixels->height != atlas->height) {
                        item->error = name + ": page " + atlas->page + " is " +
                                      std::to_string(pixels->width) + "x" + std::to_string(pixels->height) +
                                      ", the descriptor says " + std::to_string(atlas->width) + "x" +
                                      std::to_string(atlas->height);
                    } else {
                        item->kind = Pending::Kind::Atlas;
                        item->pixels = std::move(*pixels);
                        item->atlas = std::move(*atlas);
                    }
                }
            } else {
                auto json = nlohmann::json::parse(*text, nullptr, false);
                if (json.is_discarded()) {
                    item->error = name + ": malformed JSON";
                } else {
                    item->kind = Pending::Kind::Json;
                    item->json = std::make_unique<nlohmann::json>(std::move(json));
                }
            }
            if (!item->error.empty())
                item->kind = Pending::Kind::Failed;
            post(std::move(item));
        }
        // Pictures decode in parallel; pages were decoded with their descriptors.
        std::vector<Work*> pictures;
        for (auto& w : work) {
            if (w.isJson)
                continue;
            if (pages.contains(w.file.lexically_normal())) {
                auto skipped = std::make_unique<Pending>();
                skipped->kind = Pending::Kind::Skipped; // counted for progress only
                post(std::move(skipped));
                continue;
            }
            pictures.push_back(&w);
        }
        std::atomic<std::size_t> next{0};
        auto decodeSome = [&] {
            for (std::size_t i = next++; i < pictures.size() && !*cancelled; i = next++) {
                auto item = std::make_unique<Pending>();
                item->name = pictures[i]->name;
                auto pixels = decodeFile(pictures[i]->file, shown(pictures[i]->file, root));
                if (!pixels) {
                    item->error = pixels.error().message;
                } else {
                    item->kind = Pending::Kind::Picture;
                    item->pixels = std::move(*pixels);
                    item->scale = pictures[i]->scale;
                }
                post(std::move(item));
            }
        };
        unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < helpers && i + 1 < pictures.size(); ++i)
            threads.emplace_back(decodeSome);
        decodeSome();
        for (auto& t : threads)
            t.join();
        tasks.post([this, alive, job, listErrors] {
            if (!alive.isAlive())
                return;
            _errors.insert(_errors.end(), listErrors.begin(), listErrors.end());
            std::vector<std::string> errors = std::move(_loadErrors);
            errors.insert(errors.begin(), listErrors.begin(), listErrors.end());
            _loadErrors.clear();
            _loading = false;
            auto onComplete = job->onComplete;
            startNext();
            if (onComplete)
                onComplete(errors);
        });
    });
}

void AssetStore::finishItem(Pending& item) {
    switch (item.kind) {
    case Pending::Kind::Skipped:
        return;
    case Pending::Kind::Failed:
        _errors.push_back(item.error);
        _loadErrors.push_back(item.error);
        return;
    case Pending::Kind::Json:
        _json[item.name] = std::move(item.json);
        return;
    case Pending::Kind::Picture: {
        auto texture = _renderer.makeTexture(item.pixels, item.scale);
        if (!texture) {
            _errors.push_back(item.name + ": " + texture.error().message);
            _loadErrors.push_back(_errors.back());
            return;
        }
        _textures[item.name] = *texture;
        return;
    }
    case Pending::Kind::Atlas: {
        auto texture = _renderer.makeTexture(item.pixels, item.atlas.scale);
        if (!texture) {
            _errors.push_back(item.name + ": " + texture.error().message);
            _loadErrors.push_back(_errors.back());
            return;
        }
        _atlases[item.name] = std::make_unique<Atlas>(item.name, *texture, item.atlas);
        return;
    }
    }
}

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

void AssetStore::addTexture(std::string name, TexturePtr texture) {
    ENGINE_ASSERT(texture, "addTexture with a null texture: release the name instead");
    _textures[std::move(name)] = std::move(texture);
}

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
