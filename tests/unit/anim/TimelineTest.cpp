/*
 * Drives timelines by hand-fed clock steps and checks where their children start, what values they
 * leave and which callbacks run at what time. Most tests share one animator, one sprite and a log
 * whose entries carry the animator's time, so a single comparison proves both order and timing.
 * Steps are often larger than a child or a whole play, because a timeline must give the same
 * result whether time comes in one jump or in many frames.
 */
#include "AnimTestSupport.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using animtest::get;
using animtest::set;
using animtest::Sprite;
using engine::Animator;
using engine::Placement;
using engine::Seconds;

namespace {

struct TimelineTest : ::testing::Test {
    Animator animator;
    Sprite sprite;
    std::vector<std::string> log;

    // The clock is read when the callback runs, not when it is made, and to_string prints six
    // decimals, hence entries such as "a 0.100000". The text is captured by copy because the
    // callback outlives this call.
    std::function<void()> logNow(std::string what) {
        return [this, what] {
            log.push_back(what + " " + std::to_string(animator.now().count()));
        };
    }
};

} // namespace

TEST_F(TimelineTest, StartDelayOverlapsAndOffsetsPlaceChildren) {
    Sprite a, b, c, cloud, late;
    auto& timeline = animator.timeline({.delay = 0.1s, .onComplete = logNow("end")});
    timeline.tween(a.target(), 0.4s, {.onStart = logNow("a")}).to(get(a.y), set(a.y), -280.0f);
    timeline.tween(b.target(), 0.4s, {.onStart = logNow("b")}, Placement::overlap(0.35s))
        .to(get(b.y), set(b.y), 1);
    timeline.tween(c.target(), 0.4s, {.onStart = logNow("c")}, Placement::overlap(0.35s))
        .to(get(c.y), set(c.y), 1);
    // Starts together with the previous one.
    timeline.tween(cloud.target(), 0.4s, {.onStart = logNow("cloud")}, Placement::overlap(0.4s))
        .to(get(cloud.y), set(cloud.y), 1);
    // Its own delay adds to its offset.
    timeline.tween(late.target(), 0.1s, {.delay = 0.3s, .onStart = logNow("late")}, Placement::at(0.5s))
        .to(get(late.y), set(late.y), 1);
    timeline.call(logNow("call"), Placement::at(0.2s));

    // The last child starts at 0.5 + 0.3 = 0.8 and runs 0.1 s. The timeline's own delay isn't part
    // of this length, so "end" comes at 1.0.
    EXPECT_DOUBLE_EQ(timeline.playDuration().count(), 0.9);
    // The steps are 1/64 s, and 0.15 is no multiple of that. The logged 0.150000 therefore shows
    // that a callback sees its own due time, not the end of the frame that reached it.
    animtest::advanceInSmallSteps(animator, 2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a 0.100000", "b 0.150000", "c 0.200000", "cloud 0.200000",
                                             "call 0.300000", "late 0.900000", "end 1.000000"}));
    EXPECT_EQ(a.y, -280.0f);
    EXPECT_EQ(late.y, 1.0f);
}

TEST_F(TimelineTest, EachStepReadsItsStartValuesWhenItStarts) {
    auto& timeline = animator.timeline();
    timeline.tween(sprite.target(), 0.4s).by(get(sprite.y), set(sprite.y), -280.0f);
    timeline.tween(sprite.target(), 0.2s).by(get(sprite.y), set(sprite.y), -100.0f);
    timeline.tween(sprite.target(), 0.4s).to(get(sprite.y), set(sprite.y), 0.0f);

    // The first step ends at 0.4 with -280; the second has then run half of its 0.2 s, adding -50.
    // Had it read its start value when it was made, y would be -50 here.
    animator.advance(0.5s);
    EXPECT_FLOAT_EQ(sprite.y, -330.0f);
    animator.advance(0.3s);
    EXPECT_FLOAT_EQ(sprite.y, -190.0f); // halfway back from -380
    animator.advance(1s);
    EXPECT_EQ(sprite.y, 0.0f);
}

TEST_F(TimelineTest, ForeverBackAndForthFadesPiecesOutInOrderAndBackInReverse) {
    std::array<Sprite, 3> pieces;
    auto& timeline = animator.timeline({.repeat = -1, .yoyo = true, .onComplete = logNow("end")});
    for (auto& piece : pieces)
        timeline.tween(piece.target(), 0.2s).to(get(piece.alpha), set(piece.alpha), 0.2f);

    struct Case {
        double at;
        std::array<float, 3> want;
    };
    // One play lasts 0.6 s, so there and back takes 1.2 s. At 0.7 the timeline stands where it
    // stood at 0.5, and 100.1 is 83 full rounds (99.6 s) plus 0.5 s.
    const Case cases[] = {
        {0.1, {0.6f, 1.0f, 1.0f}},   {0.5, {0.2f, 0.2f, 0.6f}}, {0.7, {0.2f, 0.2f, 0.6f}}, // turning back
        {0.9, {0.2f, 0.6f, 1.0f}},   {1.2, {1.0f, 1.0f, 1.0f}}, {1.3, {0.6f, 1.0f, 1.0f}}, // forward again
        {100.1, {0.2f, 0.2f, 0.6f}},
    };
    double now = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.at));
        // Advances by the difference to the previous case; the last step jumps 98.8 s and crosses
        // many plays at once.
        animator.advance(Seconds{c.at - now});
        now = c.at;
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_NEAR(pieces[i].alpha, c.want[i], 1e-5) << "piece " << i;
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(animator.isTweening(&pieces[2]));
}

TEST_F(TimelineTest, RepeatReplaysFromTheStartValuesAndCompletesOnce) {
    int calls = 0;
    // A repeat of 2 means three plays. At 2.25 s the third is a quarter through, so x is 25 and
    // the call at 0.5 s has been passed twice.
    auto& timeline = animator.timeline({.repeat = 2, .onComplete = logNow("end")});
    timeline.tween(sprite.target(), 1s).to(get(sprite.x), set(sprite.x), 100.0f);
    timeline.call([&] { ++calls; }, Placement::at(0.5s));

    animator.advance(2.25s);
    EXPECT_FLOAT_EQ(sprite.x, 25.0f);
    EXPECT_EQ(calls, 2);
    animator.advance(5s);
    EXPECT_EQ(sprite.x, 100.0f);
    EXPECT_EQ(calls, 3);
    // The step ran on to 7.25 s, yet completion is reported at 3 s, when the third play ended.
    EXPECT_EQ(log, std::vector<std::string>{"end 3.000000"});
}

TEST_F(TimelineTest, PlayingBackwardsRestoresOverlappingTweensOfOneProperty) {
    auto& timeline = animator.timeline({.repeat = 1, .yoyo = true, .onComplete = logNow("end")});
    timeline.tween(sprite.target(), 1s).to(get(sprite.x), set(sprite.x), 100.0f);
    // Starts at 0.5 s from wherever the first one has brought x (50).
    timeline.tween(sprite.target(), 1s, {}, Placement::overlap(0.5s))
        .to(get(sprite.x), set(sprite.x), 200.0f);

    animator.advance(1.5s);
    EXPECT_EQ(sprite.x, 200.0f);
    // Timeline time goes back from 1.5 to 0.2, where only the first tween counts: x is 20. The
    // second tween has to give back its start value of 50 before the first writes, or 50 would
    // remain.
    animator.advance(1.3s); // one step back past the second tween's start
    EXPECT_FLOAT_EQ(sprite.x, 20.0f);
    animator.advance(1s);
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(log, std::vector<std::string>{"end 3.000000"});
}

TEST_F(TimelineTest, KillFromAChildCallbackStopsTheRest) {
    auto& timeline = animator.timeline({.onComplete = logNow("end")});
    timeline
        .tween(sprite.target(), 0.5s,
               {.onComplete =
                    [&] {
                        // Killed at 0.5 s inside a 2 s step: the other 1.5 s must neither start
                        // the second tween nor run the timeline's own completion.
                        timeline.kill();
                    }})
        .to(get(sprite.x), set(sprite.x), 10.0f);
    timeline.tween(sprite.target(), 0.5s, {.onStart = logNow("second")})
        .to(get(sprite.y), set(sprite.y), 10.0f);

    animator.advance(2s);
    EXPECT_EQ(sprite.x, 10.0f);
    EXPECT_EQ(sprite.y, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(animator.isTweening(&sprite));
}

TEST_F(TimelineTest, KeptTimelineRestartsFromItsStartValues) {
    // Without autoRemove off, the animator could drop the timeline when it ends, and the reference
    // used for the restart below would dangle.
    auto& timeline = animator.timeline({.autoRemove = false, .onComplete = logNow("end")});
    timeline.tween(sprite.target(), 1s).to(get(sprite.x), set(sprite.x), 100.0f);
    timeline.tween(sprite.target(), 1s, {}, Placement::at(0s)).to(get(sprite.alpha), set(sprite.alpha), 0.0f);

    animator.advance(1.5s);
    EXPECT_FALSE(timeline.isActive());
    timeline.restart();
    // Restart puts the start values back at once, before the next advance.
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(sprite.alpha, 1.0f);
    animator.advance(0.5s);
    EXPECT_FLOAT_EQ(sprite.x, 50.0f);
    animator.advance(1s);
    // The restart came at 1.5 s, so the second run of 1 s ends at 2.5.
    EXPECT_EQ(log, (std::vector<std::string>{"end 1.000000", "end 2.500000"}));
}

TEST(Timeline, OneBigStepEqualsManySmallSteps) {
    // A countdown: numbers that shrink and return, each starting before the previous ends, a nested
    // "go" sequence, a zoom at an offset, a tween made when it ends, and a light turning for ever.
    struct Scene {
        std::array<Sprite, 3> numbers;
        Sprite go, car, light;
        std::vector<std::string> log;
    };
    auto build = [](Animator& animator, Scene& scene) {
        auto note = [&animator, &scene](std::string what) {
            return [&animator, &scene, what] {
                scene.log.push_back(what + " " + std::to_string(animator.now().count()));
            };
        };
        // Each number takes 1.6 s there and back, and the next starts 0.6 s before that ends: 0, 1
        // and 2 s. The last ends at 3.6, "go" fills 3.2 to 4.0, and the car's zoom from 0.5 also
        // ends at 4.0.
        auto& countdown = animator.timeline();
        for (size_t i = 0; i < scene.numbers.size(); ++i) {
            auto& n = scene.numbers[i];
            // Set before the tween starts, since this is the value the yoyo returns to.
            n.alpha = 0.0f;
            countdown
                .tween(n.target(), 0.8s,
                       {.ease = engine::Ease::SineOut,
                        .repeat = 1,
                        .yoyo = true,
                        .onStart = note("number " + std::to_string(i))},
                       i == 0 ? Placement() : Placement::overlap(0.6s))
                .to(get(n.scale), set(n.scale), 0.8f)
                .to(get(n.alpha), set(n.alpha), 1.0f);
        }
        auto& go = countdown.timeline({.onComplete = note("go")}, Placement::overlap(0.4s));
        go.tween(scene.go.target(), 0.4s, {.ease = engine::Ease::BackOut, .repeat = 1, .yoyo = true})
            .to(get(scene.go.scale), set(scene.go.scale), 0.8f);
        countdown.tween(scene.car.target(), 3.5s, {.ease = engine::Ease::CubicInOut}, Placement::at(0.5s))
            .to(get(scene.car.scale), set(scene.car.scale), 1.25f);
        // Runs at 4 s, inside the single 5 s step. The tween made here must still receive the
        // remaining second, or the car would stay at x = 0 in the big run.
        countdown.onComplete = [&animator, &scene, note] {
            note("countdown")();
            animator.tween(scene.car.target(), 0.5s, {.ease = engine::Ease::ElasticOut})
                .by(get(scene.car.x), set(scene.car.x), 100.0f);
        };
        animator.timeline({.delay = 1s, .repeat = -1, .yoyo = true})
            .tween(scene.light.target(), 3s, {.ease = engine::Ease::SineInOut})
            .by(get(scene.light.y), set(scene.light.y), 12.0f);
    };

    Animator bigAnimator, smallAnimator;
    Scene big, small;
    build(bigAnimator, big);
    build(smallAnimator, small);
    bigAnimator.advance(5s);
    animtest::advanceInSmallSteps(smallAnimator, 5.0);

    EXPECT_EQ(big.log, small.log);
    // A number's start is logged once although it plays twice, and the nested "go" completes
    // before the timeline that holds it.
    EXPECT_EQ(big.log, (std::vector<std::string>{"number 0 0.000000", "number 1 1.000000",
                                                 "number 2 2.000000", "go 4.000000", "countdown 4.000000"}));
    auto expectSame = [](const Sprite& a, const Sprite& b, const char* name) {
        SCOPED_TRACE(name);
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.alpha, b.alpha);
        EXPECT_FLOAT_EQ(a.scale, b.scale);
    };
    for (size_t i = 0; i < big.numbers.size(); ++i) {
        expectSame(big.numbers[i], small.numbers[i], "number");
        EXPECT_EQ(big.numbers[i].scale, 1.0f); // each came back
        EXPECT_EQ(big.numbers[i].alpha, 0.0f);
    }
    expectSame(big.go, small.go, "go");
    expectSame(big.car, small.car, "car");
    expectSame(big.light, small.light, "light");
    EXPECT_EQ(big.car.scale, 1.25f);
    EXPECT_EQ(big.car.x, 100.0f);
    EXPECT_FLOAT_EQ(big.light.y, 9.0f); // 1 s into the swing back: sine in-out at 2/3 is 0.75
}
