/*
 * Checks single tweens and delayed calls: delays, repeats, pausing, and what happens when
 * callbacks or the end of a target's lifetime stop them midway. The tests advance the animator by
 * chosen amounts and then look at the sprite's fields, at a log of callbacks and at whether the
 * target still counts as tweening. Several put an event in the middle of one large step, since
 * work started or stopped there must behave as if time had been cut at that moment.
 */
#include "AnimTestSupport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using animtest::get;
using animtest::set;
using animtest::Sprite;
using engine::Animator;
using engine::Seconds;
using engine::TweenOptions;

namespace {

struct TweenTest : ::testing::Test {
    Animator animator;
    Sprite sprite;
    std::vector<std::string> log;

    // Gives back the tween itself, so a caller can add a further property, set callbacks later or
    // take a handle. The default ease is linear, which makes the expected values plain fractions.
    engine::Tween& moveX(Seconds duration, float end, TweenOptions options = {}) {
        return animator.tween(sprite.target(), duration, std::move(options))
            .to(get(sprite.x), set(sprite.x), end);
    }
};

} // namespace

TEST_F(TweenTest, WaitsOutItsDelayThenStartsFromTheValueAtThatMoment) {
    int updates = 0;
    moveX(1s, 100.0f,
          {.delay = 0.5s,
           .onStart = [&] { log.push_back("start at x=" + std::to_string(int(sprite.x))); },
           .onUpdate = [&] { ++updates; },
           .onComplete =
               [&] {
                   log.push_back("complete at x=" + std::to_string(int(sprite.x)));
               }});

    animator.advance(0.25s);
    EXPECT_EQ(sprite.x, 0.0f);
    EXPECT_EQ(updates, 0);
    sprite.x = 50.0f; // moved by someone else during the delay
    // The clock reaches 1.0 s, which is 0.5 s past the delay, so x is halfway between 50 and 100.
    animator.advance(0.75s);
    EXPECT_FLOAT_EQ(sprite.x, 75.0f); // halfway from 50
    animator.advance(2s);
    EXPECT_EQ(sprite.x, 100.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start at x=50", "complete at x=100"}));
    EXPECT_FALSE(animator.isTweening(&sprite));
}

TEST_F(TweenTest, ZeroDurationAppliesEndValuesAtOnceWhenItStarts) {
    moveX(0s, 40.0f, {.onComplete = [&] {
              log.push_back("done");
          }});
    // One tween can carry several properties: the chained y lands together with x.
    moveX(0s, 90.0f, {.delay = 0.5s}).to(get(sprite.y), set(sprite.y), 7.0f);
    // Even a step of zero seconds starts a tween that has no delay, and one of zero length then
    // completes within it.
    animator.advance(0s);
    EXPECT_EQ(sprite.x, 40.0f);
    EXPECT_EQ(log, std::vector<std::string>{"done"});
    animator.advance(0.4s);
    EXPECT_EQ(sprite.x, 40.0f);
    animator.advance(0.1s);
    EXPECT_EQ(sprite.x, 90.0f);
    EXPECT_EQ(sprite.y, 7.0f);
}

// The repeat count is the number of extra plays, so 1 means two plays and -1 means no end. With
// yoyo the odd plays run back: 101.25 s lies in play 101, a quarter of the way back from 100, so x
// is 75.
TEST(Tween, RepeatAndYoyo) {
    struct Case {
        int repeat;
        bool yoyo;
        Seconds at;
        float wantX;
        bool wantComplete;
    };
    // A 1 s tween from 0 to 100.
    const Case cases[] = {
        {1, false, 1.25s, 25.0f, false}, // the second play starts over
        {1, true, 1.25s, 75.0f, false},  // the second play runs back
        {1, true, 2s, 0.0f, true},       // and ends where it began
        {2, true, 3s, 100.0f, true},       {1, false, 2s, 100.0f, true},
        {-1, true, 100.25s, 25.0f, false}, // forever: play 100 runs forward
        {-1, true, 101.25s, 75.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("repeat " + std::to_string(c.repeat) + (c.yoyo ? " yoyo" : "") + " at " +
                     std::to_string(c.at.count()));
        Animator animator;
        Sprite sprite;
        bool completed = false;
        animator
            .tween(sprite.target(), 1s,
                   {.repeat = c.repeat,
                    .yoyo = c.yoyo,
                    .onComplete =
                        [&] {
                            completed = true;
                        }})
            .to(get(sprite.x), set(sprite.x), 100.0f);
        animator.advance(c.at);
        EXPECT_FLOAT_EQ(sprite.x, c.wantX);
        EXPECT_EQ(completed, c.wantComplete);
        // A completed tween no longer counts for its target, while an endless one still does after
        // 100 plays.
        EXPECT_EQ(animator.isTweening(&sprite), !c.wantComplete);
    }
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweensOfTheSameTarget) {
    Sprite other;
    auto& stopper = moveX(1s, 100.0f);
    stopper.onUpdate = [&] {
        if (sprite.x >= 50.0f)
            stopper.kill(); // kills itself mid-update
    };
    stopper.onComplete = [&] {
        log.push_back("stopper completed");
    };
    auto& victim = animator.tween(other.target(), 1s).to(get(other.y), set(other.y), 10.0f);
    animator.tween(other.target(), 0.25s).to(get(other.x), set(other.x), 1.0f).onComplete = [&] {
        // This runs at 0.25 s within a 0.5 s step. The victim must stop at 10 * 0.25 = 2.5, not at
        // the 5 that the end of the step would give.
        victim.kill();
        animator.killTweensOf(&other); // includes the tween calling back
        // Made after killTweensOf, so that call can't reach it. It reads x = 1 as its start and
        // uses up what is left of the current step.
        animator.tween(other.target(), 0.5s).to(get(other.x), set(other.x), 3.0f);
        log.push_back("replaced");
    };

    animator.advance(0.5s);
    EXPECT_FLOAT_EQ(sprite.x, 50.0f);
    EXPECT_FLOAT_EQ(other.y, 2.5f); // frozen where the kill found it
    animator.advance(1s);
    EXPECT_FLOAT_EQ(sprite.x, 50.0f);
    EXPECT_FLOAT_EQ(other.y, 2.5f);
    EXPECT_FLOAT_EQ(other.x, 3.0f); // the replacement ran from 1 to 3
    // A killed tween doesn't complete, so the stopper leaves no entry.
    EXPECT_EQ(log, std::vector<std::string>{"replaced"});
}

TEST_F(TweenTest, KillTweensOfStopsThatTargetEverywhereAndNothingElse) {
    Sprite other;
    bool called = false;
    moveX(1s, 100.0f);
    // Passing the sprite as target ties the call to it; that is how killTweensOf finds a call that
    // moves no property.
    animator.delayedCall(
        0.5s, [&] { called = true; }, sprite.target());
    auto& timeline = animator.timeline();
    timeline.tween(other.target(), 1s).to(get(other.x), set(other.x), 10.0f);
    timeline.tween(sprite.target(), 1s, {}, engine::Placement::at(0s))
        .to(get(sprite.y), set(sprite.y), 10.0f);

    animator.advance(0.25s);
    EXPECT_TRUE(animator.isTweening(&sprite));
    // At 0.25 s x is 25 and y is 2.5, and both must stay there. The timeline holds children of two
    // targets, and only the sprite's child may stop.
    animator.killTweensOf(&sprite);
    EXPECT_FALSE(animator.isTweening(&sprite));
    EXPECT_TRUE(animator.isTweening(&other));
    animator.advance(1s);
    EXPECT_FLOAT_EQ(sprite.x, 25.0f);
    EXPECT_FLOAT_EQ(sprite.y, 2.5f);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(other.x, 10.0f);
}

TEST_F(TweenTest, EndedLifetimeStopsItsAnimationsSilently) {
    int updates = 0;
    auto& tween = moveX(1s, 100.0f,
                        {.onUpdate = [&] { ++updates; },
                         .onComplete =
                             [&] {
                                 log.push_back("done");
                             }});
    // The timeline has the sprite as its own target too, so its completion falls silent together
    // with its child's.
    auto& timeline = animator.timeline({.target = sprite.target(), .onComplete = [&] {
                                            log.push_back("tl");
                                        }});
    timeline.tween(sprite.target(), 1s).to(get(sprite.y), set(sprite.y), 100.0f);
    // Taken while the tween is alive. Once the animator drops the tween, the reference above can't
    // be used, but the handle can still be asked.
    auto handle = tween.handle();

    animator.advance(0.5s);
    sprite.lifetime.reset(); // what destroying the node does
    const int updatesBefore = updates;
    animator.advance(1s);
    EXPECT_FLOAT_EQ(sprite.x, 50.0f);
    EXPECT_FLOAT_EQ(sprite.y, 50.0f);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(animator.isTweening(&sprite));
    EXPECT_EQ(handle.get(), nullptr); // dropped
    handle.kill();                    // and safe to use
}

// A zero-length tween starts, sets its value and completes in one step. The lifetime ends between
// the first two, so it must be looked at again after onStart; otherwise the setter would write to
// a node that is gone.
TEST_F(TweenTest, TargetDestroyedByItsOwnStartCallbackIsNotTouchedAgain) {
    int sets = 0;
    animator
        .tween(sprite.target(), 0s,
               {.onStart = [&] { sprite.lifetime.reset(); },
                .onComplete =
                    [&] {
                        log.push_back("done");
                    }})
        .to(
            get(sprite.x), [&](float) { ++sets; }, 1.0f);
    animator.advance(1s);
    EXPECT_EQ(sets, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, HandleCancelsAPendingDelayedCall) {
    // A notice hides 3 s after it is shown; a second notice 1 s later cancels the first hide.
    std::vector<double> hiddenAt;
    auto hideLater = [&] {
        return animator.delayedCall(3s, [&] { hiddenAt.push_back(animator.now().count()); }).handle();
    };
    auto pendingHide = hideLater();
    animator.advance(1s);
    // The kill has to come before the handle is overwritten, or the first hide would stay pending
    // with nothing left to cancel it.
    pendingHide.kill();
    pendingHide = hideLater();
    animator.advance(10s);
    // The second hide was asked for at 1 s and is due 3 s later; the first would have fired at 3.
    EXPECT_EQ(hiddenAt, std::vector<double>{4.0});
    // A call that has fired is dropped like a finished tween, so its handle turns null.
    EXPECT_EQ(pendingHide.get(), nullptr);
}

TEST_F(TweenTest, OneBigStepEqualsManySmallStepsAcrossChainedCallbacks) {
    struct Run {
        Sprite sprite;
        std::vector<std::string> log;
    };
    auto play = [](Animator& animator, Run& run) {
        auto& s = run.sprite;
        animator.tween(s.target(), 0.5s, {.ease = engine::Ease::QuadOut})
            .to(get(s.x), set(s.x), 100.0f)
            .onComplete = [&animator, &run] {
            run.log.push_back("x done at " + std::to_string(animator.now().count()));
            // Made at 0.5 s, so y moves from 0.5 to 1.0 s and the call below is due at 0.75 s. In
            // the big run both must happen within the same 2 s step.
            animator.tween(run.sprite.target(), 0.5s).by(get(run.sprite.y), set(run.sprite.y), 50.0f);
            animator.delayedCall(0.25s, [&animator, &run] {
                run.log.push_back("call at " + std::to_string(animator.now().count()));
            });
        };
        animator.tween(s.target(), 1s, {.delay = 0.25s, .ease = engine::Ease::BounceOut})
            .to(get(s.alpha), set(s.alpha), 0.0f);
    };
    Animator bigAnimator, smallAnimator;
    Run big, small;
    play(bigAnimator, big);
    play(smallAnimator, small);
    bigAnimator.advance(2s);
    animtest::advanceInSmallSteps(smallAnimator, 2.0);

    EXPECT_EQ(big.log, small.log);
    EXPECT_EQ(big.log, (std::vector<std::string>{"x done at 0.500000", "call at 0.750000"}));
    // Everything has ended by 1.25 s, so both runs hold end values and can be compared exactly.
    EXPECT_EQ(big.sprite.x, small.sprite.x);
    EXPECT_EQ(big.sprite.y, 50.0f);
    EXPECT_EQ(small.sprite.y, 50.0f);
    EXPECT_EQ(big.sprite.alpha, small.sprite.alpha);
}

TEST_F(TweenTest, PauseHoldsTimeUntilResumeAndRestartReplays) {
    auto& tween = moveX(1s, 100.0f, {.onComplete = [&] {
                            log.push_back("done " + std::to_string(animator.now().count()));
                        }});
    animator.advance(0.5s);
    tween.pause();
    // A whole second passes without moving x; only the animator's clock goes on, to 1.5 s.
    animator.advance(1s);
    EXPECT_FLOAT_EQ(sprite.x, 50.0f);
    tween.resume();
    animator.advance(0.25s);
    EXPECT_FLOAT_EQ(sprite.x, 75.0f);
    tween.restart();
    // Restart shows the start value at once. It comes at 1.75 s, and the full 1 s play after it
    // gives the logged 2.75.
    EXPECT_EQ(sprite.x, 0.0f);
    animator.advance(2s);
    EXPECT_EQ(sprite.x, 100.0f);
    EXPECT_EQ(log, std::vector<std::string>{"done 2.750000"});
}
