/*
 * Checks the easing curves in three ways: exact values at and beyond both ends, hand-worked values
 * in between, and the symmetries that tie the in, out and in-out forms of a family together. One
 * family table feeds the end and symmetry tests, so a family added there is covered by both. The
 * midpoint table pins the shape of single curves, which symmetry alone would leave open.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using engine::applyEase;
using engine::Ease;

namespace {

struct EaseFamily {
    const char* name;
    Ease in;
    Ease out;
    Ease inOut;
    bool inOutIsInAtDoubleSpeed; // back and elastic in-out use their own overshoot and period
};

constexpr EaseFamily FAMILIES[] = {
    {"Quad", Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, true},
    {"Cubic", Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut, true},
    {"Sine", Ease::SineIn, Ease::SineOut, Ease::SineInOut, true},
    {"Back", Ease::BackIn, Ease::BackOut, Ease::BackInOut, false},
    {"Elastic", Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut, false},
    {"Bounce", Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut, true},
};

} // namespace

// The ends are compared exactly, not within a tolerance, because the tween and timeline tests
// expect a finished property to equal its end value to the last bit.
TEST(Ease, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    for (const auto& family : FAMILIES) {
        for (Ease ease : {family.in, family.out, family.inOut, Ease::Linear}) {
            SCOPED_TRACE(family.name);
            EXPECT_EQ(applyEase(ease, 0.0), 0.0);
            EXPECT_EQ(applyEase(ease, 1.0), 1.0);
            EXPECT_EQ(applyEase(ease, -0.5), 0.0); // clamped
            EXPECT_EQ(applyEase(ease, 1.5), 1.0);
        }
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        double t;
        double want;
    };
    // In-out values follow from the in curve at double speed, halved: QuadInOut at 0.25 is 0.5
    // squared over 2, so 0.125. BounceIn at 0.5 is 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::QuadIn, 0.5, 0.25},
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::QuadInOut, 0.25, 0.125},
        {Ease::CubicIn, 0.5, 0.125},
        {Ease::CubicOut, 0.5, 0.875},
        {Ease::CubicInOut, 0.25, 0.0625},
        {Ease::SineIn, 0.5, 1.0 - std::sqrt(0.5)},
        {Ease::SineOut, 0.5, std::sqrt(0.5)},
        {Ease::BackIn, 0.5, -0.0876975}, // pulls back below the start
        {Ease::BackOut, 0.5, 1.0876975}, // overshoots the end
        {Ease::ElasticIn, 0.5, -0.015625},
        {Ease::ElasticOut, 0.5, 1.015625},
        {Ease::BounceOut, 0.5, 0.765625},
        {Ease::BounceIn, 0.5, 0.234375},
        {Ease::BounceOut, 1.0 / 2.75, 1.0}, // first touch of the floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(applyEase(c.ease, c.t), c.want, 1e-7);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const auto& family : FAMILIES) {
        SCOPED_TRACE(family.name);
        for (double t = 0.05; t < 1.0; t += 0.05) {
            // For Quad at t = 0.25, out gives 0.4375 and in at 0.75 gives 0.5625, which add up to
            // 1.
            EXPECT_NEAR(applyEase(family.out, t), 1.0 - applyEase(family.in, 1.0 - t), 1e-9) << "t=" << t;
            EXPECT_NEAR(applyEase(family.inOut, t) + applyEase(family.inOut, 1.0 - t), 1.0, 1e-9)
                << "t=" << t;
            // The first half of in-out is the in curve at double speed.
            if (family.inOutIsInAtDoubleSpeed && t < 0.5) {
                EXPECT_NEAR(applyEase(family.inOut, t), applyEase(family.in, 2.0 * t) / 2.0, 1e-9)
                    << "t=" << t;
            }
        }
    }
}
