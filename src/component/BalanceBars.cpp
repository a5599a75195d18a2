/*
 * Builds two picture-and-number bars side by side and fills their labels from the save record. The
 * constructor keeps the labels that addBar returns, and refresh writes through those pointers, so
 * both bars must exist before the first refresh. A balance that changes later is not shown until
 * refresh is called again.
 */
#include "src/component/BalanceBars.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/LocalSaveData.h"

namespace app {

namespace {

// The number sits on the pill right of the icon (the icon takes the bar's first 58 units).
constexpr float TEXT_X = 58.0f;
constexpr float TEXT_RIGHT = 212.0f;
constexpr float TEXT_SIZE = 26.0f;
constexpr std::uint32_t TEXT_COLOUR = 0x333333;

} // namespace

BalanceBars::BalanceBars(engine::UiContext& ui)
    : Node("balanceBars") {
    setTouchable(false);
    _gold = &addBar(ui, GOLD_PICTURE, "gold", 0);
    // The gem bar starts at 230 + 6 = 236, matching the total width that contentBounds reports.
    _gems = &addBar(ui, GEM_PICTURE, "gem", BAR_WIDTH + GAP);
    refresh();
}

void BalanceBars::refresh() {
    _gold->setText(std::to_string(LocalSaveData::gold()) + " G", engine::Markup::Plain);
    _gems->setText(std::to_string(LocalSaveData::gemStone()), engine::Markup::Plain);
}

engine::Label& BalanceBars::addBar(engine::UiContext& ui, const std::string& picture, const std::string& name,
                                   float x) {
    auto& bar = emplaceChild<engine::Node>(name + "Bar");
    bar.setX(x);
    // Without the picture the bar still gets its label, so refresh has one to write to.
    if (auto skin = ui.styles.picture(picture))
        bar.emplaceChild<engine::Image>(*skin, picture);
    auto& text = bar.emplaceChild<engine::Label>(ui, "", "dark-font-style");
    text.setName(name + "Text");
    text.format().size = TEXT_SIZE;
    text.format().bold = true;
    text.format().align = engine::HAlign::Centre;
    text.setColor(engine::Color::fromRgb(TEXT_COLOUR));
    text.setShrinkToFit(true);
    text.setWidth(TEXT_RIGHT - TEXT_X);
    text.setHeight(BAR_HEIGHT);
    text.setX(TEXT_X);
    return text;
}

} // namespace app
