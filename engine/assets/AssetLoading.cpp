/*
 * Finds the files of asset folders and decodes them one by one. planLoad() lists the folders,
 * parses atlas descriptors and returns ordered items; decodeItem() turns one item into JSON or
 * picture data. Pictures pass through a DecodeGate, which limits the decoded bytes held at once:
 * room is taken before decoding, and on success its size stays in gateBytes for giving back later.
 * Problems with single files are gathered as text in the plan or the result, so the other files
 * still load.
 */
#include "engine/assets/AssetLoading.h"

#include "engine/assets/CompressedPicture.h"
#include "engine/display/PngFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Nothing means the file could not be opened; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// For folder "ui", the file "ui/icons/star.png" gets the name "icons/star", with forward slashes
// on every platform.
std::string lookupName(const fs::path& file, const fs::path& folder) {
    fs::path relative = file.lexically_relative(folder);
    relative.replace_extension();
    return relative.generic_string();
}

std::string shown(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).generic_string();
}

// The pixels-per-unit of loose pictures in a folder: 2 unless scale.json says otherwise.
float folderScale(const fs::path& folder, const fs::path& root, std::vector<std::string>& errors) {
    fs::path file = folder / "scale.json";
    if (!fs::exists(file))
        return 2.0f;
    // Parsing with exceptions off gives a discarded value for unreadable or malformed text; that
    // is no object, so it ends in the error below and the default.
    nlohmann::json json = nlohmann::json::parse(readText(file).value_or(""), nullptr, false);
    if (json.is_object() && json.contains("scale") && json["scale"].is_number() &&
        json["scale"].get<float>() > 0)
        return json["scale"].get<float>();
    errors.push_back(shown(file, root) + ": needs a positive 'scale'");
    return 2.0f;
}

struct FileList {
    std::vector<fs::path> json;
    std::vector<fs::path> pictures;
};

FileList listFiles(const fs::path& dir) {
    FileList list;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
         it != end && !ec; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string ext = it->path().extension().string();
        // Lower-cased so that "A.PNG" counts too. The unsigned char parameter matters because
        // tolower() is undefined for negative values.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        // scale.json is a setting read by folderScale(), not an asset.
        if (ext == ".json" && it->path().filename() != "scale.json")
            list.json.push_back(it->path());
        else if (ext == ".png")
            list.pictures.push_back(it->path());
    }
    // Directory iteration has no fixed order; sorting makes the plan the same on each run.
    std::sort(list.json.begin(), list.json.end());
    std::sort(list.pictures.begin(), list.pictures.end());
    return list;
}

// A JSON file becomes an atlas page (its descriptor parsed now) or a JSON object parsed later.
void planJson(const fs::path& file, const fs::path& base, const fs::path& root, const std::string& folder,
              LoadPlan& plan, std::set<fs::path>& pages) {
    LoadItem item;
    item.folder = folder;
    item.name = lookupName(file, base);
    item.shownName = shown(file, root);
    auto text = readText(file);
    if (!text) {
        plan.errors.push_back(item.shownName + ": cannot read");
        return;
    }
    if (!looksLikeAtlasDescriptor(*text)) {
        item.kind = LoadItem::Kind::Json;
        item.file = file;
        // The text travels with the item, so decoding it needs no second read.
        item.text = std::move(*text);
        plan.items.push_back(std::move(item));
        return;
    }
    auto atlas = parseAtlasDescriptor(*text, item.shownName);
    if (!atlas) {
        plan.errors.push_back(atlas.error().message);
        return;
    }
    item.kind = LoadItem::Kind::AtlasPage;
    // The page is named relative to its descriptor. Normalising turns "ui/x/../a.png" into
    // "ui/a.png", the form planLoad() gives loose pictures, so that the two paths compare equal.
    item.file = (file.parent_path() / atlas->page).lexically_normal();
    item.atlas = std::move(*atlas);
    pages.insert(item.file);
    plan.items.push_back(std::move(item));
}

// Each side is widened before multiplying: 30000 x 30000 x 4 would overflow an int. Negative sides
// count as zero.
std::size_t rgbaBytes(int width, int height) {
    return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

// Width and height from a PNG's header; zeros when it has none.
std::pair<int, int> pngSize(const std::vector<std::uint8_t>& bytes) {
    // Width sits in bytes 16 to 19 and height in 20 to 23, so 24 bytes are the least needed.
    if (bytes.size() < 24)
        return {0, 0};
    // PNG stores the highest byte first: 0, 0, 1, 44 is 256 + 44 = 300.
    auto be32 = [&](std::size_t at) {
        return static_cast<int>((std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]});
    };
    // A value with its top bit set turns negative and becomes 0; the upper limit bounds how much
    // room a header can ask for.
    return {std::clamp(be32(16), 0, 16384), std::clamp(be32(20), 0, 16384)};
}

// The KTX copy beside a PNG, when it is of these very PNG bytes; otherwise nothing.
std::optional<CompressedPixels> compressedCopy(const fs::path& png, const std::vector<std::uint8_t>& pngBytes,
                                               const fs::path& root) {
    fs::path copy = compressedCopyName(png.string());
    std::error_code ec;
    if (!fs::exists(copy, ec))
        return std::nullopt;
    // A copy that can't be read counts as missing, with no error, and the caller decodes the PNG
    // instead.
    auto bytes = readGzipFile(copy.string());
    if (!bytes)
        return std::nullopt;
    auto picture = readKtx(std::move(*bytes), shown(copy, root));
    if (!picture || picture->sourceHash != pictureHash(pngBytes))
        return std::nullopt; // a stale or damaged copy: the PNG is the truth
    return std::move(picture->pixels);
}

Decoded decodeJson(LoadItem& item) {
    Decoded out;
    auto json = nlohmann::json::parse(item.text, nullptr, false);
    // Swapping with an empty string frees the text's memory now. It also means an item can be
    // decoded only once, as the text is gone afterwards.
    std::string().swap(item.text);
    if (json.is_discarded()) {
        out.error = item.shownName + ": malformed JSON";
        return out;
    }
    out.kind = Decoded::Kind::Json;
    out.json = std::make_unique<nlohmann::json>(std::move(json));
    return out;
}

Decoded decodePicture(const LoadItem& item, const fs::path& root, bool dxt5, DecodeGate& gate) {
    Decoded out;
    bool isPage = item.kind == LoadItem::Kind::AtlasPage;
    std::string pageName = shown(item.file, root);
    // Moves the result out, so each caller must return at once and not touch it again.
    auto failed = [&](const std::string& problem) {
        out.kind = Decoded::Kind::Failed;
        out.error = isPage ? item.shownName + ": page " + item.atlas.page + ": " + problem : problem;
        return std::move(out);
    };
    auto bytes = readBytes(item.file);
    if (!bytes)
        return failed(pageName + ": missing or unreadable");
    auto [width, height] = pngSize(*bytes);
    // The compressed copy is tried first and reserves just its block bytes; without a usable one
    // the PNG path below reserves the full RGBA size.
    if (dxt5) {
        if (auto copy = compressedCopy(item.file, *bytes, root)) {
            out.gateBytes = copy->blocks.size();
            if (!gate.take(out.gateBytes))
                return failed("loading stopped");
            out.compressed = std::move(*copy);
        }
    }
    if (!out.isCompressed()) {
        // The size comes from the header, so room is taken before the decoder allocates its
        // pixels.
        out.gateBytes = rgbaBytes(width, height);
        if (!gate.take(out.gateBytes))
            return failed("loading stopped");
        auto pixels = decodePng(*bytes, pageName);
        if (!pixels) {
            // The pixels never came to be, so their room goes back here; zeroing the count keeps
            // it from being given back twice.
            gate.give(out.gateBytes);
            out.gateBytes = 0;
            return failed(pixels.error().message);
        }
        out.pixels = std::move(*pixels);
    }
    int gotWidth = out.isCompressed() ? out.compressed.width : out.pixels.width;
    int gotHeight = out.isCompressed() ? out.compressed.height : out.pixels.height;
    // Only a page has a stated size to compare with. The result is replaced by a fresh one, which
    // drops the wrong pixels, and so the message has to be set after that.
    if (isPage && (gotWidth != item.atlas.width || gotHeight != item.atlas.height)) {
        gate.give(out.gateBytes);
        out.gateBytes = 0;
        out = Decoded{};
        out.error = item.shownName + ": page " + item.atlas.page + " is " + std::to_string(gotWidth) + "x" +
                    std::to_string(gotHeight) + ", the descriptor says " + std::to_string(item.atlas.width) +
                    "x" + std::to_string(item.atlas.height);
        return out;
    }
    out.kind = isPage ? Decoded::Kind::Atlas : Decoded::Kind::Picture;
    out.scale = isPage ? item.atlas.scale : item.scale;
    out.atlas = item.atlas;
    return out;
}

// A loose picture's size is unknown while planning, so it counts as 0 and sorts behind the pages.
std::size_t plannedBytes(const LoadItem& item) {
    return item.kind == LoadItem::Kind::AtlasPage ? rgbaBytes(item.atlas.width, item.atlas.height) : 0;
}

} // namespace

// Defined where nlohmann::json is a complete type, which the unique_ptr to it needs for deletion.
Decoded::Decoded() = default;
Decoded::~Decoded() = default;
Decoded::Decoded(Decoded&&) noexcept = default;
Decoded& Decoded::operator=(Decoded&&) noexcept = default;

std::size_t Decoded::uploadBytes() const {
    // SDL allocates every texture as RGBA before a compressed picture replaces the storage, so
    // making one costs about the same either way.
    if (isCompressed())
        return rgbaBytes(compressed.width, compressed.height);
    // JSON and failed results have nothing to upload.
    return kind == Kind::Picture || kind == Kind::Atlas ? pixels.rgba.size() : 0;
}

LoadPlan planLoad(const fs::path& root, const std::vector<std::string>& folders) {
    LoadPlan plan;
    std::set<fs::path> pages;
    // Kept apart until every folder has been read, because a descriptor in a later folder may
    // still claim one of these pictures as its page.
    std::vector<LoadItem> loose;
    for (const auto& folder : folders) {
        fs::path base = root / folder;
        std::error_code ec;
        if (!fs::is_directory(base, ec)) {
            // A missing folder is noted and the remaining ones are still planned.
            plan.errors.push_back(folder + ": folder not found in " + root.string());
            continue;
        }
        FileList files = listFiles(base);
        for (const auto& file : files.json)
            planJson(file, base, root, folder, plan, pages);
        std::map<fs::path, float> scales; // one scale.json per folder
        for (const auto& file : files.pictures) {
            fs::path dir = file.parent_path();
            // Looked up once per directory, so a bad scale.json gives one error and not one for
            // each picture.
            if (!scales.contains(dir))
                scales[dir] = folderScale(dir, root, plan.errors);
            LoadItem item;
            item.kind = LoadItem::Kind::Picture;
            item.folder = folder;
            item.name = lookupName(file, base);
            item.file = file.lexically_normal();
            item.shownName = shown(file, root);
            item.scale = scales[dir];
            loose.push_back(std::move(item));
        }
    }
    // A page's picture is not also a loose picture.
    for (auto& item : loose)
        if (!pages.contains(item.file))
            plan.items.push_back(std::move(item));
    // JSON first (cheap, and what screens read first), then the largest pictures, so that no
    // helper is left decoding a big page alone at the end.
    std::stable_sort(plan.items.begin(), plan.items.end(), [](const LoadItem& a, const LoadItem& b) {
        bool aJson = a.kind == LoadItem::Kind::Json, bJson = b.kind == LoadItem::Kind::Json;
        if (aJson != bJson)
            return aJson;
        // A 1024 x 1024 page (4194304 bytes) goes before a 512 x 512 one; equal sizes keep their
        // listed order, as the sort is stable.
        return plannedBytes(a) > plannedBytes(b);
    });
    return plan;
}

Decoded decodeItem(LoadItem& item, const fs::path& root, bool dxt5, DecodeGate& gate) {
    Decoded out =
        item.kind == LoadItem::Kind::Json ? decodeJson(item) : decodePicture(item, root, dxt5, gate);
    // Set after decoding because decodePicture() may replace its whole result; failed results
    // carry their folder and name too.
    out.folder = item.folder;
    out.name = item.name;
    return out;
}

bool DecodeGate::take(std::size_t bytes) {
    std::unique_lock lock(_mutex);
    // The empty case lets through an item larger than the whole capacity, which would otherwise
    // wait forever. With capacity 100 and 60 held, 40 passes and 50 waits; 150 passes only when
    // nothing is held.
    _room.wait(lock, [&] { return _closed || _held == 0 || _held + bytes <= _capacity; });
    // Closing wins even when there is room, and the caller then holds nothing.
    if (_closed)
        return false;
    _held += bytes;
    return true;
}

void DecodeGate::give(std::size_t bytes) {
    {
        std::lock_guard lock(_mutex);
        // Limited to what is held, since an unsigned count would wrap round to a huge value and
        // block later takers.
        _held -= std::min(bytes, _held);
    }
    // Wakes all waiters, as they want different amounts and a single one woken might still not
    // fit.
    _room.notify_all();
}

void DecodeGate::close() {
    {
        std::lock_guard lock(_mutex);
        // Changed under the lock, so that a waiter between its check and its sleep can't miss the
        // wake-up below.
        _closed = true;
    }
    _room.notify_all();
}

bool DecodeGate::isClosed() const {
    // The answer may be out of date once the lock is released, so take() makes its own check.
    std::lock_guard lock(_mutex);
    return _closed;
}

} // namespace engine
