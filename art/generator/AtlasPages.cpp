/*
 * Turns pictures into atlas pages: a PNG holding the packed pixels and a JSON descriptor telling
 * where each region lies. Callers measure a picture with trimBox or wholeBox, and writeAtlasPages
 * hands the box sizes to the packer, then blits and describes the members page by page. Members,
 * pack inputs and placements are matched by index alone, so their order must not change between
 * those steps. Pixels are read directly as 32-bit words with alpha in the top byte, which is why
 * cairo is flushed before reading and told after writing.
 */
#include "art/generator/AtlasPages.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace art {
namespace {

// Copies the kept box onto the page (turned clockwise when rotated) and repeats its edge pixels
// one pixel outwards, so filtering at the region border never blends in a neighbour.
void blit(cairo_surface_t* page, cairo_surface_t* source, const Trimmed& t, const Placement& p) {
    cairo_surface_flush(source);
    cairo_surface_flush(page);
    auto* src = cairo_image_surface_get_data(source);
    int srcStride = cairo_image_surface_get_stride(source);
    auto* dst = cairo_image_surface_get_data(page);
    int dstStride = cairo_image_surface_get_stride(page);
    int pageW = cairo_image_surface_get_width(page), pageH = cairo_image_surface_get_height(page);
    // A turned box swaps its sides on the page: a 10 x 4 box covers 4 across and 10 down.
    int across = p.rotated ? t.h : t.w, down = p.rotated ? t.w : t.h;
    auto sourcePixel = [&](int u, int v) {
        // (u, v) in page-region coordinates, clamped one pixel outside the region.
        u = std::clamp(u, 0, across - 1);
        v = std::clamp(v, 0, down - 1);
        // For that turned 10 x 4 box, page pixel (0, 0) reads source (0, 3), the bottom-left
        // corner, and (3, 0) reads source (0, 0).
        int sx = p.rotated ? v : u;
        int sy = p.rotated ? (t.h - 1 - u) : v;
        // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels.
        return reinterpret_cast<const std::uint32_t*>(src + (t.y + sy) * srcStride)[t.x + sx];
    };
    // The border ring is written outside the placement. Two free pixels between regions leave room
    // for both rings; with no gap a later blit would overwrite its neighbour's edge.
    for (int v = -1; v <= down; ++v) {
        int py = p.y + v;
        if (py < 0 || py >= pageH) {
            continue;
        }
        auto* row = reinterpret_cast<std::uint32_t*>(dst + py * dstStride);
        for (int u = -1; u <= across; ++u) {
            int px = p.x + u;
            if (px >= 0 && px < pageW) {
                row[px] = sourcePixel(u, v);
            }
        }
    }
    cairo_surface_mark_dirty(page);
}

// Every kept pixel fully opaque: the renderer may then skip what lies beneath the picture.
bool isOpaque(cairo_surface_t* source, const Trimmed& t) {
    cairo_surface_flush(source);
    const auto* data = cairo_image_surface_get_data(source);
    const int stride = cairo_image_surface_get_stride(source);
    for (int y = t.y; y < t.y + t.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = t.x; x < t.x + t.w; ++x)
            if ((row[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

nlohmann::json regionOf(const AtlasMember& member, const Placement& pl) {
    const Trimmed& t = member.box;
    nlohmann::json region = {{"name", member.name},  {"x", pl.x}, {"y", pl.y}, {"w", t.w}, {"h", t.h},
                             {"rotated", pl.rotated}};
    if (isOpaque(member.surface, t))
        region["opaque"] = true;
    // The frame restores the untrimmed picture: a 60 x 40 box at (12, 5) of a 100 x 80 picture
    // gives frameX -12, frameY -5, frameW 100 and frameH 80. Sizes stay in source orientation even
    // when the region is rotated.
    if (t.w != t.fullW || t.h != t.fullH) {
        region["frameX"] = -t.x;
        region["frameY"] = -t.y;
        region["frameW"] = t.fullW;
        region["frameH"] = t.fullH;
    }
    return region;
}

} // namespace

SurfacePtr makeSurface(int w, int h) {
    return SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)),
                      cairo_surface_destroy);
}

SurfacePtr loadPng(const fs::path& path) {
    SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    // Cairo reports a failed load through an error surface, not a null pointer, so the status has
    // to be checked; s still releases that surface.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) {
        return SurfacePtr(nullptr, cairo_surface_destroy);
    }
    return s;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool writeIfChanged(const fs::path& path, const std::string& text) {
    // The existence test matters for empty text: readText also returns an empty string for a
    // missing file, which would otherwise pass as unchanged and never be created.
    if (fs::exists(path) && readText(path) == text) {
        return true;
    }
    fs::create_directories(path.parent_path());
    // The text goes to a sibling file first, so the rename stays within one directory and a
    // failure returned below leaves the previous file in place.
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The inner scope closes the stream, flushing the text before the rename.
        std::ofstream out(temporary, std::ios::binary);
        out << text;
        if (!out) {
            return false;
        }
    }
    fs::rename(temporary, path);
    return true;
}

// Keeps transparent margins: box and full size agree, so regionOf writes no frame.
Trimmed wholeBox(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    return {0, 0, w, h, w, h};
}

Trimmed trimBox(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Any alpha above zero counts, so the faint outer pixels of a soft shadow stay in the
            // box.
            if ((row[x] >> 24) != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // No visible pixel was met. One pixel is kept so the packer gets a real area, while the full
    // size survives for the frame.
    if (maxX < 0) {
        return {0, 0, 1, 1, w, h};
    }
    // Both bounds are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1, w, h};
}

std::optional<std::string> writeAtlasPages(const fs::path& dir, const std::string& atlas,
                                           const std::vector<AtlasMember>& members,
                                           const std::vector<fs::path>& stale, const AtlasLayout& layout,
                                           const std::function<void(const std::string&)>& fail) {
    std::vector<PackInput> inputs;
    for (const AtlasMember& m : members) {
        inputs.push_back({m.box.w, m.box.h});
    }
    bool ok = true;
    PackResult packed = layout.fill == PageFill::InOrder
                            ? packInOrder(inputs, layout.maxPage, layout.padding, ok)
                            : pack(inputs, layout.maxPage, layout.padding, ok);
    if (!ok) {
        fail("a picture of " + (dir / atlas).string() + " is larger than a page");
        return std::nullopt;
    }
    fs::create_directories(dir);
    for (const fs::path& old : stale) {
        fs::remove(old);
    }
    std::string written;
    for (std::size_t page = 0; page < packed.pages.size(); ++page) {
        std::string base = atlas + "_" + std::to_string(page);
        SurfacePtr surface = makeSurface(packed.pages[page].w, packed.pages[page].h);
        nlohmann::json regions = nlohmann::json::array();
        for (std::size_t k = 0; k < members.size(); ++k) {
            const Placement& pl = packed.placements[k];
            // Members placed on other pages are skipped, which leaves the regions of a page in
            // member order.
            if (static_cast<std::size_t>(pl.page) != page) {
                continue;
            }
            blit(surface.get(), members[k].surface, members[k].box, pl);
            regions.push_back(regionOf(members[k], pl));
        }
        nlohmann::json descriptor = {{"format", "ov-atlas-1"},        {"page", base + ".png"},
                                     {"width", packed.pages[page].w}, {"height", packed.pages[page].h},
                                     {"scale", layout.pixelsPerUnit}, {"regions", regions}};
        // The PNG comes first, and if it fails the descriptor is not written. The PNG is rewritten
        // on each run; the descriptor only when its text differs.
        if (cairo_surface_write_to_png(surface.get(), (dir / (base + ".png")).c_str()) !=
                CAIRO_STATUS_SUCCESS ||
            !writeIfChanged(dir / (base + ".json"), descriptor.dump(1) + "\n")) {
            fail("cannot write the atlas page " + (dir / base).string());
            return std::nullopt;
        }
        written += base + ".png\n" + base + ".json\n";
    }
    return written;
}

} // namespace art
