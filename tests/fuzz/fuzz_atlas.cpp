// The atlas descriptor reader on arbitrary text: it refuses, or every region it gives lies on the
// page with a positive size and a frame that holds it.
#include "engine/assets/Atlas.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::looksLikeAtlasDescriptor(text);
    const auto atlas = engine::parseAtlasDescriptor(text, "fuzz.json");
    if (!atlas) {
        if (atlas.error().message.empty())
            std::abort();
        return 0;
    }
    if (atlas->page.empty() || atlas->width <= 0 || atlas->height <= 0 || !(atlas->scale > 0.0f))
        std::abort();
    for (const auto& region : atlas->regions) {
        const engine::Rect& source = region.source;
        const float across = region.rotated ? source.height : source.width;
        const float down = region.rotated ? source.width : source.height;
        if (!(source.width > 0 && source.height > 0 && source.x >= 0 && source.y >= 0 &&
              source.x + across <= static_cast<float>(atlas->width) &&
              source.y + down <= static_cast<float>(atlas->height)))
            std::abort();
        if (region.frame.x > 0 || region.frame.y > 0)
            std::abort();
    }
    return 0;
}
