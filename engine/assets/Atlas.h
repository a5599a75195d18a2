// Atlas: one page texture and its named regions, read from the descriptor of docs/atlas-format.md.
#pragma once

#include "engine/core/Result.h"
#include "engine/display/Texture.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A parsed descriptor, before its page is on the GPU (helper threads make these).
struct AtlasDescriptor {
    struct Region {
        std::string name;
        Rect source;         // pixels on the page, as shown
        Rect frame;          // untrimmed picture: offset (zero or negative) and size, pixels
        bool opaque = false; // every pixel of the picture fully opaque, as the packer found it
        bool rotated = false;
    };
    std::string page; // file name of the page picture, relative to the descriptor
    int width = 0;
    int height = 0;
    float scale = 2.0f;
    std::vector<Region> regions;
};

inline constexpr const char* ATLAS_FORMAT = "ov-atlas-1";

// `name` names the descriptor in messages. Regions outside the page are errors too.
[[nodiscard]] Result<AtlasDescriptor> parseAtlasDescriptor(std::string_view json, const std::string& name);
// Whether a JSON text is an atlas descriptor (it declares the atlas format).
[[nodiscard]] bool looksLikeAtlasDescriptor(std::string_view json);

class Atlas {
public:
    Atlas(std::string name, TexturePtr page, const AtlasDescriptor& descriptor);

    [[nodiscard]] const std::string& name() const { return _name; }
    [[nodiscard]] const TexturePtr& page() const { return _page; }
    [[nodiscard]] std::optional<TextureRegion> region(std::string_view name) const;
    // Region names in name order; with a prefix only those that begin with it ("btn_deco/").
    [[nodiscard]] std::vector<std::string> regionNames(std::string_view prefix = {}) const;

private:
    std::string _name;
    TexturePtr _page;
    std::map<std::string, TextureRegion, std::less<>> _regions;
};

} // namespace engine
