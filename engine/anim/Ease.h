// Ease: the easing curves tweens use, as plain functions of progress.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// t is progress in [0, 1] (clamped). Every curve returns exactly 0 at 0 and 1 at 1, so a tween lands
// on its end value; back and elastic curves leave [0, 1] in between.
[[nodiscard]] double applyEase(Ease ease, double t);

} // namespace engine
