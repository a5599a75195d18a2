/*
 * Lets the user fill blanks from one shared option list that slides up from the bottom of the
 * screen. A tapped row opens the list for its question and blank, remembered in _openItem and
 * _openBlank; a tapped option fills that blank, closes the list and, once no blanks remain, scores
 * the page. attachOptionLayer() must have run before a row tap can open anything.
 * _countForAnswered holds the number of blanks still to fill, not the number answered.
 */
#include "src/view/study/PracticeType2.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "engine/ui/StyleRegistry.h"
#include "src/component/PracticeKit.h"
#include "src/component/QuestionColumn.h"
#include "src/view/study/FillInQuestionItem.h"

#include <algorithm>

namespace app {

namespace {

constexpr const char* PANEL_PICTURE = "prt_optionList";
constexpr engine::Rect PANEL_CENTRE{40, 40, 520, 30};
constexpr float LIST_INSET_X = 24.0f;
constexpr float LIST_INSET_TOP = 18.0f;
constexpr std::uint32_t PICKED_OPTION = 0xE3F6F8;

// One option of the list, centred on its row.
class OptionRenderer final : public engine::ListItemRenderer {
public:
    explicit OptionRenderer(engine::UiContext& ui) {
        // Created before the label so that the highlight lies behind the text; setItem() gives it
        // its real size.
        _highlight = &emplaceChild<engine::Quad>(1.0f, 1.0f, engine::Color::fromRgb(PICKED_OPTION));
        _highlight->setVisible(false);
        _label = &emplaceChild<engine::Label>(ui, std::string(), "large-dark-font-style");
        _label->format().color = engine::Color::fromRgb(practice::DARK_TEXT);
        _label->format().align = engine::HAlign::Centre;
        _label->format().verticalAlign = engine::VAlign::Centre;
        _label->setShrinkToFit(true);
    }

    void setItem(const engine::ListItem& item, std::size_t, float width) override {
        _width = width;
        setName("option_" + item.label);
        // Plain markup shows the option's characters as they are instead of reading them as
        // formatting.
        _label->setText(item.label, engine::Markup::Plain);
        _label->setWidth(width);
        _label->setHeight(PracticeType2::OPTION_ROW_HEIGHT);
        _highlight->setSize(width, PracticeType2::OPTION_ROW_HEIGHT);
    }
    void setSelected(bool selected) override { _highlight->setVisible(selected); }
    [[nodiscard]] engine::Rect contentBounds() const override {
        return {0, 0, _width, PracticeType2::OPTION_ROW_HEIGHT};
    }
    [[nodiscard]] std::string describe() const override { return "OptionRenderer"; }

private:
    engine::Quad* _highlight = nullptr;
    engine::Label* _label = nullptr;
    float _width = 0.0f;
};

} // namespace

PracticeType2::PracticeType2(engine::UiContext& ui, float width, float height)
    : PracticePage(ui, "practiceType2", width, height) {}

void PracticeType2::setItems(const std::vector<const nlohmann::json*>& items) {
    int number = 1;
    for (const auto* entry : items) {
        auto& item = column().add<FillInQuestionItem>(_ui, number++, PracticeContent::fillInItem(*entry),
                                                      practice::ITEM_WIDTH);
        item.onRowTapped = [this, &item](int blank) {
            onChangeAnswer(item, blank);
        };
        // Adds up blanks, not questions: items with 1, 2 and 1 blanks start the count at 4.
        _countForAnswered += item.blankCount();
        _questions.push_back(&item);
    }
}

void PracticeType2::attachOptionLayer(engine::Node& host, float screenWidth, float screenHeight) {
    // The panel takes the bottom quarter. On a screen 960 high the list height is 240, so the
    // panel rests at y 720 when shown and at 960, just off screen, when hidden.
    const float listHeight = screenHeight / 4;
    _panelShownY = screenHeight - listHeight;
    _panelHiddenY = screenHeight;

    // Inactive (hidden) until a line is picked; a tap on it closes the list unchanged.
    _cover = &host.emplaceChild<engine::Button>(_ui);
    _cover->setName("optionCover");
    // Ends where the shown panel begins, so taps on the list do not land on the cover.
    _cover->setSize(screenWidth, _panelShownY);
    _cover->setVisible(false);
    _cover->onTriggered = [this] {
        afterSelectedAnswer();
    };

    _panel = &host.emplaceChild<engine::Node>("optionPanel");
    _panel->setY(_panelHiddenY);
    _panel->setVisible(false);
    if (auto picture = _ui.styles.picture(PANEL_PICTURE)) {
        // Its lower corners lie below the screen.
        auto& background = _panel->emplaceChild<engine::NineSlice>(*picture, PANEL_CENTRE, "background");
        // Taller than the panel by PANEL_CENTRE.y, which is 40, to push the lower corners out of
        // view.
        background.setSize(screenWidth, listHeight + PANEL_CENTRE.y);
    }
    _list =
        &_panel->emplaceChild<engine::List>(_ui, screenWidth - 2 * LIST_INSET_X, listHeight - LIST_INSET_TOP);
    _list->setName("optionList");
    _list->setPosition(LIST_INSET_X, LIST_INSET_TOP);
    _list->setFixedRowHeight(OPTION_ROW_HEIGHT);
    _list->setRendererFactory([this] { return std::make_unique<OptionRenderer>(_ui); });
    _list->onChange = [this](int index, engine::ChangeCause cause) {
        // Only a tap on a real row counts as an answer; the reset to -1 after closing must not
        // fill a blank.
        if (cause == engine::ChangeCause::Tap && index >= 0)
            onChangeExList(index);
    };
}

void PracticeType2::reviewStarts() {
    // Without this, a list left open would still lie over the screen while the questions are
    // locked.
    if (isOptionListOpen())
        afterSelectedAnswer();
}

void PracticeType2::onChangeAnswer(FillInQuestionItem& item, int blank) {
    // Ignores the tap when no layer is attached or a list is already open, so the open blank
    // cannot change under the list.
    if (!_panel || isOptionListOpen())
        return;
    _openItem = &item;
    _openBlank = blank;
    item.highlightRow(blank);
    // Keeps the page from taking touches while the list is open; afterSelectedAnswer() turns them
    // on again.
    setTouchable(false);
    std::vector<engine::ListItem> options;
    for (const auto& option : item.item().options)
        options.push_back({option, {}});
    _list->setItems(std::move(options));
    _cover->setVisible(true);
    _panel->setVisible(true);
    // Stops a closing slide that may still be running, so that two tweens do not drive the panel's
    // Y at once.
    _slide.kill();
    _slide = engine::tweenNode(_ui.app.animator(), *_panel, engine::Seconds{SLIDE_SECONDS},
                               {.ease = engine::Ease::CubicOut})
                 .to(engine::NodeProperty::Y, _panelShownY)
                 .tween()
                 .handle();
}

void PracticeType2::onChangeExList(int index) {
    // While the panel slides away its rows are still there but _openItem is already null, so a
    // late tap ends here.
    if (!_openItem || index >= static_cast<int>(_openItem->item().options.size()))
        return;
    FillInQuestionItem& item = *_openItem;
    // Fills before closing, because afterSelectedAnswer() resets _openItem and _openBlank. The
    // count drops only when fill() returns true.
    if (item.fill(_openBlank, item.item().options[static_cast<std::size_t>(index)]))
        --_countForAnswered;
    afterSelectedAnswer();
    // Once the count has reached zero, each later pick scores and reports the page again, so a
    // changed answer updates the result.
    if (_countForAnswered <= 0)
        evaluate();
}

// Closes the list both after a pick and when it is dismissed; the answer itself is not touched
// here. The state is cleared at once, while the panel stays visible until its slide ends.
void PracticeType2::afterSelectedAnswer() {
    if (!_openItem)
        return;
    _cover->setVisible(false);
    _openItem->highlightRow(-1);
    _openItem = nullptr;
    _openBlank = -1;
    setTouchable(true);
    _slide.kill();
    auto& tween = engine::tweenNode(_ui.app.animator(), *_panel, engine::Seconds{SLIDE_SECONDS},
                                    {.ease = engine::Ease::CubicIn})
                      .to(engine::NodeProperty::Y, _panelHiddenY)
                      .tween();
    // Captures the two nodes rather than this page. The selection is cleared only after the panel
    // is hidden, so the picked row keeps its highlight on the way down.
    tween.onComplete = [panel = _panel, list = _list] {
        panel->setVisible(false);
        list->setSelectedIndex(-1);
    };
    _slide = tween.handle();
}

// Stores a result in each question before sending the event, so a listener that calls
// missedItems() sees the new results.
void PracticeType2::evaluate() {
    _scoreNum = 0;
    for (auto* question : _questions) {
        const bool right = question->isRight();
        question->setResult(right);
        if (right)
            ++_scoreNum;
    }
    sendComplete(static_cast<int>(_questions.size()), _scoreNum);
}

} // namespace app
