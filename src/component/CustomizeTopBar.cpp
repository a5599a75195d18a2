/*
 * Builds a bar with a close button, a check button, a row of tabs between them and a title over a
 * pill that fits its length. Taps are passed on through onClose, onCheck and onTab, each of which
 * may be left unset. The corner buttons are made and placed first, because addTabs measures the
 * free room between them. The title starts empty with its pill hidden until setTitle is called.
 */
#include "src/component/CustomizeTopBar.h"

#include "engine/core/Assert.h"
#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ToggleButton.h"

#include <algorithm>

namespace app {

CustomizeTopBar::CustomizeTopBar(engine::UiContext& ui, const std::vector<std::string>& tabPictures,
                                 float width)
    : Node("customizeTopBar")
    , _width(width) {
    _close = &addCornerButton(ui, "closeButton", "btn_topBack");
    _close->setPosition(MARGIN, MARGIN);
    _close->onTriggered = [this] {
        if (onClose)
            onClose();
    };
    _check = &addCornerButton(ui, "checkButton", "btn_topCheck");
    _check->setPosition(width - _check->size().x - MARGIN, MARGIN);
    _check->onTriggered = [this] {
        if (onCheck)
            onCheck();
    };
    addTabs(ui, tabPictures, width);
    addTitle(ui);
}

engine::Button& CustomizeTopBar::addCornerButton(engine::UiContext& ui, const char* name, const char* skin) {
    auto& button = emplaceChild<engine::Button>(ui);
    button.setName(name);
    button.setSkins(skin);
    button.setMinTouchSize({BUTTON_TOUCH_SIZE, BUTTON_TOUCH_SIZE});
    return button;
}

// Creates the tabs at full size while adding up their widths, then scales and places them in a
// second pass, since the scale depends on the total.
void CustomizeTopBar::addTabs(engine::UiContext& ui, const std::vector<std::string>& pictures, float width) {
    float tabsWidth = 0.0f;
    for (const std::string& picture : pictures) {
        auto& button = emplaceChild<engine::ToggleButton>(ui);
        button.setName(picture);
        button.setSkins(picture + "_n");
        button.setSelectedSkins(picture + "_s");
        _tabs.addItem(button);
        tabsWidth += button.size().x;
        _tabButtons.push_back(&button);
    }
    // Five tabs have four gaps. The size is raised to at least 1 before subtracting, because an
    // unsigned 0 - 1 would wrap to a huge number.
    const float gaps = TAB_GAP * static_cast<float>(std::max<std::size_t>(pictures.size(), 1) - 1);
    // Between the corner buttons; five tabs are wider than the room a phone leaves there.
    const float left = _close->x() + _close->size().x + TAB_GAP;
    const float room = _check->x() - TAB_GAP - left;
    // Gaps keep their size and only the tabs shrink. With room 490, gaps 40 and tabs 600 wide
    // together, the scale is 450 / 600 = 0.75 and the row fills the room. Tabs 300 wide stay at 1
    // and start 75 in from the left.
    const float scale = tabsWidth > 0 ? std::min(1.0f, (room - gaps) / tabsWidth) : 1.0f;
    float x = left + (room - tabsWidth * scale - gaps) / 2;
    for (auto* button : _tabButtons) {
        button->setScale(scale);
        button->setPosition(x, TAB_Y);
        x += button->size().x * scale + TAB_GAP;
    }
    // A selection made through selectTab carries the Code cause, so it does not call onTab; an
    // owner can set the tab from there without a loop.
    _tabs.onChange = [this](int index, engine::ChangeCause cause) {
        if (cause == engine::ChangeCause::Tap && onTab)
            onTab(index);
    };
}

namespace {

// The pill picture is drawn 70 high with round ends; it is shown smaller, stretched only in length.
constexpr const char* PILL_PICTURE = "topMenuSelect";
constexpr float PILL_HEIGHT = 70.0f;
constexpr engine::Rect PILL_CENTRE{35, 0, 130, PILL_HEIGHT};

} // namespace

void CustomizeTopBar::addTitle(engine::UiContext& ui) {
    _titlePill = &emplaceChild<engine::Node>("titlePill");
    _titlePill->setTouchable(false);
    // Makes the shown pill 8 units taller than the title's box.
    _titlePill->setScale((TITLE_HEIGHT + 8.0f) / PILL_HEIGHT);
    if (auto picture = ui.styles.picture(PILL_PICTURE))
        _titlePillPicture = &_titlePill->emplaceChild<engine::NineSlice>(*picture, PILL_CENTRE, PILL_PICTURE);
    _titlePill->setVisible(false);

    _title = &emplaceChild<engine::Label>(ui, std::string(), "style-title-label");
    _title->setName("tabTitle");
    _title->setTouchable(false);
    _title->format().bold = true;
    _title->setWidth(_width);
    _title->setHeight(TITLE_HEIGHT);
    _title->setY(TITLE_Y);
}

void CustomizeTopBar::selectTab(int tab) {
    _tabs.setSelectedIndex(tab, engine::ChangeCause::Code);
}

void CustomizeTopBar::setTitle(const std::string& title) {
    _title->setText(title, engine::Markup::Plain);
    // Without the pill picture the title is still shown, just with nothing behind it.
    _titlePill->setVisible(!title.empty() && _titlePillPicture);
    if (!_titlePillPicture)
        return;
    const float scale = _titlePill->scaleX();
    // The length is in the pill's own units, before scaling. At a scale of 0.6, text and padding
    // of 120 need 200 units. The minimum of 70 leaves space for the two round ends of 35 each.
    const float length = std::max(PILL_HEIGHT, (_title->textWidth() + 2 * TITLE_PADDING) / scale);
    _titlePillPicture->setSize(length, PILL_HEIGHT);
    // Centres the pill on the title's box, so it reaches 4 units past it above and below.
    _titlePill->setPosition((_width - length * scale) / 2,
                            TITLE_Y + (TITLE_HEIGHT - PILL_HEIGHT * scale) / 2);
}

engine::ToggleButton& CustomizeTopBar::tab(int index) const {
    // Indexes follow the order of the pictures given to the constructor.
    ENGINE_ASSERT(index >= 0 && static_cast<std::size_t>(index) < _tabButtons.size(), "no such tab");
    return *_tabButtons[static_cast<std::size_t>(index)];
}

} // namespace app
