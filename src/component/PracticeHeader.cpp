/*
 * Assembles a screen's top bar from a background picture, a back button, a page indicator and a
 * title. The constructor places all that depends on fixed sizes, while setPages() centres the
 * indicator, whose width depends on the page count. The owner supplies the back action through
 * onBack.
 */
#include "src/component/PracticeHeader.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

namespace app {

namespace {

constexpr float BACK_X = 14.0f;
constexpr float INDICATOR_Y = 26.0f;
constexpr float TITLE_Y = 62.0f;
constexpr float TITLE_HEIGHT = 64.0f;

} // namespace

PracticeHeader::PracticeHeader(engine::UiContext& ui, float width)
    : Node("practiceHeader")
    , _width(width) {
    // The bar picture is optional; without it the controls stand alone. It is stretched to the
    // header's width but keeps its own height.
    if (auto picture = ui.styles.picture("topBarBg")) {
        auto& bar = emplaceChild<engine::Image>(*picture, "topBarBg");
        bar.setSize(width, picture->height());
        bar.setTouchable(false);
    }
    _back = &emplaceChild<engine::Button>(ui, "style-name-back-button");
    _back->setName("backButton");
    _back->setPosition(BACK_X, (HEIGHT - _back->size().y) / 2);
    _back->onTriggered = [this] {
        // Checked at each press, so onBack may be set after construction, replaced or left empty.
        if (onBack)
            onBack();
    };

    _indicator = &emplaceChild<engine::PageIndicator>(ui, "navigator_n", "navigator_s");
    _indicator->setName("pageIndicator");
    _indicator->setTouchable(false);
    _indicator->setY(INDICATOR_Y);

    _title = &emplaceChild<engine::Label>(ui, std::string(), "style-title-label");
    _title->setName("title");
    _title->setWidth(width);
    _title->setHeight(TITLE_HEIGHT);
    _title->setY(TITLE_Y);
}

void PracticeHeader::setPages(int count, int selected) {
    _indicator->setPageCount(count);
    _indicator->setSelectedIndex(selected);
    // Centred after the count is set, because the count changes the width: 100 wide in a 640
    // header gives x 270.
    _indicator->setX((_width - _indicator->width()) / 2);
}

void PracticeHeader::setSelectedPage(int selected) {
    // The count stays the same here, so the indicator is not centred again; setPages() must have
    // set the count before.
    _indicator->setSelectedIndex(selected);
}

void PracticeHeader::setTitle(const std::string& text) {
    // Plain markup shows the text literally, so characters that look like tags are not
    // interpreted.
    _title->setText(text, engine::Markup::Plain);
}

const std::string& PracticeHeader::titleText() const {
    return _title->text();
}

} // namespace app
