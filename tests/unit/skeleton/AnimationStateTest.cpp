/*
 * Plays the test figure's animations with chosen time steps and checks the pose and the completion
 * notices that result. A step runs through three stages: update() advances the track's time and
 * calls onComplete, apply() writes the pose at that time into the skeleton, and
 * updateWorldTransform() follows. Because the callback runs inside update(), what it does to the
 * state already shapes the pose applied in the same step. The tests drive this with loops, single
 * plays, changed speeds and callbacks that hold, replace or destroy the state.
 */
#include "engine/skeleton/AnimationState.h"

#include "FigureFixture.h"
#include "engine/skeleton/Skeleton.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::skeleton::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace std::chrono_literals;

TEST(Curve, MapsProgressToShareOfChange) {
    struct Case {
        const char* name;
        Curve curve;
        float progress;
        float want;
    };
    // With control x at 1/3 and 2/3 the curve's time is linear, so its share is the plain cubic.
    const Curve cubic{CurveType::Bezier, 1.0f / 3, 0.0f, 2.0f / 3, 0.0f};
    // The control points mirror each other around (0.5, 0.5), so the shares at p and 1 - p add up
    // to 1 and the middle is exactly 0.5.
    const Curve easeInOut{CurveType::Bezier, 0.42f, 0.0f, 0.58f, 1.0f};
    const Case cases[] = {
        {"linear", {}, 0.3f, 0.3f},
        {"stepped before the next key", {CurveType::Stepped}, 0.99f, 0.0f},
        {"stepped at the next key", {CurveType::Stepped}, 1.0f, 1.0f},
        {"bezier cubic", cubic, 0.5f, 0.125f},
        {"bezier cubic late", cubic, 0.8f, 0.512f},
        {"bezier symmetric middle", easeInOut, 0.5f, 0.5f},
        {"bezier start", easeInOut, 0.0f, 0.0f},
        {"bezier end", easeInOut, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.apply(c.progress), c.want, 1e-4f);
    }
    // Checks the shape between the fixed points: a straight line would also pass the sum below,
    // but it would not lag behind progress here.
    EXPECT_LT(easeInOut.apply(0.25f), 0.25f);
    EXPECT_NEAR(easeInOut.apply(0.25f) + easeInOut.apply(0.75f), 1.0f, 1e-4f);
}

// Members are initialised in declaration order: the atlas must exist before read() builds the
// data, and the skeleton and the state then share that same data.
struct AnimationStateTest : ::testing::Test {
    FigureAtlas atlas;
    std::shared_ptr<const SkeletonData> data = atlas.read();
    Skeleton skeleton{data};
    AnimationState state{data};
    // Collects the play number passed to each notice, so a test checks count and order at once. A
    // test that assigns its own onComplete replaces this recorder and has to push entries itself.
    std::vector<int> completions;

    void SetUp() override {
        state.onComplete = [this](const Animation&, int plays) {
            completions.push_back(plays);
        };
    }
    void step(Seconds delta) {
        state.update(delta);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
    }
    // The name must be one the figure has, since the result of the lookup is dereferenced
    // directly.
    Bone& bone(std::string_view name) { return *skeleton.findBone(name); }
    Slot& slot(std::string_view name) { return *skeleton.findSlot(name); }
};

TEST_F(AnimationStateTest, TimelinesInterpolateLinearSteppedAndBezier) {
    struct Case {
        double time;
        float hipRotation; // setup 90 plus the key's angle
        Vec2 headPosition; // setup (30, 0) plus the bezier's share of (8, 16)
        Vec2 headScale;
        Color faceColor;
        const char* hair;
    };
    // The head's bezier is the plain cubic over 2 s: at 0.5 s progress is 0.25 and the share 1/64,
    // so x is 30 + 8/64 = 30.125 and y is 16/64 = 0.25. At 1.5 s the share is 0.421875, giving
    // 33.375 and 6.75.
    const Case cases[] = {
        {0.0, 90, {30, 0}, {2, 1}, {1, 1, 1, 1}, "hair"},
        {0.5, 135, {30.125f, 0.25f}, {2.5f, 1.5f}, {0.75f, 0.875f, 1, 0.75f}, "hair"},
        {1.0, 180, {31, 2}, {3, 2}, {0.5f, 0.75f, 1, 0.5f}, "hair"},
        {1.5, 180, {33.375f, 6.75f}, {3.5f, 2.5f}, {0.25f, 0.625f, 1, 0.25f}, ""}, // stepped holds
        {2.0, 90, {38, 16}, {4, 3}, {0, 0.5f, 1, 0}, ""},
        {9.0, 90, {38, 16}, {4, 3}, {0, 0.5f, 1, 0}, ""}, // past the end: the last keys
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        ASSERT_TRUE(state.applyOnce(skeleton, "wave", Seconds{c.time}).ok());
        EXPECT_NEAR(bone("hip").rotation, c.hipRotation, 1e-3f);
        EXPECT_NEAR(bone("head").x, c.headPosition.x, 1e-3f);
        EXPECT_NEAR(bone("head").y, c.headPosition.y, 1e-3f);
        EXPECT_NEAR(bone("head").scaleX, c.headScale.x, 1e-4f);
        EXPECT_NEAR(bone("head").scaleY, c.headScale.y, 1e-4f);
        const Color face = slot("face").color;
        EXPECT_NEAR(face.g, c.faceColor.g, 1e-4f);
        EXPECT_NEAR(face.a, c.faceColor.a, 1e-4f);
        EXPECT_EQ(slot("hair").attachmentName(), c.hair);
    }
    EXPECT_EQ(state.current(), nullptr); // applying once leaves the track alone
}

// From 170 to -170 the plain difference is -340 degrees, which would pass through 0 at the middle.
// The short way is +20, so halfway is 180.
TEST_F(AnimationStateTest, RotationTurnsTheShortWay) {
    CurveTimeline turn{TimelineProperty::Rotate, 0, {{0.0f, {170}, {}}, {1.0f, {-170}, {}}}};
    EXPECT_NEAR(turn.valuesAt(0.5f)[0], 180.0f, 1e-3f);
}

TEST_F(AnimationStateTest, LoopNotifiesEachPlayAndCanHoldTheLastFrame) {
    ASSERT_TRUE(state.setAnimation("wave", Loop::Yes).ok());
    state.onComplete = [this](const Animation& animation, int plays) {
        EXPECT_EQ(animation.name(), "wave");
        completions.push_back(plays);
        if (plays == 2)
            state.holdLastFrame(); // as a caller that plays an animation twice
    };
    step(1.5s);
    EXPECT_TRUE(completions.empty());
    step(1.0s); // crosses the end of the first play
    EXPECT_THAT(completions, ElementsAre(1));
    EXPECT_NEAR(bone("hip").rotation, 90.0f + 45.0f, 1e-3f); // 0.5 s into the second play
    // The track stands 0.5 s into the second play, so 5 s more would cross the ends at 4 s and 6
    // s. Holding from the notice of play 2 must stop the count there. Alpha tells the two ends
    // apart, as it is 1 on the first frame and 0 on the last, while the hip is at 90 on both.
    step(5.0s);
    EXPECT_THAT(completions, ElementsAre(1, 2));
    EXPECT_TRUE(state.isHeld());
    // Held on the last frame, not the first.
    EXPECT_EQ(slot("face").color.a, 0.0f);
    step(3.0s);
    EXPECT_THAT(completions, ElementsAre(1, 2));
    EXPECT_EQ(slot("face").color.a, 0.0f);
}

TEST_F(AnimationStateTest, OneLongStepReportsEveryPlay) {
    ASSERT_TRUE(state.setAnimation("blink", Loop::Yes).ok());
    // A play of "blink" lasts 0.5 s, so 1.3 s ends two plays and leaves 0.3 s. The next 0.2 s
    // lands exactly on the end, which already counts as the third completion.
    step(1.3s);
    EXPECT_THAT(completions, ElementsAre(1, 2));
    EXPECT_NEAR(state.time().count(), 0.3, 1e-9);
    step(0.2s);
    EXPECT_THAT(completions, ElementsAre(1, 2, 3));
}

// A damaged file's loop far shorter than a frame completes once per update, as a loop of no
// length does, instead of reporting its countless plays one by one for ever.
TEST(AnimationStateLoop, LoopFarShorterThanTheStepCompletesOncePerUpdate) {
    FigureAtlas atlas;
    nlohmann::json json = figureJson();
    json["animations"]["blink"]["duration"] = 1e-30;
    AtlasAttachmentLoader loader = atlas.loader();
    auto data = SkeletonReader(loader).read(json, "figure");
    ASSERT_TRUE(data) << data.error().message;
    AnimationState state{*data};
    std::vector<int> completions;
    state.onComplete = [&](const Animation&, int plays) {
        completions.push_back(plays);
    };
    ASSERT_TRUE(state.setAnimation("blink", Loop::Yes).ok());
    // Dividing 0.4 s by this duration gives about 4e29 plays, far more than the int play number
    // can hold.
    state.update(0.4s);
    state.update(0.4s);
    EXPECT_THAT(completions, ElementsAre(1, 2));
    // The 0.4 s steps must not pile up as leftover time; the position stays within the scale of
    // the tiny loop.
    EXPECT_LT(state.time().count(), 1e-29);
}

TEST_F(AnimationStateTest, SinglePlayNotifiesOnceAndStaysAtTheEnd) {
    ASSERT_TRUE(state.setAnimation("jump", Loop::No).ok());
    step(0.2s);
    EXPECT_NEAR(bone("root").y, 15.0f, 1e-3f);
    step(0.3s);
    step(1.0s);
    EXPECT_THAT(completions, ElementsAre(1));
    EXPECT_NEAR(bone("root").y, 30.0f, 1e-3f);
    // Starting it again plays it again.
    ASSERT_TRUE(state.setAnimation("jump", Loop::No).ok());
    step(0.5s);
    // The second entry is 1 again, not 2, because setAnimation() restarts the play count.
    EXPECT_THAT(completions, ElementsAre(1, 1));
}

TEST_F(AnimationStateTest, CallbackMayStartTheNextAnimation) {
    // As the quiz timer chains its animations: the leftover time of the ended one is dropped.
    ASSERT_TRUE(state.setAnimation("blink", Loop::Yes).ok());
    state.onComplete = [this](const Animation& animation, int) {
        completions.push_back(1);
        if (animation.name() == "blink") {
            ASSERT_TRUE(state.setAnimation("jump", Loop::No).ok());
        }
    };
    // The step covers three ends of "blink", but the first notice replaces the track. Carrying the
    // remaining 1.2 s into "jump" would finish it too and add a second completion.
    step(1.7s);
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(state.current()->name(), "jump");
    EXPECT_EQ(state.time().count(), 0.0);
}

TEST_F(AnimationStateTest, CallbackMayDestroyTheState) {
    auto owned = std::make_unique<AnimationState>(data);
    ASSERT_TRUE(owned->setAnimation("blink", Loop::Yes).ok());
    int calls = 0;
    owned->onComplete = [&](const Animation&, int) {
        ++calls;
        // Destroys the state while its own update() is still running, so update() must touch no
        // member once the callback returns. The count is raised first because the reset also
        // destroys the onComplete member.
        owned.reset();
    };
    owned->update(2.0s); // four plays' worth; the first notice ends it
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(AnimationStateTest, SpeedScalesTime) {
    ASSERT_TRUE(state.setAnimation("wave", Loop::Yes).ok());
    state.setSpeed(0.5f);
    step(1.0s);
    EXPECT_NEAR(bone("hip").rotation, 135.0f, 1e-3f);
    state.setSpeed(2.0f);
    // Adds 0.25 s x 2 = 0.5 s to the 0.5 s already played, giving 1.0. The negative speed
    // afterwards is clamped to 0, so even a 10 s step leaves the time there.
    step(0.25s);
    EXPECT_NEAR(state.time().count(), 1.0, 1e-9);
    state.setSpeed(-1.0f);
    EXPECT_EQ(state.speed(), 0.0f);
    step(10.0s);
    EXPECT_NEAR(state.time().count(), 1.0, 1e-9);
}

TEST_F(AnimationStateTest, ClearTrackStopsPosing) {
    ASSERT_TRUE(state.setAnimation("wave", Loop::Yes).ok());
    step(0.5s);
    state.clearTrack();
    // A value set by hand shows whether apply() still writes: with "wave" on the track the next
    // step would overwrite the 10.
    bone("hip").rotation = 10;
    step(1.0s);
    EXPECT_EQ(bone("hip").rotation, 10.0f);
    EXPECT_TRUE(completions.empty());
}

// Both ways to name an animation report the missing name in their error, and a failed
// setAnimation() leaves the running one in place.
TEST_F(AnimationStateTest, UnknownAnimationFailsAndKeepsTheTrack) {
    ASSERT_TRUE(state.setAnimation("wave", Loop::Yes).ok());
    auto set = state.setAnimation("dance", Loop::Yes);
    ASSERT_FALSE(set.ok());
    EXPECT_THAT(set.error().message, HasSubstr("animation \"dance\""));
    EXPECT_EQ(state.current()->name(), "wave");
    auto once = state.applyOnce(skeleton, "dance");
    ASSERT_FALSE(once.ok());
    EXPECT_THAT(once.error().message, HasSubstr("\"dance\""));
}

} // namespace
} // namespace engine::skeleton::testing
