/*
 * Lays out one list row from a highlight, a separator line, a flag and a name. The constructor
 * fixes everything that does not depend on the row's width; setItem() then fills in the width,
 * text and flag, and can be called again to give the same row another item.
 */
#include "src/component/NationItemRenderer.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "src/app/Services.h"
#include "src/utils/NationCode.h"

#include <any>

namespace app {

namespace {

constexpr float INDENT = 20.0f;
constexpr float FLAG_GAP = 14.0f;
constexpr engine::Color HIGHLIGHT = engine::Color::fromRgb(0xE3F6F8);
constexpr engine::Color SEPARATOR = engine::Color::fromRgb(0xE6E0D6);

} // namespace

NationItemRenderer::NationItemRenderer(engine::UiContext& ui) {
    // Added first so that it lies behind the flag and the name.
    _highlight = &emplaceChild<engine::Quad>(0.0f, HEIGHT, HIGHLIGHT, "highlight");
    _highlight->setVisible(false);
    _separator = &emplaceChild<engine::Quad>(0.0f, 1.0f, SEPARATOR, "separator");
    _separator->setY(HEIGHT - 1);
    _flag = &emplaceChild<engine::Image>();
    _flag->setName("flag");
    // Centres the flag vertically: (60 - 28) / 2 puts it at y 16.
    _flag->setPosition(INDENT, (HEIGHT - FLAG_HEIGHT) / 2);
    _label = &emplaceChild<engine::Label>(ui, std::string(), "dark-font-style");
    _label->setName("label");
    _label->format().verticalAlign = engine::VAlign::Centre;
    _label->setHeight(HEIGHT);
    _label->setPosition(INDENT + FLAG_WIDTH + FLAG_GAP, 0);
}

void NationItemRenderer::setItem(const engine::ListItem& item, std::size_t, float width) {
    _width = width;
    _highlight->setSize(width, HEIGHT);
    _separator->setSize(width, 1.0f);
    _label->setText(item.label, engine::Markup::Plain);
    // The indent is taken off at both ends: a 400 wide row leaves 400 - 20 - 42 - 14 - 20 = 304
    // for the name, and a very narrow one leaves 0.
    _label->setWidth(std::max(0.0f, width - INDENT - FLAG_WIDTH - FLAG_GAP - INDENT));
    _label->setShrinkToFit(true);
    // The pointer form of any_cast gives null for a value that is not an int, where the reference
    // form would throw.
    const int* code = std::any_cast<int>(&item.value);
    auto* assets = Services::assets();
    auto flag = code && assets ? assets->region(NationCode::flagName(*code)) : std::nullopt;
    // Set both ways, so a reused row does not keep the previous item's flag.
    _flag->setVisible(flag.has_value());
    if (flag) {
        _flag->setRegion(*flag);
        _flag->setSize(FLAG_WIDTH, FLAG_HEIGHT);
    }
    invalidateBounds();
}

void NationItemRenderer::setSelected(bool selected) {
    _highlight->setVisible(selected);
}

} // namespace app
