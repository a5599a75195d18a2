/*
 * A toggle button for a piece of text, drawn on one of two stretched pictures and sized to its
 * label. The constructor prepares both text formats and both pictures before the label is set.
 * From then on the selected state decides which format and which picture show. An optional
 * callback can refuse a new choice.
 */
#include "src/component/WordBlockButton.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/component/PracticeKit.h"
#include "src/content/ContentMarkup.h"
#include "src/utils/TextColours.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* NORMAL_PICTURE = "prt_block_n";
constexpr const char* CHOSEN_PICTURE = "prt_block_s";
// The fixed centre of the block pictures: their rounded corners keep their size.
constexpr engine::Rect BLOCK_CENTRE{22, 22, 76, 20};
constexpr float HEIGHT = 64.0f;
constexpr std::uint32_t CHOSEN_TEXT = text_colours::TEAL;

// Returns null when the style has no such picture; the layout skips it and the button works
// without that background.
engine::NineSlice* addBackground(engine::Node& face, engine::UiContext& ui, const char* picture) {
    auto region = ui.styles.picture(picture);
    if (!region)
        return nullptr;
    auto& slice = face.emplaceChild<engine::NineSlice>(*region, BLOCK_CENTRE, picture);
    slice.setTouchable(false);
    // Behind the label.
    face.setChildIndex(slice, 0);
    return &slice;
}

} // namespace

WordBlockButton::WordBlockButton(engine::UiContext& ui, const std::string& text)
    : ToggleButton(ui)
    , _text(text) {
    setName("block");
    auto base = ui.styles.format("toggleBtnDarkFontStyles");
    _normalFormat = std::make_shared<engine::TextFormat>(base ? *base : engine::TextFormat{});
    _normalFormat->size = 24.0f;
    _normalFormat->color = engine::Color::fromRgb(practice::DARK_TEXT);
    _normalFormat->align = engine::HAlign::Centre;
    _normalFormat->verticalAlign = engine::VAlign::Centre;
    // Copied after the size and alignment are set, so the two formats differ in colour alone and a
    // toggle does not change the text's size.
    _chosenFormat = std::make_shared<engine::TextFormat>(*_normalFormat);
    _chosenFormat->color = engine::Color::fromRgb(CHOSEN_TEXT);
    _normal = addBackground(*_face, ui, NORMAL_PICTURE);
    _chosen = addBackground(*_face, ui, CHOSEN_PICTURE);
    // The trailing space belongs to the text but not to the picture.
    std::string shown = text;
    // Only the shown copy is trimmed; _text keeps its spaces.
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    // Escaped so that characters such as "<" or "&" appear as text and are not read as markup.
    setLabel(ContentMarkup::escapeHtml(shown));
    refresh();
}

void WordBlockButton::tapped() {
    // The callback is asked only when the tap would select the block; a chosen block can always be
    // released, and an empty callback permits every choice.
    if (!isSelected() && mayChoose && !mayChoose())
        return;
    ToggleButton::tapped();
}

std::shared_ptr<engine::TextFormat> WordBlockButton::currentFormat() const {
    // Falls back from the chosen format to the normal one, then to the base class's, for as long
    // as the earlier ones are not yet made.
    return isSelected() && _chosenFormat ? _chosenFormat : _normalFormat ? _normalFormat : _format;
}

void WordBlockButton::layoutFace() {
    float textWidth = 0.0f;
    if (_label) {
        // The width and height from the last layout are cleared first, so the measurement gives
        // the text's natural width.
        _label->setWidth(std::nullopt);
        _label->setHeight(std::nullopt);
        textWidth = _label->textWidth();
    }
    _size = {std::max(MIN_WIDTH, textWidth + 2 * PADDING_X), HEIGHT};
    for (auto* slice : {_normal, _chosen}) {
        if (!slice)
            continue;
        slice->setSize(_size.x, _size.y);
        // Exactly one state matches each picture: when selected, the chosen picture passes the
        // test and the normal one fails; otherwise the reverse.
        slice->setVisible((slice == _chosen) == isSelected());
    }
    if (_label) {
        _label->setWidth(_size.x);
        // The pictures' face stands a little above their shadow.
        _label->setHeight(_size.y - 4);
        _label->setPosition(0, 0);
    }
    // Pivot and position are both the centre, so the unscaled face still starts at 0, 0 while any
    // scaling works about its middle.
    _face->setPivot(_size.x / 2, _size.y / 2);
    _face->setPosition(_size.x / 2, _size.y / 2);
}

} // namespace app
