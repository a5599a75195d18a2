// The figure generator: draws the skeletons' pictures and the decoration item buttons (cached by
// content hash), packs them into atlases of their own and writes the skeleton files.
#include "art/figures/Rig.h"
#include "art/generator/AtlasPages.h"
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

using art::makeSurface;
using art::parallelFor;
using art::readText;
using art::SurfacePtr;
using art::writeIfChanged;

// Boxes are given in logical units and drawn at this scale: a box 120 units wide gives a picture
// 240 pixels wide. The same factor is handed to the atlas writer.
constexpr int PIXELS_PER_UNIT = 2;
constexpr int MAX_PAGE = 2048;
constexpr int PADDING = 2;

int pixels(double logical) {
    return static_cast<int>(std::lround(logical * PIXELS_PER_UNIT));
}

struct Options {
    std::string source, cache, out;
    unsigned jobs = 0;
};

// Works in strict stages: collect the pictures, key them, draw the missing ones, pack the atlases,
// write the skeletons. _pictures and _keys share one index and stay unchanged while worker threads
// run; errors are collected and decide the exit code at the end.
class Generator {
public:
    explicit Generator(Options options)
        : _o(std::move(options)) {}

    int run() {
        std::vector<FigureOutput> figures = {buildAvatar(), buildPartner(), buildGameFigure(),
                                             buildItemBox()};
        // The first picture with a given name wins, so a picture named by several skeletons is
        // drawn and packed once.
        std::set<std::string> seen;
        for (FigureOutput& f : figures) {
            for (FigurePicture& p : f.pictures) {
                _drawnInOrder.insert(p.atlas);
                if (seen.insert(p.name).second) {
                    _pictures.push_back(std::move(p));
                }
            }
        }
        // Buttons do not enter their atlas in _drawnInOrder, so an atlas holding only buttons is
        // filled with Tightest instead of InOrder.
        for (FigurePicture& p : decorationButtons()) {
            _pictures.push_back(std::move(p));
        }
        computeKeys();
        renderMissing();
        // The sorted map and the rising indices keep atlases and their members in the same order
        // on each run, whatever the thread count. Member order matters because it feeds the atlas
        // key.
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
    // Called from worker threads, hence the lock; run reads the list without it once the parallel
    // work has ended.
    void fail(const std::string& message) {
        std::lock_guard lock(_mutex);
        _errors.push_back(message);
    }

    fs::path cached(std::size_t i) const { return fs::path(_o.cache) / "pictures" / (_keys[i] + ".png"); }

    // Every picture's key covers the drawing code, so a change of any part redraws what uses it.
    void computeKeys() {
        art::Hash common;
        // Raise this tag when something outside the listed files changes the pixels, such as
        // PIXELS_PER_UNIT; otherwise the cached pictures keep their keys and are reused.
        common.add("figures-1");
        // A new source file with drawing code has to join this list, because a draw callback
        // itself can't be hashed.
        for (const char* file :
             {"figures/Rig.h", "figures/Parts.h", "figures/Parts.cpp", "figures/Avatar.cpp",
              "figures/GameAndBox.cpp", "figures/Decorations.cpp", "generator/Draw.cpp", "generator/Draw.h",
              "generator/pictures/Kit.cpp", "generator/pictures/Kit.h"}) {
            common.add(readText(fs::path(_o.source) / file));
        }
        for (const FigurePicture& p : _pictures) {
            // Copying the hash state means the sources are read and hashed once, and each picture
            // adds just its own name, folder and box.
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
            // Scale first, then translate, so that the box's corner lands on pixel 0,0. For a box
            // at 40,20 the point 50,20 falls on pixel 20,0.
            cairo_scale(cr, PIXELS_PER_UNIT, PIXELS_PER_UNIT);
            cairo_translate(cr, -p.box.x, -p.box.y);
            p.draw(cr);
            cairo_destroy(cr);
            fs::path target = cached(missing[k]);
            // Written under another name and then renamed, so an interrupted run leaves no half
            // picture that the exists test would take for a finished one.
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
        // Names and keys are added in member order, so adding, dropping, reordering or redrawing a
        // picture repacks the atlas. The page size, padding and fill are not hashed; raise the tag
        // when they change.
        h.add("layout-3");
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
            // After the key, each line names one page file. A single missing file, or an empty
            // list, forces packing again even when the key matches.
            for (std::string line; std::getline(lines, line);) {
                files.push_back(dir / line);
                present = present && fs::exists(dir / line);
            }
            if (present && !files.empty()) {
                return;
            }
        }
        // The entries hold bare pointers into these surfaces, so the surfaces must live until the
        // pages are written.
        std::vector<art::SurfacePtr> surfaces;
        std::vector<art::AtlasMember> entries;
        for (std::size_t i : members) {
            surfaces.push_back(art::loadPng(cached(i)));
            if (!surfaces.back()) {
                fail("cannot read the cached picture of " + _pictures[i].name);
                return;
            }
            entries.push_back(
                {_pictures[i].name, surfaces.back().get(), art::trimBox(surfaces.back().get())});
        }
        // A skeleton's pictures come in draw order: pages in runs let a figure draw in few batches.
        art::PageFill fill = _drawnInOrder.count(atlas) ? art::PageFill::InOrder : art::PageFill::Tightest;
        std::optional<std::string> pages =
            art::writeAtlasPages(dir, atlas, entries, files, {MAX_PAGE, PADDING, PIXELS_PER_UNIT, fill},
                                 [&](const std::string& e) { fail(e); });
        // No new key is recorded after a failure, so the next run tries this atlas again.
        if (!pages) {
            return;
        }
        std::string written = h.hexValue() + "\n" + *pages;
        writeIfChanged(keyFile, written);
    }

    Options _o;
    std::vector<FigurePicture> _pictures;
    std::set<std::string> _drawnInOrder; // atlases of skeleton pictures
    std::vector<std::string> _keys;
    std::mutex _mutex;
    std::vector<std::string> _errors;
};

} // namespace
} // namespace figures

int main(int argc, char** argv) {
    figures::Options o;
    // Arguments are read in pairs and a last flag without a value is passed over: "--source a
    // --cache" leaves the cache empty and ends in the usage text below.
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
