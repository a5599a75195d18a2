/*
 * Turns linear progress into eased progress. Most families are written as an in curve, which
 * outOf() and inOutOf() mirror into the other two; bounce starts from its out curve, and back and
 * elastic have in-out formulas of their own. applyEase() answers for progress at or beyond the
 * ends itself, so it hands the curves only values strictly between 0 and 1.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525;
constexpr double ELASTIC_PERIOD_FACTOR = 2.0 * PI / 3.0;
constexpr double ELASTIC_IN_OUT_PERIOD_FACTOR = 2.0 * PI / 4.5;

// Four parabolas that meet at height 1. As 7.5625 is 2.75 squared, the first reaches 1 at t = 1 /
// 2.75; the later ones dip to 0.75, 0.9375 and 0.984375 and come back to 1.
double bounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d)
        return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Dips below zero first: at t = 0.5 it gives about 0.338 - 0.425 = -0.088.
double backIn(double t) {
    return (BACK_OVERSHOOT + 1.0) * t * t * t - BACK_OVERSHOOT * t * t;
}

double elasticIn(double t) {
    return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * ELASTIC_PERIOD_FACTOR);
}

// Builds the out and in-out curves from the in curve, so each family is written once.
template <typename In>
double outOf(In in, double t) {
    return 1.0 - in(1.0 - t);
}

// The first half is the in curve at half size, the second its mirror image: quadIn gives 0.125 at
// t = 0.25 and 0.875 at t = 0.75.
template <typename In>
double inOutOf(In in, double t) {
    return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

double quadIn(double t) {
    return t * t;
}
double cubicIn(double t) {
    return t * t * t;
}
double sineIn(double t) {
    return 1.0 - std::cos(t * PI / 2.0);
}
double bounceIn(double t) {
    return 1.0 - bounceOut(1.0 - t);
}

double backInOut(double t) {
    constexpr double c = BACK_IN_OUT_OVERSHOOT;
    if (t < 0.5)
        return std::pow(2.0 * t, 2.0) * ((c + 1.0) * 2.0 * t - c) / 2.0;
    return (std::pow(2.0 * t - 2.0, 2.0) * ((c + 1.0) * (t * 2.0 - 2.0) + c) + 2.0) / 2.0;
}

double elasticInOut(double t) {
    const double s = std::sin((20.0 * t - 11.125) * ELASTIC_IN_OUT_PERIOD_FACTOR);
    if (t < 0.5)
        return -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0;
    return std::pow(2.0, -20.0 * t + 10.0) * s / 2.0 + 1.0;
}

} // namespace

// The first test is negated so that NaN, which fails every comparison, gives 0.
double applyEase(Ease ease, double t) {
    // Exact endpoints: the exponential curves only approach them.
    if (!(t > 0.0))
        return 0.0;
    if (t >= 1.0)
        return 1.0;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::QuadIn:
        return quadIn(t);
    case Ease::QuadOut:
        return outOf(quadIn, t);
    case Ease::QuadInOut:
        return inOutOf(quadIn, t);
    case Ease::CubicIn:
        return cubicIn(t);
    case Ease::CubicOut:
        return outOf(cubicIn, t);
    case Ease::CubicInOut:
        return inOutOf(cubicIn, t);
    case Ease::SineIn:
        return sineIn(t);
    case Ease::SineOut:
        return outOf(sineIn, t);
    case Ease::SineInOut:
        return inOutOf(sineIn, t);
    case Ease::BackIn:
        return backIn(t);
    case Ease::BackOut:
        return outOf(backIn, t);
    case Ease::BackInOut:
        return backInOut(t);
    case Ease::ElasticIn:
        return elasticIn(t);
    case Ease::ElasticOut:
        return outOf(elasticIn, t);
    case Ease::ElasticInOut:
        return elasticInOut(t);
    case Ease::BounceIn:
        return bounceIn(t);
    case Ease::BounceOut:
        return bounceOut(t);
    case Ease::BounceInOut:
        return inOutOf(bounceIn, t);
    }
    // Reached only with a value that is none of the enumerators; progress then stays linear.
    return t;
}

} // namespace engine
