// The art generator: draws every registered picture (cached by content hash), packs the atlases
// and writes the package folders; with --contact-sheet it writes review sheets instead.
#include "art/generator/AtlasPages.h"
#include "art/generator/Draw.h"
#include "art/generator/Hash.h"
#include "art/generator/Packer.h"
#include "art/generator/Picture.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace art {
namespace {

// Pictures are sized and drawn in logical units, and this many pixels stand for one unit in the
// cached PNG. Preview::place divides by it to get back to stage units.
constexpr int PIXELS_PER_UNIT = 2;
// Editing one of these constants changes the text of Generator.cpp, which computeKeys hashes into
// every picture key, so pictures and atlases are rebuilt even without a new ATLAS_LAYOUT_VERSION.
constexpr int MAX_PAGE = 2048;
constexpr int PADDING = 2;
// Bump when the packing, the page layout or the descriptors change, so cached atlases are rebuilt.
constexpr const char* ATLAS_LAYOUT_VERSION = "atlas-4";

struct Options {
    std::string out, embedded, cache, source, flags, pictures, contactSheet, only;
    unsigned jobs = 0;
};

int pixels(double logical) {
    return static_cast<int>(std::lround(logical * PIXELS_PER_UNIT));
}

// Draws into a sibling file and renames it at the end, because renderMissing treats an existing
// target as finished. A run that stops halfway leaves a .tmp file at most, which a later
// pruneCache removes since its name matches no key.
bool render(const Picture& picture, const fs::path& target) {
    SurfacePtr surface = makeSurface(pixels(picture.width), pixels(picture.height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, PIXELS_PER_UNIT, PIXELS_PER_UNIT);
    picture.draw(cr);
    cairo_destroy(cr);
    fs::path temporary = target;
    temporary += ".tmp";
    if (cairo_surface_write_to_png(surface.get(), temporary.c_str()) != CAIRO_STATUS_SUCCESS) {
        return false;
    }
    fs::rename(temporary, target);
    return true;
}

// Holds the state of one run. Pictures are passed around as indexes into registry.pictures(), and
// keys runs parallel to it, so the registry must be filled before computeKeys and left unchanged
// afterwards. Rendering has to come before the sheets or the package, because those read the
// cached PNGs.
struct Generator {
    Options options;
    Registry registry;
    std::vector<std::string> keys;
    std::mutex errorMutex;
    std::vector<std::string> errors;

    // Collects the message under the lock instead of stopping, so the other workers carry on. One
    // entry is enough to make main skip pruneCache and return 1.
    void fail(const std::string& message) {
        std::lock_guard lock(errorMutex);
        errors.push_back(message);
    }

    fs::path cached(std::size_t i) const { return fs::path(options.cache) / "pictures" / (keys[i] + ".png"); }

    // Builds one key per picture from the shared drawing sources, the text of its recipe files and
    // its own fields. A change in one of these gives a new file name in the cache and so a new
    // drawing, with no time stamps involved.
    void computeKeys() {
        fs::path source(options.source);
        Hash common;
        // An edit to one of these files changes every key, so all pictures are drawn again. Shared
        // drawing code that lives elsewhere must be added here, or its changes go unnoticed.
        for (const char* file :
             {"generator/Draw.cpp", "generator/Draw.h", "generator/Shapes.cpp", "generator/Shapes.h",
              "generator/pictures/Kit.cpp", "generator/pictures/Kit.h", "generator/Generator.cpp"}) {
            common.add(readText(source / file));
        }
        std::map<std::string, std::string> recipeTexts;
        keys.resize(registry.pictures().size());
        for (std::size_t i = 0; i < registry.pictures().size(); ++i) {
            const Picture& p = registry.pictures()[i];
            auto it = recipeTexts.find(p.recipe);
            if (it == recipeTexts.end()) {
                // A recipe may name several files, separated by commas.
                std::string texts;
                std::istringstream files(p.recipe);
                // Splits at the commas without trimming, so "A.cpp,B.cpp" reads two files, while a
                // space after the comma would count as part of the second name.
                for (std::string file; std::getline(files, file, ',');) {
                    texts += readText(source / "generator/pictures" / file);
                }
                it = recipeTexts.emplace(p.recipe, texts).first;
            }
            Hash h = common;
            // The atlas is not part of the key: moving a picture to another atlas keeps its
            // drawing, and writeAtlas notices the move through its member list.
            h.add(it->second).add(p.folder).add(p.name).add(p.width).add(p.height).add(p.extraKey);
            // The cast picks the integer overload of add; a plain bool would convert equally well
            // to double and be ambiguous.
            h.add(std::uint64_t(p.trim == Trim::Yes));
            keys[i] = h.hexValue();
        }
    }

    // Returns indexes so that keys can be looked up with them. The --only text matches anywhere in
    // the name and is case sensitive.
    std::vector<std::size_t> selected() const {
        std::vector<std::size_t> chosen;
        for (std::size_t i = 0; i < registry.pictures().size(); ++i) {
            if (options.only.empty() || registry.pictures()[i].name.find(options.only) != std::string::npos) {
                chosen.push_back(i);
            }
        }
        return chosen;
    }

    void renderMissing(const std::vector<std::size_t>& chosen) {
        fs::create_directories(fs::path(options.cache) / "pictures");
        std::vector<std::size_t> missing;
        std::map<std::string, bool> seen;
        for (std::size_t i : chosen) {
            // Entries that differ in nothing but their atlas have the same key. Drawing one of
            // them is enough, and it keeps two workers from writing the same .tmp file at once.
            if (!fs::exists(cached(i)) && !seen[keys[i]]) {
                seen[keys[i]] = true;
                missing.push_back(i);
            }
        }
        std::printf("art: %zu pictures, %zu to draw\n", chosen.size(), missing.size());
        parallelFor(missing.size(), options.jobs, [&](std::size_t k) {
            const Picture& p = registry.pictures()[missing[k]];
            if (!render(p, cached(missing[k]))) {
                fail("cannot write the picture " + p.name);
            }
        });
    }

    // Flattens an id into one file name: "image/lessonMap" becomes "image.lessonMap.key", so no
    // subfolders are needed. The cast to unsigned char is there because isalnum is undefined for
    // negative values.
    fs::path outputKeyFile(const std::string& id) const {
        std::string safe;
        for (char c : id) {
            safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '.';
        }
        return fs::path(options.cache) / "outputs" / (safe + ".key");
    }

    // The stored key shows that the content is unchanged, and the existence check catches outputs
    // deleted since. An empty file list passes that check, so writeAtlas tests for it first.
    bool upToDate(const std::string& id, const std::string& key, const std::vector<fs::path>& files) const {
        if (readText(outputKeyFile(id)) != key) {
            return false;
        }
        return std::all_of(files.begin(), files.end(), [](const fs::path& f) { return fs::exists(f); });
    }

    // Packs one atlas, or leaves it alone when its members and pages are as the last run left
    // them. The hash takes the members in registry order, so a picture added, removed, renamed,
    // redrawn or reordered leads to a rebuild.
    void writeAtlas(const std::string& folder, const std::string& atlas,
                    const std::vector<std::size_t>& members) {
        std::string id = folder + "/" + atlas;
        Hash h;
        h.add(ATLAS_LAYOUT_VERSION);
        for (std::size_t i : members) {
            h.add(registry.pictures()[i].name).add(keys[i]);
        }
        fs::path dir = fs::path(options.out) / folder;
        // How many pages an atlas needs is known only after packing, so the last run's page file
        // names are kept, one per line, in a key file of their own.
        std::string pageList = readText(outputKeyFile(id + ".pages"));
        std::vector<fs::path> files;
        std::istringstream pages(pageList);
        for (std::string line; std::getline(pages, line);) {
            files.push_back(dir / line);
        }
        if (!files.empty() && upToDate(id, h.hexValue(), files)) {
            return;
        }

        std::vector<SurfacePtr> surfaces;
        // These entries hold raw pointers owned by surfaces, so surfaces has to stay alive until
        // writeAtlasPages returns.
        std::vector<AtlasMember> entries;
        for (std::size_t i : members) {
            const Picture& p = registry.pictures()[i];
            surfaces.push_back(loadPng(cached(i)));
            if (!surfaces.back()) {
                fail("cannot read the cached picture of " + p.name);
                return;
            }
            cairo_surface_t* s = surfaces.back().get();
            entries.push_back({p.name, s, p.trim == Trim::Yes ? trimBox(s) : wholeBox(s)});
        }
        std::optional<std::string> written =
            writeAtlasPages(dir, atlas, entries, files, {MAX_PAGE, PADDING, PIXELS_PER_UNIT},
                            [&](const std::string& e) { fail(e); });
        // Returning before the key is written makes the next run try this atlas again.
        if (!written) {
            return;
        }
        // The page list goes first and the key last. If the run stops between the two, the old key
        // no longer matches and the atlas is rebuilt; the other order could pair a new key with an
        // old page list.
        writeText(outputKeyFile(id + ".pages"), *written);
        writeText(outputKeyFile(id), h.hexValue());
    }

    // Copies one cached picture to its place and records its key last, so a failed copy is tried
    // again. The error_code form of copy_file turns a failure into a message instead of an
    // exception inside a worker.
    void writeLoose(std::size_t i) {
        const Picture& p = registry.pictures()[i];
        fs::path target = p.folder == "embedded" ? fs::path(options.embedded) / (p.name + ".png")
                                                 : fs::path(options.out) / p.folder / (p.name + ".png");
        std::string id = p.folder + "/" + p.name;
        if (upToDate(id, keys[i], {target})) {
            return;
        }
        fs::create_directories(target.parent_path());
        std::error_code error;
        fs::copy_file(cached(i), target, fs::copy_options::overwrite_existing, error);
        if (error) {
            fail("cannot copy " + p.name + ": " + error.message());
            return;
        }
        writeText(outputKeyFile(id), keys[i]);
    }

    void writePackage() {
        // Folder and atlas together name one atlas, so the same atlas name in two folders gives
        // two atlases. Members are appended in registry order, which keeps the key in writeAtlas
        // stable.
        std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> atlases;
        std::vector<std::size_t> loose;
        for (std::size_t i = 0; i < registry.pictures().size(); ++i) {
            const Picture& p = registry.pictures()[i];
            if (p.atlas.empty()) {
                loose.push_back(i);
            } else {
                atlases[{p.folder, p.atlas}].push_back(i);
            }
        }
        std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::size_t>>> jobs(
            atlases.begin(), atlases.end());
        parallelFor(jobs.size(), options.jobs, [&](std::size_t k) {
            writeAtlas(jobs[k].first.first, jobs[k].first.second, jobs[k].second);
        });
        parallelFor(loose.size(), options.jobs, [&](std::size_t k) { writeLoose(loose[k]); });
    }

    void writePreviews();

    // Drops cached pictures that no current picture uses, so the cache does not grow forever.
    void pruneCache() const {
        // The keys cover the whole registry, not just the pictures chosen by --only. Anything else
        // in the folder is removed, including .tmp files left behind.
        std::set<std::string> live;
        for (const std::string& key : keys) {
            live.insert(key + ".png");
        }
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(fs::path(options.cache) / "pictures", error)) {
            if (!live.count(entry.path().filename().string())) {
                fs::remove(entry.path(), error);
            }
        }
    }

    // Groups the chosen pictures, cuts each group into sheets of at most 48 cells and draws the
    // sheets in parallel from the cached PNGs.
    void writeContactSheets(const std::vector<std::size_t>& chosen) {
        constexpr int COLUMNS = 8, ROWS = 6, CELL = 230, LABEL = 44, MARGIN = 12;
        std::map<std::string, std::vector<std::size_t>> groups;
        for (std::size_t i : chosen) {
            const Picture& p = registry.pictures()[i];
            // Chapter folders are reviewed a lesson at a time.
            bool chapter = p.folder.rfind("conversation/", 0) == 0;
            // Position 13 is the first character after "conversation/", so
            // "conversation/Lesson1/Chapter1" is cut at the next slash to "conversation/Lesson1".
            // Without a further slash the whole folder name is kept.
            std::string group =
                chapter ? p.folder.substr(0, p.folder.find('/', 13)) : p.folder + "_" + p.atlas;
            for (char& c : group) {
                if (c == '/') {
                    c = '_';
                }
            }
            groups[group].push_back(i);
        }
        fs::create_directories(options.contactSheet);
        std::vector<std::pair<std::string, std::vector<std::size_t>>> sheets;
        for (auto& [group, members] : groups) {
            for (std::size_t start = 0, n = 0; start < members.size(); start += COLUMNS * ROWS, ++n) {
                auto end = std::min(members.size(), start + COLUMNS * ROWS);
                sheets.push_back({group + "_" + std::to_string(n),
                                  std::vector<std::size_t>(members.begin() + start, members.begin() + end)});
            }
        }
        parallelFor(sheets.size(), options.jobs, [&](std::size_t s) {
            const auto& members = sheets[s].second;
            // Rounds up so that a part row gets its space: 4 pictures need (4 + 7) / 8 = 1 row and
            // 9 need 2.
            int rows = static_cast<int>((members.size() + COLUMNS - 1) / COLUMNS);
            SurfacePtr sheet =
                makeSurface(COLUMNS * CELL + 2 * MARGIN, rows * (CELL + LABEL) + 2 * MARGIN + 40);
            cairo_t* cr = cairo_create(sheet.get());
            cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
            cairo_paint(cr);
            TextStyle heading{22, hex(palette::DARK), {}, 0, true, Align::Left};
            text(cr, sheets[s].first, MARGIN, MARGIN + 16, heading);
            for (std::size_t k = 0; k < members.size(); ++k) {
                const Picture& p = registry.pictures()[members[k]];
                double x = MARGIN + static_cast<double>(k % COLUMNS) * CELL;
                // The division is done in integers before the cast, so k = 10 lands in column 2 of
                // row 1, at x = 472 and y = 326.
                double y = MARGIN + 40 + static_cast<double>(k / COLUMNS) * (CELL + LABEL);
                // A checkerboard shows transparency and white pieces alike.
                for (int cy = 0; cy < (CELL - 10) / 10; ++cy) {
                    for (int cx = 0; cx < (CELL - 10) / 10; ++cx) {
                        bool dark = (cx + cy) % 2 == 0;
                        cairo_set_source_rgb(cr, dark ? 0.78 : 0.86, dark ? 0.78 : 0.86, dark ? 0.8 : 0.88);
                        cairo_rectangle(cr, x + cx * 10, y + cy * 10, 10, 10);
                        cairo_fill(cr);
                    }
                }
                SurfacePtr picture = loadPng(cached(members[k]));
                if (picture) {
                    double pw = cairo_image_surface_get_width(picture.get());
                    double ph = cairo_image_surface_get_height(picture.get());
                    double box = CELL - 10;
                    // The 1.0 keeps small pictures at their real size. One of 440x100 pixels gets
                    // scale 0.5, becomes 220x50 and is centred 85 pixels down.
                    double scale = std::min({1.0, box / pw, box / ph});
                    cairo_save(cr);
                    cairo_translate(cr, x + (box - pw * scale) / 2, y + (box - ph * scale) / 2);
                    cairo_scale(cr, scale, scale);
                    cairo_set_source_surface(cr, picture.get(), 0, 0);
                    cairo_paint(cr);
                    cairo_restore(cr);
                }
                TextStyle label{13, hex(palette::DARK), {}, 0, false, Align::Left};
                std::string caption = p.name;
                if (p.folder.rfind("conversation/", 0) == 0) {
                    caption += "  (" + p.folder.substr(p.folder.rfind('/') + 1) + ")";
                }
                text(cr, caption, x, y + CELL + 2, label);
                char size[64];
                std::snprintf(size, sizeof size, "%gx%g", p.width, p.height);
                label.color = hex(palette::MUTED_DARK);
                label.size = 11;
                text(cr, size, x, y + CELL + 20, label);
            }
            cairo_destroy(cr);
            fs::path target = fs::path(options.contactSheet) / (sheets[s].first + ".png");
            if (cairo_surface_write_to_png(sheet.get(), target.c_str()) != CAIRO_STATUS_SUCCESS) {
                fail("cannot write " + target.string());
            }
        });
        writePreviews();
        std::printf("art: %zu contact sheets in %s\n", sheets.size(), options.contactSheet.c_str());
    }
};

// Previews: a few screens composed from the pictures the way the app places them, so that
// sizes and joins can be judged, not just the pictures one by one.
struct Preview {
    Generator& g;
    cairo_t* cr;

    // Draws a picture with its top-left at (x, y) in stage units, scaled by the screen's scale.
    void place(const std::string& folder, const std::string& name, double x, double y, double scale = 1,
               double rotation = 0, double pivotX = 0, double pivotY = 0) {
        // Looks through the registry in order and draws the first match. A picture that is not
        // registered or has no readable cached file is left out, so the preview still comes out,
        // with a gap.
        for (std::size_t i = 0; i < g.registry.pictures().size(); ++i) {
            const Picture& p = g.registry.pictures()[i];
            if (p.folder != folder || p.name != name) {
                continue;
            }
            SurfacePtr s = loadPng(g.cached(i));
            if (!s) {
                return;
            }
            cairo_save(cr);
            // Moves the pivot to the origin, turns, and moves back, so the point (x + pivotX, y +
            // pivotY) stays where it is. The pivot is in stage units, since the scale is applied
            // after it.
            cairo_translate(cr, x + pivotX, y + pivotY);
            cairo_rotate(cr, rotation);
            cairo_translate(cr, -pivotX, -pivotY);
            // The PNG has two pixels per unit, so at scale 1 it is drawn at half its pixel size
            // and one unit covers one preview pixel.
            cairo_scale(cr, scale / PIXELS_PER_UNIT, scale / PIXELS_PER_UNIT);
            cairo_set_source_surface(cr, s.get(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
    }
    // Gives the unscaled height in logical units, so callers multiply by the scale they draw with.
    // An unknown picture counts as 0.
    double height(const std::string& folder, const std::string& name) {
        for (const Picture& p : g.registry.pictures()) {
            if (p.folder == folder && p.name == name) {
                return p.height;
            }
        }
        return 0;
    }
};

void Generator::writePreviews() {
    auto write = [&](const std::string& file, int w, int h, const std::function<void(Preview&)>& draw) {
        SurfacePtr surface = makeSurface(w, h);
        cairo_t* cr = cairo_create(surface.get());
        Preview preview{*this, cr};
        draw(preview);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface.get(), (fs::path(options.contactSheet) / file).c_str());
    };
    write("preview_lessonMap.png", 640, 954, [](Preview& p) {
        p.place("image", "lessonMap", 0, 0);
        const double anchors[5][2] = {{152, 109}, {502, 280}, {148, 456}, {502, 605}, {260, 826}};
        const double degrees[4] = {30, 150, 25, 140};
        // Raising y by 8 and turning about (0, 8) puts the pivot exactly on the anchor: 109 - 8 +
        // 8 = 109 for the first line. The lines are drawn before the buttons so that the buttons
        // lie on top.
        for (int i = 0; i < 4; ++i) {
            p.place("atlas", "chapterLine", anchors[i][0], anchors[i][1] - 8, 1, degrees[i] * M_PI / 180, 0,
                    8);
        }
        for (int i = 0; i < 5; ++i) {
            p.place("atlas", "btn_lesson" + std::to_string(i) + "_open", anchors[i][0] - 92,
                    anchors[i][1] - 109);
            p.place("atlas", "chapterNameBar", anchors[i][0] - 100, anchors[i][1] + 80);
        }
    });
    constexpr int STAGE_H = 1136;
    for (int theme = 0; theme < 5; ++theme) {
        std::string t = std::to_string(theme);
        write("preview_landscape_" + t + ".png", 640, STAGE_H, [t](Preview& p) {
            p.place("embedded", "BACKGROUND", 0, 0, 2);
            p.place("image", "bg_cloud", 0, STAGE_H - 330);
            // Later pictures cover earlier ones, so the order of the list matters. The height is
            // doubled to match scale 2, which sets the bottom edge on the stage floor: a height of
            // 200 starts at 1136 - 400 = 736.
            for (const char* layer : {"/bg_3", "/bg_2", "/bg_1"}) {
                double h = p.height("image", t + layer) * 2;
                p.place("image", t + layer, 0, STAGE_H - h, 2);
            }
        });
    }
    write("preview_community.png", 640, STAGE_H, [](Preview& p) {
        p.place("embedded", "BACKGROUND", 0, 0, 2);
        p.place("image", "bg_cloud", 0, STAGE_H - 330 - 280);
        for (const char* layer : {"0/bg_3", "0/bg_2", "0/bg_1"}) {
            double h = p.height("image", layer) * 2.3;
            // At 2.3 a layer 320 units wide becomes 736 and starts at -48, so it sticks out
            // equally on both sides of the 640 stage. Vertically, 40% of it lies above 1136 - 280
            // = 856.
            p.place("image", layer, 320 - 320 * 2.3 / 2, STAGE_H - h - 280 + h * 0.6, 2.3);
        }
        const char* names[] = {"c_AvaDuVemay", "c_Chloe", "c_Daniel", "c_Michael"};
        const char* flags[] = {"flag_Afghanistan", "flag_Albania", "flag_Algeria", "flag_Andorra"};
        const double xs[] = {90, 215, 362, 530}, above[] = {345, 195, 325, 200};
        for (int i = 0; i < 4; ++i) {
            double footY = STAGE_H - above[i];
            p.place("atlas", "characterShadow", xs[i] - 70, footY - 17);
            p.place("atlas", names[i], xs[i] - 70, footY - 266);
            p.place("atlas", "community_nameBar", xs[i] - 85, footY + 10);
            // The 29.0 keeps the division in floating point; 29 / 42 in integers would be 0.
            p.place("flags", flags[i], xs[i] - 80, footY + 18, 29.0 / 42);
        }
    });
    write("preview_mainMenu.png", 640, STAGE_H, [](Preview& p) {
        p.place("embedded", "BACKGROUND", 0, 0, 2);
        p.place("image", "bg_cloud", 0, STAGE_H - 330);
        for (const char* layer : {"2/bg_3", "2/bg_2", "2/bg_1"}) {
            double h = p.height("image", layer) * 2;
            p.place("image", layer, 0, STAGE_H - h + 280, 2);
        }
        const char* buttons[] = {"btn_study", "btn_game", "btn_community", "btn_aboutOrvel"};
        for (int i = 0; i < 4; ++i) {
            double cx = i % 2 ? 470 : 170, cy = STAGE_H * (i < 2 ? 0.27 : 0.48);
            p.place("atlas", buttons[i], cx - 145, cy - p.height("atlas", buttons[i]) / 2);
        }
        p.place("atlas", "btn_setting", 566, 16);
        p.place("atlas", "profile_button", 16, 16);
    });
    write("preview_game.png", 640, STAGE_H, [](Preview& p) {
        setColor(p.cr, hex(0x2B3440));
        cairo_paint(p.cr);
        // The car and the figures are placed from this one value, 1136 - 560 - 120 = 456, so they
        // move together.
        double carTop = STAGE_H - 560 - 120;
        p.place("games", "bg_underground", 0, carTop + 70);
        p.place("games", "gm_carInside", 0, carTop);
        p.place("games", "npc_w", 40, carTop + 230);
        p.place("games", "npc_m", 470, carTop + 230);
        p.place("games", "gm_quizBar", 0, 40);
        p.place("games", "subwayLine", 130, 60);
        p.place("games", "subway", 120, 44);
        p.place("atlas", "thinkBubbleBig", 180, 210);
        p.place("games", "gm_btn_right", 100, STAGE_H - 200);
        p.place("games", "gm_btn_wrong", 370, STAGE_H - 200);
        p.place("games", "gm_number3", 220, 420);
    });
    write("preview_chapterList.png", 640, STAGE_H, [](Preview& p) {
        p.place("embedded", "BACKGROUND", 0, 0, 2);
        for (const char* layer : {"1/bg_3", "1/bg_2", "1/bg_1"}) {
            double h = p.height("image", layer) * 2;
            p.place("image", layer, 0, STAGE_H - h, 2);
        }
        p.place("atlas", "titleBar", 0, 0);
        p.place("atlas", "btn_back", 10, 18);
        for (int i = 0; i < 7; ++i) {
            p.place("atlas", "bgList", 20, 120 + i * 100);
            p.place("atlas", "lc_scoreBar", 470, 142 + i * 100);
        }
        p.place("atlas", "lc1_ground", 0, STAGE_H - 240, 2);
        p.place("atlas", "lc1_character0", 180, STAGE_H - 260, 2);
        p.place("atlas", "lc1_character1", 360, STAGE_H - 260, 2);
        p.place("atlas", "lc_cloud", 380, STAGE_H - 330);
    });
    for (int lesson = 1; lesson <= 5; ++lesson) {
        // The conversation page: the chapter scene above, the balloon list below, two figures.
        std::string folder = "conversation/Lesson" + std::to_string(lesson) + "/Chapter1";
        write("preview_conversation_" + std::to_string(lesson) + ".png", 640, STAGE_H, [folder](Preview& p) {
            p.place(folder, "lesson_01_01", 0, 0);
            p.place("image", "bg", 0, 625);
            p.place("atlas", "waveLine", 0, 610);
            // The point (70, 266) of the figure is its foot point, as in the community preview.
            // Multiplying it by the scale 0.83 * 1.6 = 1.328 keeps that point at (153, 525).
            p.place("atlas", "c_Daniel", 153 - 70 * 0.83 * 1.6, 525 - 266 * 0.83 * 1.6, 0.83 * 1.6);
            p.place("atlas", "c_Chloe", 495 - 70 * 0.83 * 1.6, 530 - 266 * 0.83 * 1.6, 0.83 * 1.6);
            p.place("atlas", "speechBubble0_n", 20, 680);
            p.place("atlas", "speechBubble1_n", 120, 790);
            p.place("atlas", "blockGradation", 0, STAGE_H - 90);
            p.place("atlas", "btn_play_n", 278, STAGE_H - 88);
            p.place("atlas", "topBarBg", 0, 0);
            p.place("atlas", "topBar", 0, 0);
            p.place("atlas", "btn_back", 10, 10);
        });
    }
    const unsigned skies[10] = {0x73ACFF, 0x64A5FF, 0x64A5FF, 0x64A5FF, 0x73DDFF,
                                0x73DDFF, 0x73ACFF, 0x73CAFF, 0x6BB1FF, 0x73CAFF};
    for (int stage = 1; stage <= 10; ++stage) {
        std::string s = "bg_" + std::to_string(stage) + "/";
        unsigned sky = skies[stage - 1];
        write("preview_stage_" + std::to_string(stage) + ".png", 640, STAGE_H, [s, sky](Preview& p) {
            setColor(p.cr, hex(sky));
            cairo_paint(p.cr);
            // Centres a strip 480 units high: (1136 - 480) / 2 = 328. The pieces follow at steps
            // of 280, at 328, 608 and 888.
            double top = (STAGE_H - 480) / 2.0;
            p.place("atlas", s + "area_stage0", 0, top, 2);
            p.place("atlas", s + "gm_bg0", 0, top + 280, 2);
            p.place("atlas", s + "gm_bg1", 0, top + 560, 2);
        });
    }
}

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        if (key == "--out") {
            o.out = value;
        } else if (key == "--embedded") {
            o.embedded = value;
        } else if (key == "--cache") {
            o.cache = value;
        } else if (key == "--source") {
            o.source = value;
        } else if (key == "--flags") {
            o.flags = value;
        } else if (key == "--pictures") {
            o.pictures = value;
        } else if (key == "--contact-sheet") {
            o.contactSheet = value;
        } else if (key == "--only") {
            o.only = value;
        } else if (key == "--jobs") {
            o.jobs = static_cast<unsigned>(std::stoul(value));
        } else {
            std::fprintf(stderr, "art: unknown option %s\n", key.c_str());
            return false;
        }
    }
    if (o.source.empty() || o.cache.empty() ||
        (o.contactSheet.empty() && (o.out.empty() || o.embedded.empty()))) {
        std::fprintf(stderr,
                     "usage: ov_artgen --source ART_DIR --cache DIR --flags SVG_DIR [--pictures LIST]\n"
                     "                 (--out PACKAGE_DIR --embedded DIR | --contact-sheet DIR)\n"
                     "                 [--only NAME_PART] [--jobs N]\n");
        return false;
    }
    if (o.jobs == 0) {
        // The hardware_concurrency call may return 0 when the number is unknown, so at least one
        // job is set.
        o.jobs = std::max(1u, std::thread::hardware_concurrency());
    }
    return true;
}

} // namespace
} // namespace art

// Returns 2 for bad options, 1 when something failed and 0 otherwise.
int main(int argc, char** argv) {
    art::Generator generator;
    if (!art::parseOptions(argc, argv, generator.options)) {
        return 2;
    }
    // Sets up fontconfig on the main thread before the drawing workers start.
    FcInit();
    art::Registry& r = generator.registry;
    art::addInterfacePictures(r);
    art::addStudyPictures(r);
    art::addScenePictures(r);
    art::addGamePictures(r);
    art::addProfilePictures(r);
    art::addAvatarMenuPictures(r);
    art::addExtraPictures(r);
    art::addFlagPictures(r, generator.options.flags, generator.options.source + "/flags/nation-flags.tsv");
    art::addChapterPictures(r, generator.options.pictures);
    for (const std::string& error : r.errors()) {
        generator.fail(error);
    }
    generator.computeKeys();
    auto chosen = generator.selected();
    generator.renderMissing(chosen);
    // Sheets are written even after errors, so what did get drawn can be looked at; the package is
    // started only when nothing has failed so far.
    if (!generator.options.contactSheet.empty()) {
        generator.writeContactSheets(chosen);
    } else if (generator.errors.empty()) {
        generator.writePackage();
    }
    // Cached files are dropped only after a run without errors, since a registry left incomplete
    // by an error could make files still in use look unused.
    if (generator.errors.empty() && generator.options.only.empty()) {
        generator.pruneCache();
    }
    for (const auto& e : generator.errors) {
        std::fprintf(stderr, "art: %s\n", e.c_str());
    }
    return generator.errors.empty() ? 0 : 1;
}
