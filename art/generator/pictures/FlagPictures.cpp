// Flags: the flag-icons SVGs rendered 3:2 as "flag_" + the nation's English name.
#include "art/generator/Hash.h"
#include "art/generator/pictures/Kit.h"

#include <fstream>
#include <librsvg/rsvg.h>
#include <memory>
#include <sstream>

namespace art {

namespace {

const char* RECIPE = "FlagPictures.cpp";
constexpr double FLAG_W = 42, FLAG_H = 28;

void drawFlag(cairo_t* cr, const std::string& svg) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        g_clear_error(&error);
        return;
    }
    // Rounded corners and a hairline edge keep white flags visible on white cards.
    double radius = 3;
    cairo_save(cr);
    cairo_new_path(cr);
    roundRect(cr, 0.5, 0.5, FLAG_W - 1, FLAG_H - 1, radius);
    cairo_clip(cr);
    // The 4:3 artwork fills the 3:2 frame across its width; the centred crop loses only a thin
    // band at top and bottom, where flags carry no emblem.
    double drawnH = FLAG_W * 3.0 / 4.0;
    RsvgRectangle viewport{0, (FLAG_H - drawnH) / 2, FLAG_W, drawnH};
    rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_clear_error(&error);
    cairo_restore(cr);
    stroke(
        cr, [&](cairo_t* p) { roundRect(p, 0.5, 0.5, FLAG_W - 1, FLAG_H - 1, radius); }, hex(0x000000, 0.16),
        1);
    g_object_unref(handle);
}

} // namespace

void addFlagPictures(Registry& r, const std::string& flagDir, const std::string& tablePath) {
    std::ifstream table(tablePath);
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string code, eng, iso;
        std::getline(fields, code, '\t');
        std::getline(fields, eng, '\t');
        std::getline(fields, iso, '\t');
        std::ifstream in(flagDir + "/" + iso + ".svg", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto svg = std::make_shared<std::string>(bytes.str());
        if (svg->empty()) {
            // A package without a nation's flag shows an empty picker row; the SVGs come from
            // scripts/setup (npm), so say where to get them rather than pack a short atlas.
            r.fail("no flag picture for " + eng + " (" + flagDir + "/" + iso + ".svg): run scripts/setup");
            continue;
        }
        Picture& p = addPicture(
            r, RECIPE, "flag_" + eng, FLAG_W, FLAG_H, FLAG_ATLAS_FOLDER, "atlas_flags",
            [svg](cairo_t* cr) { drawFlag(cr, *svg); }, Trim::No);
        p.extraKey = Hash().add(*svg).value();
    }
}

} // namespace art
