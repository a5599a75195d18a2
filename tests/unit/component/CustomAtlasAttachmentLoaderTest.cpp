/*
 * Reads small skeletons through the avatar's attachment loader and checks where each picture lands
 * on the atlas page. AssetFolder first loads the atlas into a store, the loader looks paths up in
 * that store, and SkeletonReader builds the attachments with the loader's help. The expected
 * values come from the three regions the fixture writes: one plain, one rotated and trimmed, one
 * rotated for a mesh. Failed reads are checked through the error text that the fixture keeps.
 */
#include "src/component/CustomAtlasAttachmentLoader.h"

#include "AvatarFixture.h"
#include "engine/skeleton/SkeletonReader.h"

#include <gtest/gtest.h>

using engine::skeleton::MeshAttachment;
using engine::skeleton::RegionAttachment;
using engine::skeleton::RegionLayout;
using engine::skeleton::UvRect;

namespace {

// Each test must call folder.open before read, because read dereferences the store.
struct LoaderTest : ::testing::Test {
    avatar_testing::AssetFolder folder;

    // Three slots: a plain picture, a rotated trimmed one, a rotated mesh.
    std::shared_ptr<const engine::skeleton::SkeletonData> read(const nlohmann::json& json) {
        app::CustomAtlasAttachmentLoader loader(*folder.store);
        EXPECT_EQ(loader.yAxis(), engine::skeleton::YAxis::Down);
        auto data = engine::skeleton::SkeletonReader(loader).read(json, "test");
        // A failure comes back as null with its text in lastError. A successful read leaves
        // lastError as it was.
        if (!data.ok()) {
            lastError = data.error().message;
            return nullptr;
        }
        return *data;
    }
    // Skins are searched by slot index, so the slot name is resolved first. Skin and slot must
    // exist, as both results are dereferenced unchecked; a missing attachment, or one of another
    // kind than T, gives null.
    template <typename T>
    const T* attachment(const engine::skeleton::SkeletonData& data, const char* skin, const char* slot,
                        const char* name) {
        const auto* found = data.findSkin(skin)->find(data.findSlot(slot)->index, name);
        EXPECT_NE(found, nullptr) << slot;
        return dynamic_cast<const T*>(found);
    }
    std::string lastError;
};

} // namespace

TEST_F(LoaderTest, RegionsAndMeshesTakeTheirPlaceFromAnyLoadedAtlas) {
    // The full avatar skeleton only serves to fill the store. The one under test is the smaller
    // one read next.
    folder.open(avatar_testing::avatarSkeleton());
    auto data = read(avatar_testing::skeletonWith({"body"}, {"cloth_Mbrown"}, {}));
    ASSERT_NE(data, nullptr) << lastError;
    EXPECT_EQ(data->yAxis, engine::skeleton::YAxis::Down);

    const auto* plain = attachment<RegionAttachment>(*data, "default", "body", "picture");
    ASSERT_NE(plain, nullptr);
    // Region coordinates are fractions of the region itself: the picture fills 8 of the page's 32
    // columns, yet its range is 0 to 1.
    EXPECT_EQ(plain->uvRect(), (UvRect{0, 0, 1, 1, false}));
    EXPECT_EQ(plain->layout(), (RegionLayout{0, 0, 8, 8, 8, 8}));
    EXPECT_NE(plain->texture(), nullptr);

    // Stored rotated and trimmed: 8 x 4 shown, untrimmed 12 x 6 with the pixels 2 and 1 in.
    const auto* rotated = attachment<RegionAttachment>(*data, "cloth_Mbrown", "body", "picture");
    ASSERT_NE(rotated, nullptr);
    EXPECT_EQ(rotated->uvRect(), (UvRect{1, 0, 0, 1, true}));
    // The offsets stay 2 and 1, but both sizes are swapped to the stored orientation: 8 x 4
    // becomes 4 x 8 and the 12 x 6 frame becomes 6 x 12.
    EXPECT_EQ(rotated->layout(), (RegionLayout{2, 1, 4, 8, 6, 12}));
    EXPECT_EQ(rotated->texture(), plain->texture()) << "both on the one page";

    // The rotated mesh region at (16, 2), 12 x 6 as shown, on a 32 x 16 page.
    const auto* mesh = attachment<MeshAttachment>(*data, "default", "cape", "cape");
    ASSERT_NE(mesh, nullptr);
    // Mesh coordinates are fractions of the whole page, unlike those of a region. The stored 6 x
    // 12 block ends at (22, 14), which gives 0.6875 and 0.875 for the far corner and 0.5 and 0.125
    // for the near one.
    EXPECT_EQ(mesh->uvRect(), (UvRect{(16.0f + 6) / 32, (2.0f + 12) / 16, 16.0f / 32, 2.0f / 16, true}));
    EXPECT_EQ(mesh->layout(), (RegionLayout{0, 0, 6, 12, 6, 12}));
}

TEST_F(LoaderTest, AMissingPictureFailsTheReadNamingPathAttachmentAndKind) {
    folder.open(avatar_testing::avatarSkeleton());
    struct Case {
        const char* type;
        const char* kind;
    };
    // The item carries the fields of both kinds, so the type alone decides how it is read and the
    // missing path is the one thing that can fail.
    for (const auto& c : {Case{"region", "region"}, Case{"mesh", "mesh"}}) {
        auto json = avatar_testing::skeletonWith({"hat"}, {}, {});
        // Replaces the slot's default "picture" entry, leaving "brim" as its only attachment.
        json["skins"]["default"]["hat"] = {{"brim",
                                            {{"type", c.type},
                                             {"path", "parts/none"},
                                             {"width", 4},
                                             {"height", 4},
                                             {"vertices", {0, 0, 1, 0, 1, 1}},
                                             {"uvs", {0, 0, 1, 0, 1, 1}},
                                             {"triangles", {0, 1, 2}}}}};
        EXPECT_EQ(read(json), nullptr);
        for (const std::string& part : {std::string("parts/none"), std::string("brim"), std::string(c.kind)})
            EXPECT_NE(lastError.find(part), std::string::npos) << lastError;
    }
}

TEST_F(LoaderTest, OtherKindsNeedNoPicture) {
    folder.open(avatar_testing::avatarSkeleton());
    auto json = avatar_testing::skeletonWith({"hit"}, {}, {});
    // Neither entry has a path, and the read must succeed without one.
    json["skins"]["default"]["hit"] = {{"box", {{"type", "boundingbox"}, {"vertices", {0, 0, 1, 0, 1, 1}}}},
                                       {"spot", {{"type", "point"}, {"x", 1}, {"y", 2}}}};
    auto data = read(json);
    ASSERT_NE(data, nullptr) << lastError;
    EXPECT_NE(attachment<engine::skeleton::BoundingBoxAttachment>(*data, "default", "hit", "box"), nullptr);
    EXPECT_NE(attachment<engine::skeleton::PointAttachment>(*data, "default", "hit", "spot"), nullptr);
}
