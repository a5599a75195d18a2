// The figure generator: draws the skeletons' pictures and the decoration item buttons (cached by
// content hash), packs them into atlases of their own and writes the skeleton files.
#include "art/figures/Rig.h"
#include "art/generator/Hash.h"
#include "art/generator/Packer.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace figures {
namespace {

constexpr int PIXELS_PER_UNIT = 2;
constexpr int MAX_PAGE = 2048;
constexpr int PADDING = 2;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr makeSurface(int w, int h) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)),
                      cairo_surface_destroy);
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Writes only when the text changed, so unchanged outputs keep their time stamps.
bool writeIfChanged(const fs::path& path, const std::string& text) {
    if (fs::exists(path) && readText(path) == text) {
        return true;
    }
    fs::create_directories(path.parent_path());
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out) {
            return false;
        }
    }
    fs::rename(temporary, path);
    return true;
}

template <typename F>
void parallelFor(std::size_t count, unsigned jobs, F&& fn) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    unsigned n = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(count)));
    for (unsigned t = 0; t < n; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) {
                fn(i);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
}

int pixels(double logical) {
    return static_cast<int>(std::lround(logical * PIXELS_PER_UNIT));
}

struct Trimmed {
    int x = 0, y = 0, w = 0, h = 0;
    int fullW = 0, fullH = 0;
};

Trimmed trimBox(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        return {0, 0, 1, 1, w, h};
    }
    return {minX, minY, maxX - minX + 1, maxY - minY + 1, w, h};
}

// Copies the kept box onto the page (turned clockwise when rotated), repeating its edge pixels one
// pixel outwards so that filtering at the border never blends in a neighbour.
void blit(cairo_surface_t* page, cairo_surface_t* source, const Trimmed& t, const art::Placement& p) {
    cairo_surface_flush(source);
    cairo_surface_flush(page);
    auto* src = cairo_image_surface_get_data(source);
    int srcStride = cairo_image_surface_get_stride(source);
    auto* dst = cairo_image_surface_get_data(page);
    int dstStride = cairo_image_surface_get_stride(page);
    int pageW = cairo_image_surface_get_width(page), pageH = cairo_image_surface_get_height(page);
    int across = p.rotated ? t.h : t.w, down = p.rotated ? t.w : t.h;
    for (int v = -1; v <= down; ++v) {
        int py = p.y + v;
        if (py < 0 || py >= pageH) {
            continue;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(dst + py * dstStride);
        for (int u = -1; u <= across; ++u) {
            int px = p.x + u;
            if (px < 0 || px >= pageW) {
                continue;
            }
            int cu = std::clamp(u, 0, across - 1), cv = std::clamp(v, 0, down - 1);
            int sx = p.rotated ? cv : cu;
            int sy = p.rotated ? (t.h - 1 - cu) : cv;
            row[px] = reinterpret_cast<const std::uint32_t*>(src + (t.y + sy) * srcStride)[t.x + sx];
        }
    }
    cairo_surface_mark_dirty(page);
}

struct Options {
    std::string source, cache, out;
    unsigned jobs = 0;
};

class Generator {
public:
    explicit Generator(Options options)
        : _o(std::move(options)) {}

    int run() {
        std::vector<FigureOutput> figures = {buildAvatar(), buildPartner(), buildGameFigure(),
                                             buildItemBox()};
        std::set<std::string> seen;
        for (FigureOutput& f : figures) {
            for (FigurePicture& p : f.pictures) {
                if (seen.insert(p.name).second) {
                    _pictures.push_back(std::move(p));
                }
            }
        }
        for (FigurePicture& p : decorationButtons()) {
            _pictures.push_back(std::move(p));
        }
        computeKeys();
        renderMissing();
        std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> atlases;
        for (std::size_t i = 0; i < _pictures.size(); ++i) {
            atlases[{_pictures[i].folder, _pictures[i].atlas}].push_back(i);
        }
        std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::size_t>>> jobs(
            atlases.begin(), atlases.end());
        parallelFor(jobs.size(), _o.jobs, [&](std::size_t k) {
            writeAtlas(jobs[k].first.first, jobs[k].first.second, jobs[k].second);
        });
        for (const FigureOutput& f : figures) {
            if (!writeIfChanged(fs::path(_o.out) / f.folder / (f.name + ".json"), f.json.dump(1) + "\n")) {
                fail("cannot write the skeleton " + f.name);
            }
        }
        for (const std::string& e : _errors) {
            std::fprintf(stderr, "figures: %s\n", e.c_str());
        }
        return _errors.empty() ? 0 : 1;
    }

private:
    void fail(const std::string& message) {
        std::lock_guard lock(_mutex);
        _errors.push_back(message);
    }

    fs::path cached(std::size_t i) const { return fs::path(_o.cache) / "pictures" / (_keys[i] + ".png"); }

    // Every picture's key covers the drawing code, so a change of any part redraws what uses it.
    void computeKeys() {
        art::Hash common;
        common.add("figures-1");
        for (const char* file :
             {"figures/Rig.h", "figures/Parts.h", "figures/Parts.cpp", "figures/Avatar.cpp",
              "figures/GameAndBox.cpp", "figures/Decorations.cpp", "generator/Draw.cpp", "generator/Draw.h",
              "generator/pictures/Kit.cpp", "generator/pictures/Kit.h"}) {
            common.add(readText(fs::path(_o.source) / file));
        }
        for (const FigurePicture& p : _pictures) {
            art::Hash h = common;
            h.add(p.name).add(p.folder).add(p.box.x).add(p.box.y).add(p.box.w).add(p.box.h);
            _keys.push_back(h.hexValue());
        }
    }

    void renderMissing() {
        fs::create_directories(fs::path(_o.cache) / "pictures");
        std::vector<std::size_t> missing;
        for (std::size_t i = 0; i < _pictures.size(); ++i) {
            if (!fs::exists(cached(i))) {
                missing.push_back(i);
            }
        }
        std::printf("figures: %zu pictures, %zu to draw\n", _pictures.size(), missing.size());
        parallelFor(missing.size(), _o.jobs, [&](std::size_t k) {
            const FigurePicture& p = _pictures[missing[k]];
            SurfacePtr surface = makeSurface(pixels(p.box.w), pixels(p.box.h));
            cairo_t* cr = cairo_create(surface.get());
            cairo_scale(cr, PIXELS_PER_UNIT, PIXELS_PER_UNIT);
            cairo_translate(cr, -p.box.x, -p.box.y);
            p.draw(cr);
            cairo_destroy(cr);
            fs::path target = cached(missing[k]);
            fs::path temporary = target;
            temporary += ".tmp";
            if (cairo_surface_write_to_png(surface.get(), temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
                fail("cannot write the picture " + p.name);
                return;
            }
            fs::rename(temporary, target);
        });
    }

    void writeAtlas(const std::string& folder, const std::string& atlas,
                    const std::vector<std::size_t>& members) {
        art::Hash h;
        h.add("layout-1");
        for (std::size_t i : members) {
            h.add(_pictures[i].name).add(_keys[i]);
        }
        fs::path dir = fs::path(_o.out) / folder;
        fs::path keyFile = fs::path(_o.cache) / "outputs" / (folder + "." + atlas + ".key");
        std::string previous = readText(keyFile);
        std::vector<fs::path> files;
        {
            std::istringstream lines(previous);
            std::string key;
            std::getline(lines, key);
            bool present = key == h.hexValue();
            for (std::string line; std::getline(lines, line);) {
                files.push_back(dir / line);
                present = present && fs::exists(dir / line);
            }
            if (present && !files.empty()) {
                return;
            }
        }
        std::vector<SurfacePtr> surfaces;
        std::vector<Trimmed> boxes;
        std::vector<art::PackInput> inputs;
        for (std::size_t i : members) {
            surfaces.emplace_back(cairo_image_surface_create_from_png(cached(i).c_str()),
                                  cairo_surface_destroy);
            if (cairo_surface_status(surfaces.back().get()) != CAIRO_STATUS_SUCCESS) {
                fail("cannot read the cached picture of " + _pictures[i].name);
                return;
            }
            boxes.push_back(trimBox(surfaces.back().get()));
            inputs.push_back({boxes.back().w, boxes.back().h});
        }
        bool ok = true;
        art::PackResult packed = art::pack(inputs, MAX_PAGE, PADDING, ok);
        if (!ok) {
            fail("a picture of " + atlas + " is larger than a page");
            return;
        }
        fs::create_directories(dir);
        for (const fs::path& old : files) {
            fs::remove(old);
        }
        std::string written = h.hexValue() + "\n";
        for (std::size_t page = 0; page < packed.pages.size(); ++page) {
            std::string base = atlas + "_" + std::to_string(page);
            SurfacePtr surface = makeSurface(packed.pages[page].w, packed.pages[page].h);
            Json regions = Json::array();
            for (std::size_t k = 0; k < members.size(); ++k) {
                const art::Placement& pl = packed.placements[k];
                if (static_cast<std::size_t>(pl.page) != page) {
                    continue;
                }
                blit(surface.get(), surfaces[k].get(), boxes[k], pl);
                const Trimmed& t = boxes[k];
                Json region = {{"name", _pictures[members[k]].name},
                               {"x", pl.x},
                               {"y", pl.y},
                               {"w", t.w},
                               {"h", t.h},
                               {"rotated", pl.rotated}};
                if (t.w != t.fullW || t.h != t.fullH) {
                    region["frameX"] = -t.x;
                    region["frameY"] = -t.y;
                    region["frameW"] = t.fullW;
                    region["frameH"] = t.fullH;
                }
                regions.push_back(region);
            }
            Json descriptor = {{"format", "ov-atlas-1"},        {"page", base + ".png"},
                               {"width", packed.pages[page].w}, {"height", packed.pages[page].h},
                               {"scale", PIXELS_PER_UNIT},      {"regions", regions}};
            if (cairo_surface_write_to_png(surface.get(), (dir / (base + ".png")).c_str()) !=
                    CAIRO_STATUS_SUCCESS ||
                !writeIfChanged(dir / (base + ".json"), descriptor.dump(1) + "\n")) {
                fail("cannot write the atlas page " + (dir / base).string());
                return;
            }
            written += base + ".png\n" + base + ".json\n";
        }
        writeIfChanged(keyFile, written);
    }

    Options _o;
    std::vector<FigurePicture> _pictures;
    std::vector<std::string> _keys;
    std::mutex _mutex;
    std::vector<std::string> _errors;
};

} // namespace
} // namespace figures

int main(int argc, char** argv) {
    figures::Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--source") {
            o.source = value;
        } else if (key == "--cache") {
            o.cache = value;
        } else if (key == "--out") {
            o.out = value;
        } else if (key == "--jobs") {
            o.jobs = static_cast<unsigned>(std::stoul(value));
        } else {
            std::fprintf(stderr,
                         "usage: ov_figgen --source ART_DIR --cache DIR --out PACKAGE_DIR [--jobs N]\n");
            return 2;
        }
    }
    if (o.source.empty() || o.cache.empty() || o.out.empty()) {
        std::fprintf(stderr, "usage: ov_figgen --source ART_DIR --cache DIR --out PACKAGE_DIR [--jobs N]\n");
        return 2;
    }
    if (o.jobs == 0) {
        o.jobs = std::max(1u, std::thread::hardware_concurrency());
    }
    return figures::Generator(o).run();
}
