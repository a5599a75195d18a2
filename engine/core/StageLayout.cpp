/*
 * Maps the 640-unit logical stage onto pixels by plain arithmetic, with no state beyond the
 * returned layout. fitStage derives the layout of a device screen, fitToWindow takes that layout
 * and moves it into a window, and the point conversions then work from whichever viewPort
 * resulted. The logical size is settled in fitStage and copied unchanged afterwards.
 */
#include "engine/core/StageLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

StageLayout fitStage(int screenWidth, int screenHeight) {
    StageLayout layout;
    // Sizes of zero or less become 1, so the divisions below stay defined.
    layout.screenWidth = std::max(screenWidth, 1);
    int height = std::max(screenHeight, 1);
    // Very tall screens keep a 1:2 picture centred between two empty bands.
    if (static_cast<double>(height) / layout.screenWidth > 2.0) {
        // A 1000 x 2400 screen gives posY 200 and a height of 2000, hence a logical height of
        // 1280.
        layout.posY = (height - 2 * layout.screenWidth) / 2;
        height = 2 * layout.screenWidth;
    }
    layout.screenHeight = height;
    layout.isTablet = static_cast<double>(height) / layout.screenWidth < 1.5;
    layout.ratio = static_cast<double>(layout.screenWidth) / STAGE_WIDTH;
    layout.revRatio = static_cast<double>(STAGE_WIDTH) / layout.screenWidth;
    layout.width = STAGE_WIDTH;
    layout.exactHeight = static_cast<double>(height) * STAGE_WIDTH / layout.screenWidth;
    // The small subtraction keeps floating-point noise just above a whole number from adding a
    // unit; 1080 x 1920 gives 1137.78, so 1138.
    layout.height = static_cast<int>(std::ceil(layout.exactHeight - 1e-9));

    // Uniform fit of the logical rectangle into the (possibly reduced) screen.
    double scale =
        std::min(layout.screenWidth / static_cast<double>(STAGE_WIDTH), height / layout.exactHeight);
    double viewWidth = STAGE_WIDTH * scale;
    double viewHeight = layout.exactHeight * scale;
    layout.viewPort = Rect{static_cast<float>((layout.screenWidth - viewWidth) / 2),
                           static_cast<float>(layout.posY + (height - viewHeight) / 2),
                           static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
    return layout;
}

StageLayout fitToWindow(const StageLayout& device, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Adds both bands back, since screenHeight was already cut to 1:2.
    const double fullHeight = device.screenHeight + 2.0 * device.posY;
    const double scale = std::min(width / static_cast<double>(device.screenWidth), height / fullHeight);
    const double left = (width - device.screenWidth * scale) / 2;
    const double top = (height - fullHeight * scale) / 2;
    StageLayout window = device;
    window.screenWidth = width;
    window.screenHeight = height;
    // The band is already inside viewPort.y: a 1000 x 2400 device in a 500 x 1300 window has scale
    // 0.5 and top 50, so y is 50 + 200 * 0.5 = 150.
    window.posY = 0;
    window.ratio = device.ratio * scale;
    window.revRatio = 1.0 / window.ratio;
    const Rect& v = device.viewPort;
    window.viewPort = Rect{static_cast<float>(left + v.x * scale), static_cast<float>(top + v.y * scale),
                           static_cast<float>(v.width * scale), static_cast<float>(v.height * scale)};
    return window;
}

Vec2 StageLayout::toDevice(Vec2 logical) const {
    float scale = viewPort.width / static_cast<float>(width);
    return {viewPort.x + logical.x * scale, viewPort.y + logical.y * scale};
}

Vec2 StageLayout::toLogical(Vec2 device) const {
    float scale = viewPort.width / static_cast<float>(width);
    return {(device.x - viewPort.x) / scale, (device.y - viewPort.y) / scale};
}

} // namespace engine
