// AtlasPages: the pieces both picture generators share: cairo surfaces, the text files of the
// cache, and trimming, packing and writing pictures as atlas pages (and the worker pool).
#pragma once

#include "art/generator/Packer.h"
#include "art/generator/ParallelFor.h"

#include <cairo.h>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace art {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

SurfacePtr makeSurface(int w, int h);
// Null when the file is missing or not a PNG.
SurfacePtr loadPng(const std::filesystem::path& path);

// Empty when the file is missing.
std::string readText(const std::filesystem::path& path);
bool writeText(const std::filesystem::path& path, const std::string& text);
// Writes only when the text changed, so unchanged outputs keep their time stamps.
bool writeIfChanged(const std::filesystem::path& path, const std::string& text);

struct Trimmed {
    int x = 0, y = 0, w = 0, h = 0; // the kept box inside the full picture
    int fullW = 0, fullH = 0;
};

// The box around the picture's visible pixels (1 x 1 when none is visible).
Trimmed trimBox(cairo_surface_t* surface);
Trimmed wholeBox(cairo_surface_t* surface);

struct AtlasMember {
    std::string name;
    cairo_surface_t* surface = nullptr;
    Trimmed box;
};

enum class PageFill {
    Tightest, // the fewest, tightest pages
    InOrder,  // each page a run of consecutive members (see packInOrder)
};

struct AtlasLayout {
    int maxPage = 2048;
    int padding = 2;
    int pixelsPerUnit = 2;
    PageFill fill = PageFill::Tightest;
};

// Packs the members into pages `atlas`_N.png with their ov-atlas-1 descriptors in `dir`, removing
// the atlas's `stale` files once the packing has succeeded (so a shrinking atlas leaves no old
// descriptor behind, and a failed one keeps its last pages). Returns the names of the files
// written, one a line, or none after reporting the failure to `fail`.
std::optional<std::string> writeAtlasPages(const std::filesystem::path& dir, const std::string& atlas,
                                           const std::vector<AtlasMember>& members,
                                           const std::vector<std::filesystem::path>& stale,
                                           const AtlasLayout& layout,
                                           const std::function<void(const std::string&)>& fail);

} // namespace art
