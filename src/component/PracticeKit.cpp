/*
 * Builds two small display pieces from pictures looked up in the UI styles: a single named image
 * and a centred row of repeated dots. Both are added to a parent that the caller supplies and take
 * no touches. When the styles lack the picture, the caller gets a null image or an empty row and
 * the rest of the layout goes on.
 */
#include "src/component/PracticeKit.h"

#include "engine/display/Image.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

#include <algorithm>
#include <cmath>

namespace app::practice {

namespace {

constexpr const char* DOT_PICTURE = "prt_dotLine";
constexpr float DOT_TILE = 40.0f;

} // namespace

engine::Image* addPicture(engine::Node& parent, engine::UiContext& ui, std::string_view picture,
                          std::string name) {
    auto region = ui.styles.picture(picture);
    if (!region)
        return nullptr;
    auto& image = parent.emplaceChild<engine::Image>(*region, std::move(name));
    image.setTouchable(false);
    return &image;
}

engine::Node& addDottedLine(engine::Node& parent, engine::UiContext& ui, float width) {
    auto& line = parent.emplaceChild<engine::Node>("dottedLine");
    line.setTouchable(false);
    auto region = ui.styles.picture(DOT_PICTURE);
    if (!region)
        return line;
    // Whole tiles only, centred: a squeezed tile would show squeezed dots.
    const float tiles = std::max(1.0f, std::floor(width / DOT_TILE));
    // A width of 565 gives 14 tiles covering 560 units, starting at 2.5. A width below 40 still
    // gets one tile; the start is then negative, which keeps that tile centred.
    const float start = (width - tiles * DOT_TILE) / 2;
    for (int i = 0; i < static_cast<int>(tiles); ++i) {
        auto& dot = line.emplaceChild<engine::Image>(*region);
        dot.setX(start + DOT_TILE * static_cast<float>(i));
    }
    return line;
}

} // namespace app::practice
