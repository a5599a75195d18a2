/*
 * Feeds atlas descriptor JSON straight to the parser and checks both outcomes. A helper wraps
 * region text in a page that is valid by itself, so a test spells out just the regions it cares
 * about. One test reads the parsed fields back; the other walks a table of broken descriptors and
 * looks in the error message for the file name and the reason.
 */
#include "engine/assets/Atlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Both arguments go in as raw JSON: `extra` lands right after the scale and has to bring its own
// leading comma, and several regions need commas between them.
std::string descriptor(const std::string& regions, const std::string& extra = "") {
    return R"({"format": "ov-atlas-1", "page": "p.png", "width": 64, "height": 32, "scale": 2)" + extra +
           R"(, "regions": [)" + regions + "]}";
}

TEST(AtlasDescriptor, ReadsRegionsWithRotationTrimAndOpacity) {
    auto atlas = parseAtlasDescriptor(
        descriptor(R"({"name": "a/b", "x": 0, "y": 0, "w": 10, "h": 30, "rotated": true, "opaque": true},
                      {"name": "t", "x": 40, "y": 0, "w": 8, "h": 8, "frameX": -1, "frameY": -2, "frameW": 10, "frameH": 12})"),
        "atlas.json");
    ASSERT_TRUE(atlas) << atlas.error().message;
    ASSERT_EQ(atlas->regions.size(), 2u);
    EXPECT_EQ(atlas->regions[0].name, "a/b");
    EXPECT_TRUE(atlas->regions[0].rotated); // 30 across and 10 down on the page: it fits
    // A trimmed region keeps its frame as written, negative offsets included. One without frame
    // fields gets its upright size at 0, 0: 10 by 30, not the 30 by 10 it takes on the page.
    EXPECT_EQ(atlas->regions[1].frame, (Rect{-1, -2, 10, 12}));
    EXPECT_EQ(atlas->regions[0].frame, (Rect{0, 0, 10, 30}));
    EXPECT_TRUE(atlas->regions[0].opaque);
    EXPECT_FALSE(atlas->regions[1].opaque) << "unknown unless the packer says so";
}

TEST(AtlasDescriptor, RefusesMalformedDescriptorsWithTheFileName) {
    struct Case {
        const char* name;
        std::string json;
        // A part of the message, so the rest of the wording may change.
        const char* says;
    };
    // The region at x 60, 8 wide, ends at 68 on a page of 64. The 40 by 4 one would fit upright,
    // but turned it needs 40 down and the page has 32. In the small frame the picture starts 2 in
    // and is 4 wide, so it ends at 6 where the frame has 5.
    const Case cases[] = {
        {"not json", "{\"format\": ", "not a JSON object"},
        {"array", "[1, 2]", "not a JSON object"},
        {"other format", R"({"format": "other"})", "format"},
        {"format of wrong type", R"({"format": 5})", "format"},
        {"no page", R"({"format": "ov-atlas-1", "width": 4, "height": 4, "regions": []})", "'page'"},
        {"no size", R"({"format": "ov-atlas-1", "page": "p.png", "regions": []})", "positive"},
        // Beyond int's range: wraps to a negative side on x86, saturates to a huge one on ARM.
        {"size beyond int",
         R"({"format": "ov-atlas-1", "page": "p.png", "width": 1e30, "height": 4, "regions": []})",
         "positive"},
        {"no regions", R"({"format": "ov-atlas-1", "page": "p.png", "width": 4, "height": 4})", "'regions'"},
        {"region lacks h", descriptor(R"({"name": "r", "x": 0, "y": 0, "w": 4})"), "lacks 'h'"},
        {"text coordinate", descriptor(R"({"name": "r", "x": "0", "y": 0, "w": 4, "h": 4})"), "lacks 'x'"},
        {"rotated as text", descriptor(R"({"name": "r", "x": 0, "y": 0, "w": 4, "h": 4, "rotated": "yes"})"),
         "wrong type"},
        {"outside", descriptor(R"({"name": "r", "x": 60, "y": 0, "w": 8, "h": 4})"), "outside the page"},
        {"rotated outside", descriptor(R"({"name": "r", "x": 0, "y": 0, "w": 40, "h": 4, "rotated": true})"),
         "outside the page"},
        {"partial frame", descriptor(R"({"name": "r", "x": 0, "y": 0, "w": 4, "h": 4, "frameW": 8})"),
         "partial frame"},
        {"frame too small",
         descriptor(
             R"({"name": "r", "x": 0, "y": 0, "w": 4, "h": 4, "frameX": -2, "frameY": 0, "frameW": 5, "frameH": 4})"),
         "does not hold"},
        {"empty region", descriptor(R"({"name": "r", "x": 0, "y": 0, "w": 0, "h": 4})"), "empty size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto atlas = parseAtlasDescriptor(c.json, "atlas/bad.json");
        ASSERT_FALSE(atlas);
        EXPECT_NE(atlas.error().message.find("atlas/bad.json"), std::string::npos) << atlas.error().message;
        EXPECT_NE(atlas.error().message.find(c.says), std::string::npos) << atlas.error().message;
    }
}

} // namespace
} // namespace engine
