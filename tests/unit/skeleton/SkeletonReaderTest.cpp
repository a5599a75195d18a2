/*
 * Reads a JSON figure into SkeletonData and checks the result, from bones and slots to texture
 * coordinates and error messages. FigureAtlas supplies the picture regions and the loader, and
 * figureJson the source; a test that wants another outcome changes one of them before reading.
 * Texture coordinates are compared with storedOnPage, which works out the expected place on its
 * own. The failure tests look for the name of the faulty part in the message, so rewording a
 * reader error can break them.
 */
#include "FigureFixture.h"
#include "engine/skeleton/Skeleton.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::skeleton::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// Where a point of a picture (0..1 across and down, as shown) is stored on its page, in page
// coordinates: the atlas stores rotated pictures turned 90 degrees clockwise.
Vec2 storedOnPage(Vec2 p, const AtlasRegion& r) {
    // For a region at (128, 64) of 64 x 32 on a 256 x 256 page, the picture's top-left is stored
    // at ((128 + 32) / 256, 64 / 256) and its bottom-right at (128 / 256, (64 + 64) / 256). Width
    // and height are those of the picture as shown, so the height runs along the page's x axis.
    if (r.rotated)
        return {(r.x + r.height * (1.0f - p.y)) / r.pageWidth, (r.y + r.width * p.x) / r.pageHeight};
    return {(r.x + r.width * p.x) / r.pageWidth, (r.y + r.height * p.y) / r.pageHeight};
}

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

// Skins are searched by slot index, so the name is looked up first. The slot has to exist in the
// data, as the result is used without a check.
const Attachment* defaultAttachment(const SkeletonData& data, std::string_view slot, std::string_view name) {
    return data.defaultSkin()->find(data.findSlot(slot)->index, name);
}

// Clockwise from the top-left, the same order in which uvs() and corners() are indexed below.
const std::array<Vec2, 4> PICTURE_CORNERS = {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}};

TEST(SkeletonReader, ReadsBonesSlotsSkinsAndAnimations) {
    FigureAtlas atlas;
    auto data = atlas.read();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 3u);
    // A bone keeps its parent as an index into the bones, not as a name or pointer.
    EXPECT_EQ(data->findBone("head")->parent, data->findBone("hip")->index);
    ASSERT_EQ(data->slots.size(), 5u);
    EXPECT_EQ(data->slots[3].name, "hair");
    EXPECT_EQ(data->slots[3].color, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // A slot that starts with nothing shown holds an empty attachment name.
    EXPECT_EQ(data->slots[4].attachment, "");
    EXPECT_NE(data->findSkin("cloth_red"), nullptr);
    EXPECT_NE(data->findSkin("cloth_blue"), nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->duration(), 2.0f);
    EXPECT_FLOAT_EQ(data->findAnimation("blink")->duration(), 0.5f); // given, longer than its keys
    EXPECT_FLOAT_EQ(data->findAnimation("jump")->duration(), 0.4f);

    // The cast comes before the kind is known, so the kind is asserted before any field of the
    // derived type is read. The clipping and path attachments below follow the same order.
    const auto* anchor = static_cast<const PointAttachment*>(defaultAttachment(*data, "badge", "anchor"));
    ASSERT_EQ(anchor->kind(), AttachmentKind::Point);
    EXPECT_FLOAT_EQ(anchor->rotation, 45.0f);
    const auto* clip = static_cast<const ClippingAttachment*>(defaultAttachment(*data, "badge", "clip"));
    ASSERT_EQ(clip->kind(), AttachmentKind::Clipping);
    // The JSON's slot name has been resolved to an index by the time the attachment is built.
    EXPECT_EQ(clip->endSlot, data->findSlot("hair")->index);
    EXPECT_EQ(defaultAttachment(*data, "badge", "hitbox")->kind(), AttachmentKind::BoundingBox);
    const auto* path = static_cast<const PathAttachment*>(defaultAttachment(*data, "badge", "track"));
    ASSERT_EQ(path->kind(), AttachmentKind::Path);
    EXPECT_TRUE(path->closed);
}

TEST(SkeletonReader, TakesTheYAxisFromTheLoader) {
    FigureAtlas atlas;
    // Neither read changes the figure's JSON; the axis passed for the loader alone decides the
    // result.
    EXPECT_EQ(atlas.read(YAxis::Down)->yAxis, YAxis::Down);
    EXPECT_EQ(atlas.read(YAxis::Up)->yAxis, YAxis::Up);
}

TEST(RegionAttachmentRules, UnrotatedRegionCoversItsPicture) {
    FigureAtlas atlas;
    auto data = atlas.read();
    const auto& body = static_cast<const RegionAttachment&>(*defaultAttachment(*data, "body", "body"));
    EXPECT_EQ(body.texture(), &atlas.pageA);
    // For a region, uvRect is in the region's own 0..1 coordinates, whereas uvs() gives places on
    // the whole page.
    EXPECT_EQ(body.uvRect(), (UvRect{0, 0, 1, 1, false}));
    EXPECT_EQ(body.layout(), (RegionLayout{0, 0, 80, 120, 80, 120}));
    for (std::size_t i = 0; i < 4; ++i)
        expectNear(body.uvs()[i], storedOnPage(PICTURE_CORNERS[i], atlas.regions["parts/body"]), "corner");
    // 40 x 60 centred on the bone.
    expectNear(body.corners()[0], {-20, 30}, "top-left");
    expectNear(body.corners()[2], {20, -30}, "bottom-right");
}

TEST(RegionAttachmentRules, RotatedTrimmedRegionSwapsSizesAndTurnsItsCoordinates) {
    FigureAtlas atlas;
    auto data = atlas.read();
    const auto& face = static_cast<const RegionAttachment&>(*defaultAttachment(*data, "face", "face"));
    EXPECT_EQ(face.texture(), &atlas.pageB);
    // In the region's own coordinates the rectangle runs from (1, 0) to (0, 1).
    EXPECT_EQ(face.uvRect(), (UvRect{1, 0, 0, 1, true}));
    // Offset is minus the frame's position; sizes are swapped for the rotated picture.
    EXPECT_EQ(face.layout(), (RegionLayout{2, 4, 20, 40, 30, 44}));
    for (std::size_t i = 0; i < 4; ++i)
        expectNear(face.uvs()[i], storedOnPage(PICTURE_CORNERS[i], atlas.regions["parts/face"]), "corner");
    // The untrimmed 44 x 30 picture shows as 22 x 15 around x = 4; its trimmed pixels start
    // 2 right and 4 down of its top-left and cover 40 x 20 pixels.
    expectNear(face.corners()[0], {-6.0f, 5.5f}, "top-left");
    expectNear(face.corners()[1], {14.0f, 5.5f}, "top-right");
    expectNear(face.corners()[2], {14.0f, -4.5f}, "bottom-right");
}

TEST(MeshAttachmentRules, TextureCoordinatesPointAtTheRegionOnThePage) {
    struct Case {
        const char* name;
        bool rotated;
        UvRect want;
    };
    // Unlike a region's, a mesh's uvRect is on the page. Unrotated, it runs from the stored
    // top-left to the stored bottom-right. Rotated, it runs from where the top-right is stored,
    // (160, 128), to where the bottom-left is stored, (128, 64), both over 256.
    const Case cases[] = {
        {"unrotated", false, {128.0f / 256, 64.0f / 256, 192.0f / 256, 96.0f / 256, false}},
        {"rotated", true, {160.0f / 256, 128.0f / 256, 128.0f / 256, 64.0f / 256, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureAtlas atlas;
        // Has to be set before read(), because the attachments take their coordinates from the
        // region while the figure is being read.
        atlas.regions["parts/cape"].rotated = c.rotated;
        auto data = atlas.read();
        ASSERT_TRUE(data);
        const auto& cape = static_cast<const MeshAttachment&>(*defaultAttachment(*data, "cape", "cape"));
        EXPECT_EQ(cape.texture(), &atlas.pageA);
        EXPECT_EQ(cape.uvRect(), c.want);
        EXPECT_EQ(cape.layout(),
                  c.rotated ? (RegionLayout{0, 0, 32, 64, 32, 64}) : (RegionLayout{0, 0, 64, 32, 64, 32}));
        // The fixture's mesh uvs are the picture's corners, in this order.
        ASSERT_EQ(cape.uvs().size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            expectNear(cape.uvs()[i], storedOnPage(PICTURE_CORNERS[i], atlas.regions["parts/cape"]),
                       "corner");
    }
}

TEST(SkeletonReader, MissingPictureNamesPathAttachmentAndKind) {
    struct Case {
        const char* path;
        const char* attachment;
        const char* kind;
    };
    for (const Case& c : {Case{"parts/face", "face", "region"}, Case{"parts/cape", "cape", "mesh"}}) {
        SCOPED_TRACE(c.path);
        FigureAtlas atlas;
        // Only this picture is taken away, so the error can come from no other attachment.
        atlas.regions.erase(c.path);
        AtlasAttachmentLoader loader = atlas.loader();
        auto data = SkeletonReader(loader).read(figureJson(), "figure");
        ASSERT_FALSE(data.ok());
        // The quotes around the path are part of the match, so a longer path that merely contains
        // this one would not pass.
        EXPECT_THAT(data.error().message,
                    AllOf(HasSubstr(std::string("\"") + c.path + "\""),
                          HasSubstr(std::string(c.kind) + " attachment \"" + c.attachment + "\"")));
    }
}

TEST(SkeletonReader, MalformedSkeletonsFailWithTheirPlace) {
    using nlohmann::json;
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* want;
    };
    // Each case spoils one thing in an otherwise valid figure. Assigning through operator[] adds a
    // key that is not there, which is how the unknown "tail" entries get in; a mistyped key would
    // likewise be added instead of changing the intended one. Index 9 fails because the mesh has
    // only four vertices, and six uv numbers fail because they make three points for those four.
    const Case cases[] = {
        {"format", [](json& j) { j["format"] = "other"; }, "'format'"},
        {"parent after child", [](json& j) { std::swap(j["bones"][1], j["bones"][2]); },
         "bone \"head\": parent \"hip\" is not an earlier bone"},
        {"duplicate bone", [](json& j) { j["bones"][2]["name"] = "hip"; }, "bone \"hip\": appears twice"},
        {"slot bone", [](json& j) { j["slots"][0]["bone"] = "tail"; }, "slot \"body\": bone \"tail\""},
        {"skin slot", [](json& j) { j["skins"]["cloth_red"]["tail"] = json::object(); },
         "skin \"cloth_red\", slot \"tail\": slot does not exist"},
        {"attachment type", [](json& j) { j["skins"]["default"]["body"]["body"]["type"] = "sprite"; },
         "attachment \"body\": unknown type \"sprite\""},
        {"region size", [](json& j) { j["skins"]["default"]["body"]["body"].erase("width"); }, "'width'"},
        {"mesh triangles", [](json& j) { j["skins"]["default"]["cape"]["cape"]["triangles"][1] = 9; },
         "attachment \"cape\": 'triangles' must hold vertex indices"},
        {"mesh uvs", [](json& j) { j["skins"]["default"]["cape"]["cape"]["uvs"] = {0, 0, 1, 0, 1, 1}; },
         "'uvs' and 'vertices'"},
        {"colour",
         [](json& j) {
             // A list of three numbers is refused; the missing alpha is not filled in.
             j["slots"][3]["color"] = {1, 1, 1};
         },
         "slot \"hair\": colour"},
        {"animated bone", [](json& j) { j["animations"]["jump"]["bones"]["tail"] = json::object(); },
         "animation \"jump\", bone \"tail\": bone does not exist"},
        {"animated slot", [](json& j) { j["animations"]["blink"]["slots"]["tail"] = json::object(); },
         "animation \"blink\", slot \"tail\": slot does not exist"},
        {"timeline kind", [](json& j) { j["animations"]["jump"]["bones"]["root"]["shear"] = json::array(); },
         "unknown timeline \"shear\""},
        {"key order", [](json& j) { j["animations"]["jump"]["bones"]["root"]["translate"][1]["time"] = -1; },
         "go backwards"},
        {"curve", [](json& j) { j["animations"]["wave"]["bones"]["hip"]["rotate"][0]["curve"] = "bouncy"; },
         "'curve'"},
        {"bezier in time",
         [](json& j) {
             j["animations"]["wave"]["bones"]["hip"]["rotate"][0]["curve"] = {2, 0, 0.5, 1};
         },
         "bezier control points"},
        {"duration", [](json& j) { j["animations"]["wave"]["duration"] = 1; }, "'duration' ends before"},
        {"number type", [](json& j) { j["bones"][1]["x"] = "ten"; }, "bone \"hip\": 'x' must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh figure for each case, so that one case's damage does not carry over into the
        // next.
        json j = figureJson();
        c.spoil(j);
        FigureAtlas atlas;
        AtlasAttachmentLoader loader = atlas.loader();
        auto data = SkeletonReader(loader).read(j, "figure");
        ASSERT_FALSE(data.ok());
        // Besides the place inside the figure, the message has to carry the name given to read(),
        // which tells a caller with many figures which one failed.
        EXPECT_THAT(data.error().message, AllOf(HasSubstr("figure"), HasSubstr(c.want)));
    }
}

TEST(SkeletonReader, TextThatIsNotJsonFails) {
    FigureAtlas atlas;
    AtlasAttachmentLoader loader = atlas.loader();
    // The text breaks off inside the array. The parse failure has to come back as an error result
    // under the given name, not as an exception.
    auto data = SkeletonReader(loader).readText("{\"bones\": [", "all_man");
    ASSERT_FALSE(data.ok());
    EXPECT_THAT(data.error().message, HasSubstr("all_man: not valid JSON"));
}

} // namespace
} // namespace engine::skeleton::testing
