// StageLayout: fits the 640-unit-wide logical stage to a screen. Computed once at start.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

inline constexpr int STAGE_WIDTH = 640;

struct StageLayout {
    int screenWidth = 0;     // device pixels
    int screenHeight = 0;    // after very tall screens are cut to 1:2
    int posY = 0;            // height of the empty band above the picture, device pixels
    bool isTablet = false;   // height / width below 1.5
    double ratio = 1.0;      // device pixels per logical unit
    double revRatio = 1.0;   // logical units per device pixel
    int width = STAGE_WIDTH; // logical stage width
    double exactHeight = 0;  // logical height before rounding
    int height = 0;          // logical height rounded up
    Rect viewPort;           // device pixels: where the logical stage is drawn

    // Device pixel position of a logical point, and back.
    [[nodiscard]] Vec2 toDevice(Vec2 logical) const;
    [[nodiscard]] Vec2 toLogical(Vec2 device) const;
};

// The native screen size in device pixels (the full-screen size on platforms that ask for it).
[[nodiscard]] StageLayout fitStage(int screenWidth, int screenHeight);

// `device` shown in a desktop window of `width` x `height` (pixels to draw in, or points for the
// mouse): the device's whole screen scaled evenly to fit and centred, the logical stage unchanged,
// so the stage is drawn at the window's own pixel density whatever its size.
[[nodiscard]] StageLayout fitToWindow(const StageLayout& device, int width, int height);

} // namespace engine
