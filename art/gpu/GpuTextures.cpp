// ov_gpu_textures: writes the GPU-ready copy (NAME.ktx.gz, DXT5) beside every PNG of the package's
// picture folders, for drivers that sample DXT5 directly: a quarter of the memory of RGBA and
// no decoding at start. Copies are cached by the PNG's hash; an unchanged package costs one read
// of its PNGs. Copies whose PNG has gone are removed.
//   ov_gpu_textures --package DIR --cache DIR
#include "engine/assets/CompressedPicture.h"
#include "engine/display/PngFile.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <squish.h>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The package's picture folders; sound and content JSON hold none.
constexpr const char* FOLDERS[] = {"atlas", "image", "flags", "games", "conversation"};
constexpr int SQUISH_FLAGS = squish::kDxt5 | squish::kColourClusterFit | squish::kWeightColourByAlpha;

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeCopy(const fs::path& path, const std::vector<std::uint8_t>& ktx) {
    fs::path temporary = path;
    temporary += ".part";
    if (!engine::writeGzipFile(temporary.string(), ktx))
        return false;
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

// Whether `file` is a copy of the PNG with this hash.
bool isCopyOf(const fs::path& file, const std::string& hash) {
    std::error_code ec;
    if (!fs::exists(file, ec))
        return false;
    auto bytes = engine::readGzipFile(file.string());
    auto picture = bytes ? engine::readKtx(*bytes, file.string())
                         : engine::Result<engine::CompressedPicture>(engine::Error{""});
    return picture && picture->sourceHash == hash;
}

engine::Result<std::vector<std::uint8_t>> compress(const std::vector<std::uint8_t>& png, const fs::path& file,
                                                   const std::string& hash) {
    auto pixels = engine::decodePng(png, file.string());
    if (!pixels)
        return pixels.error();
    engine::CompressedPixels out;
    out.width = pixels->width;
    out.height = pixels->height;
    out.format = engine::BlockFormat::Dxt5;
    out.blocks.resize(engine::CompressedPixels::blockBytes(out.width, out.height, out.format));
    squish::CompressImage(pixels->rgba.data(), out.width, out.height, out.blocks.data(), SQUISH_FLAGS);
    return engine::writeKtx(out, hash);
}

struct Counts {
    std::atomic<int> kept{0}, cached{0}, made{0}, failed{0};
};

void makeCopy(const fs::path& png, const fs::path& cache, Counts& counts) {
    auto bytes = readBytes(png);
    std::string hash = engine::pictureHash(bytes);
    fs::path target = engine::compressedCopyName(png.string());
    if (isCopyOf(target, hash)) {
        ++counts.kept;
        return;
    }
    fs::path cached = cache / (hash + ".ktx.gz");
    std::error_code ec;
    if (isCopyOf(cached, hash)) {
        fs::copy_file(cached, target, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            ++counts.cached;
            return;
        }
    }
    auto ktx = compress(bytes, png, hash);
    if (!ktx || !writeCopy(cached, *ktx) || !writeCopy(target, *ktx)) {
        std::fprintf(stderr, "ov_gpu_textures: %s: %s\n", png.string().c_str(),
                     ktx ? "cannot write the copy" : ktx.error().message.c_str());
        ++counts.failed;
        return;
    }
    ++counts.made;
}

} // namespace

int main(int argc, char** argv) {
    fs::path package, cache;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i];
        if (arg == "--package")
            package = argv[i + 1];
        else if (arg == "--cache")
            cache = argv[i + 1];
    }
    if (package.empty() || cache.empty()) {
        std::fprintf(stderr, "usage: ov_gpu_textures --package DIR --cache DIR\n");
        return 2;
    }
    fs::create_directories(cache);
    std::vector<fs::path> pngs;
    for (const char* folder : FOLDERS) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(package / folder, ec), end; it != end && !ec;
             it.increment(ec)) {
            if (!it->is_regular_file())
                continue;
            std::string name = it->path().filename().string();
            if (it->path().extension() == ".png") {
                pngs.push_back(it->path());
            } else if (name.ends_with(".ktx.gz")) {
                fs::path png = it->path().parent_path() / (name.substr(0, name.size() - 7) + ".png");
                if (!fs::exists(png))
                    fs::remove(it->path(), ec); // its picture has gone
            }
        }
    }
    // Largest first, so that no thread is left with a big page at the end.
    std::sort(pngs.begin(), pngs.end(),
              [](const auto& a, const auto& b) { return fs::file_size(a) > fs::file_size(b); });
    Counts counts;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < pngs.size(); i = next++)
            makeCopy(pngs[i], cache, counts);
    };
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        threads.emplace_back(work);
    work();
    for (auto& t : threads)
        t.join();
    // The cache keeps the copies of this package only.
    std::set<std::string> used;
    for (const auto& png : pngs)
        used.insert(engine::pictureHash(readBytes(png)) + ".ktx.gz");
    for (const auto& entry : fs::directory_iterator(cache))
        if (!used.contains(entry.path().filename().string())) {
            std::error_code ec;
            fs::remove(entry.path(), ec);
        }
    if (counts.made || counts.failed)
        std::printf("gpu textures: %d made, %d from the cache, %d unchanged, %d failed\n", counts.made.load(),
                    counts.cached.load(), counts.kept.load(), counts.failed.load());
    return counts.failed ? 1 : 0;
}
