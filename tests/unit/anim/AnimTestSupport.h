// Shared by the animation tests: a stand-in for a node and accessors for Tween::to.
#pragma once

#include "engine/anim/Animator.h"

#include <functional>

namespace animtest {

struct Sprite {
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    float scale = 1.0f;
    engine::Lifetime lifetime;

    engine::TweenTarget target() { return {this, lifetime.weak()}; }
};

inline std::function<float()> get(float& value) {
    return [&value] {
        return value;
    };
}

inline std::function<void(float)> set(float& value) {
    return [&value](float v) {
        value = v;
    };
}

// Exact binary fractions, so many small steps add up to the big one without rounding.
inline void advanceInSmallSteps(engine::Animator& animator, double seconds, int stepsPerSecond = 64) {
    const int steps = static_cast<int>(seconds * stepsPerSecond);
    for (int i = 0; i < steps; ++i)
        animator.advance(engine::Seconds{1.0 / stepsPerSecond});
}

} // namespace animtest
