#include "engine/skeleton/Skeleton.h"

#include "FigureFixture.h"
#include "engine/skeleton/SkeletonClock.h"
#include "engine/skeleton/SkeletonGeometry.h"

#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::skeleton::testing {
namespace {

using ::testing::HasSubstr;

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

struct SkeletonTest : ::testing::Test {
    FigureAtlas atlas;
    std::shared_ptr<const SkeletonData> data = atlas.read();
    Skeleton skeleton{data};

    std::string pathOf(std::string_view slot) {
        const Attachment* a = skeleton.findSlot(slot)->attachment();
        return a ? static_cast<const RegionAttachment*>(a)->path : "";
    }
};

TEST_F(SkeletonTest, WorldTransformsComposeParentRotationAndScale) {
    // hip: at (10, 20) turned 90 degrees; head: 30 along the hip's x axis, scaled 2 in x.
    const Bone& head = *skeleton.findBone("head");
    expectNear(skeleton.findBone("hip")->worldPosition(), {10, 20});
    expectNear(head.worldPosition(), {10, 50});
    expectNear(head.localToWorld({1, 0}), {10, 52});
    expectNear(head.localToWorld({0, 1}), {9, 50});

    skeleton.findBone("root")->x = 5;
    skeleton.findBone("hip")->rotation = 0;
    skeleton.updateWorldTransform();
    expectNear(head.worldPosition(), {45, 20});
}

TEST_F(SkeletonTest, YDownMirrorsTheFigure) {
    Skeleton down(atlas.read(YAxis::Down));
    const Bone& head = *down.findBone("head");
    expectNear(head.worldPosition(), {10, -50});
    expectNear(head.localToWorld({1, 0}), {10, -52});
    // Picture tops stay up on screen: with the hip upright, the body's top-left corner lies
    // above its bottom-left.
    down.findBone("hip")->rotation = 0;
    down.updateWorldTransform();
    SkeletonGeometry geometry;
    geometry.build(down);
    const auto& v = geometry.vertices();
    EXPECT_LT(v[0].y, v[3].y);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
}

TEST_F(SkeletonTest, SkinFallsBackToDefaultSkin) {
    EXPECT_EQ(pathOf("body"), "parts/body");
    ASSERT_TRUE(skeleton.setSkin("cloth_red").ok());
    EXPECT_EQ(pathOf("body"), "parts/body_red");
    EXPECT_EQ(pathOf("hair"), "parts/hair"); // cloth_red has no hair: the default skin's
    ASSERT_TRUE(skeleton.setSkin("cloth_blue").ok());
    EXPECT_EQ(pathOf("body"), "parts/body");
    ASSERT_TRUE(skeleton.setSkin("cloth_red").ok());
    ASSERT_TRUE(skeleton.setSkin("").ok()); // no skin: the default skin alone
    EXPECT_EQ(skeleton.skin(), nullptr);
    EXPECT_EQ(pathOf("body"), "parts/body");
    // A slot emptied by the caller stays empty across skin changes.
    ASSERT_TRUE(skeleton.setAttachment("face", "").ok());
    ASSERT_TRUE(skeleton.setSkin("cloth_red").ok());
    EXPECT_EQ(skeleton.findSlot("face")->attachment(), nullptr);
}

TEST_F(SkeletonTest, SetupColourTakesEffectOnlyOnReset) {
    const Color tint{0.22f, 0.15f, 0.11f, 1.0f};
    Slot& hair = *skeleton.findSlot("hair");
    ASSERT_TRUE(skeleton.setSlotSetupColor("hair", tint).ok());
    EXPECT_EQ(hair.color, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    skeleton.setSlotsToSetupPose();
    EXPECT_EQ(hair.color, tint);

    // A reset also brings back setup attachments and bones, keeping the changed colour.
    ASSERT_TRUE(skeleton.setAttachment("hair", "").ok());
    skeleton.findBone("hip")->rotation = 0;
    skeleton.setToSetupPose();
    EXPECT_EQ(hair.color, tint);
    EXPECT_EQ(pathOf("hair"), "parts/hair");
    EXPECT_FLOAT_EQ(skeleton.findBone("hip")->rotation, 90.0f);
    // Another instance of the same data keeps its own setup colours.
    Skeleton other(data);
    EXPECT_EQ(other.findSlot("hair")->setupColor(), (Color{0.5f, 0.25f, 1.0f, 1.0f}));
}

TEST_F(SkeletonTest, UnknownNamesFailWithTheName) {
    const Skin* before = skeleton.skin();
    auto skin = skeleton.setSkin("cloth_gold");
    ASSERT_FALSE(skin.ok());
    EXPECT_THAT(skin.error().message, HasSubstr("skin \"cloth_gold\""));
    EXPECT_EQ(skeleton.skin(), before);

    struct Case {
        Status status;
        const char* want;
    };
    const Case cases[] = {
        {skeleton.setSlotSetupColor("tail", Color{}), "slot \"tail\""},
        {skeleton.setAttachment("tail", "body"), "slot \"tail\""},
        {skeleton.setAttachment("body", "wing"), "attachment \"wing\""},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.status.ok());
        EXPECT_THAT(c.status.error().message, AllOf(HasSubstr("figure"), HasSubstr(c.want)));
    }
    EXPECT_EQ(skeleton.findSlot("tail"), nullptr);
    EXPECT_EQ(skeleton.findBone("tail"), nullptr);
}

TEST_F(SkeletonTest, GeometryFollowsDrawOrderAndBatchesByTexture) {
    ASSERT_TRUE(skeleton.setSkin("cloth_red").ok());
    skeleton.setColor({1, 1, 1, 0.5f});
    SkeletonGeometry geometry;
    geometry.build(skeleton);

    // body, cape, face, hair, on pages B, A, B, A, each overlapping the one before: the draw
    // order allows no joining.
    const auto& batches = geometry.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].texture, &atlas.pageB);
    EXPECT_EQ(batches[1].texture, &atlas.pageA);
    EXPECT_EQ(batches[2].texture, &atlas.pageB);
    EXPECT_EQ(batches[3].texture, &atlas.pageA);
    EXPECT_EQ(geometry.vertices().size(), 16u);
    EXPECT_EQ(geometry.indices().size(), 24u);
    for (std::size_t b = 0; b < batches.size(); ++b) {
        EXPECT_EQ(batches[b].indexCount, 6u);
        for (std::size_t i = 0; i < batches[b].indexCount; ++i) { // the slot's own four vertices
            EXPECT_GE(geometry.indices()[batches[b].firstIndex + i], static_cast<int>(4 * b));
            EXPECT_LT(geometry.indices()[batches[b].firstIndex + i], static_cast<int>(4 * b + 4));
        }
    }
    // Skeleton colour x slot colour x attachment colour.
    EXPECT_EQ(geometry.vertices()[geometry.indices()[batches[3].firstIndex]].color,
              (Color{0.5f, 0.25f, 1.0f, 0.25f}));

    // Transparent slots are left out, and batches of the same texture then join.
    skeleton.findSlot("face")->color.a = 0.0f;
    geometry.build(skeleton);
    ASSERT_EQ(geometry.batches().size(), 2u);
    EXPECT_EQ(geometry.batches()[1].indexCount, 12u);
}

TEST_F(SkeletonTest, GeometryJoinsEarlierBatchesOverSlotsThatDoNotOverlap) {
    // The head far from the hip: the face (B) passes the cape (A) to join the body's batch, and
    // the hair (A) joins the cape's; the face still comes before the hair it lies under.
    ASSERT_TRUE(skeleton.setSkin("cloth_red").ok());
    skeleton.findBone("head")->x = 400;
    skeleton.updateWorldTransform();
    SkeletonGeometry geometry;
    geometry.build(skeleton);
    const auto& batches = geometry.batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, &atlas.pageB);
    EXPECT_EQ(batches[1].texture, &atlas.pageA);
    auto slotsOf = [&](const SkeletonBatch& batch) {
        std::vector<int> slots; // each slot has four vertices, in slot order
        for (std::size_t i = 0; i < batch.indexCount; i += 6)
            slots.push_back(geometry.indices()[batch.firstIndex + i] / 4);
        return slots;
    };
    EXPECT_EQ(slotsOf(batches[0]), (std::vector<int>{0, 2})); // body, face
    EXPECT_EQ(slotsOf(batches[1]), (std::vector<int>{1, 3})); // cape, hair
}

TEST_F(SkeletonTest, GeometryPlacesVerticesAndReportsBounds) {
    for (const char* slot : {"cape", "face", "hair"})
        ASSERT_TRUE(skeleton.setAttachment(slot, "").ok());
    SkeletonGeometry geometry;
    geometry.build(skeleton);
    // The 40 x 60 body on the hip, at (10, 20) turned 90 degrees: its top-left goes to the left.
    ASSERT_EQ(geometry.vertices().size(), 4u);
    expectNear({geometry.vertices()[0].x, geometry.vertices()[0].y}, {-20, 0});
    const Rect bounds = geometry.bounds();
    expectNear({bounds.x, bounds.y}, {-20, 0});
    expectNear({bounds.width, bounds.height}, {60, 40});

    ASSERT_TRUE(skeleton.setAttachment("body", "").ok());
    geometry.build(skeleton);
    EXPECT_TRUE(geometry.vertices().empty());
    EXPECT_TRUE(geometry.bounds().isEmpty());
}

} // namespace
} // namespace engine::skeleton::testing

namespace engine::skeleton::testing {
namespace {

struct CountingClient final : SkeletonClock::Client {
    int advances = 0;
    std::function<void()> onAdvance;
    void advance(Seconds) override {
        ++advances;
        if (onAdvance)
            onAdvance();
    }
};

TEST(SkeletonClock, ChangesDuringAPassTakeEffectSafely) {
    SkeletonClock clock;
    CountingClient first, second, third;
    // The first client brings in the third and takes out the second while the clock runs.
    first.onAdvance = [&] {
        clock.add(third);
        clock.remove(second);
        clock.remove(first);
    };
    clock.add(first);
    clock.add(second);
    clock.advance(Seconds{0.1});
    EXPECT_EQ(first.advances, 1);
    EXPECT_EQ(second.advances, 0);
    EXPECT_EQ(third.advances, 0); // added during the pass: from the next frame on
    EXPECT_EQ(clock.size(), 1u);
    clock.advance(Seconds{0.1});
    EXPECT_EQ(first.advances, 1);
    EXPECT_EQ(third.advances, 1);
}

} // namespace
} // namespace engine::skeleton::testing
