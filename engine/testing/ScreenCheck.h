// ScreenCheck: what a reviewer finds by eye on a screen, read from the node tree at the moment of
// a shot and from its pixels: texts cut off by the screen or a clip, running out of their box or
// off the picture they stand on, touch controls whose areas overlap or are too small to hit, and
// texts too faint against what lies behind them.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Pixels.h"

#include <string>
#include <vector>

namespace engine {
class Application;
class Node;
class Stage;
class TextLabel;
} // namespace engine

namespace engine::testing {

struct ScreenFinding {
    // "text-cut", "text-overflow", "text-off-backdrop", "controls-overlap", "small-target", "contrast"
    std::string check;
    std::string message;
};

struct ScreenCheckOptions {
    // Smallest side of a touch target, logical units; 0 checks no sizes.
    float minTouchSize = 0.0f;
    // Contrast ratios (relative luminance, as the web's accessibility guidelines count them).
    double minContrast = 4.5;
    double minLargeContrast = 3.0;
    // Text at least this large on the stage (logical units) counts as large; bold text at the second.
    float largeTextSize = 32.0f;
    float largeBoldTextSize = 25.0f;
};

// A label the learner sees now, with where its text lies on the stage.
struct ShownText {
    const TextLabel* label = nullptr;
    std::string text; // as read: tags removed
    Rect bounds;      // the text's lines on the stage
    Rect visible;     // the part inside the stage and every clip on the way down
    std::size_t drawOrder = 0;
};

// Every shown label with a text, in draw order (hidden, removed, transparent and fully clipped
// ones left out).
[[nodiscard]] std::vector<ShownText> shownTexts(Stage& stage);

// The texts and the touch controls of the tree as it stands.
[[nodiscard]] std::vector<ScreenFinding> checkLayout(Stage& stage, const ScreenCheckOptions& options);

// Contrast of every shown text: `shot` is the frame as drawn; the same frame is drawn once more
// without its texts to see what stands behind each one. Disabled (grey) texts and texts under a
// veil (a pop-up's overlay) are left out.
[[nodiscard]] std::vector<ScreenFinding> checkContrast(Application& app, const Pixels& shot,
                                                       const ScreenCheckOptions& options);

// Contrast ratio of two colours, 1 to 21.
[[nodiscard]] double contrastRatio(Color a, Color b);

// A node as a finding names it: its name or kind, with the first text inside it.
[[nodiscard]] std::string describeForFinding(const Node& node);

} // namespace engine::testing
