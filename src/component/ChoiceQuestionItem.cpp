/*
 * Stacks an optional blank sentence and the numbered options under the head, and keeps one option
 * chosen at a time. A tap that selects an option goes through its onChange to chosen, which
 * records the index, unselects the others and then calls the question's own onChange. The options'
 * order matches the question's, so an index means the same in both.
 */
#include "src/component/ChoiceQuestionItem.h"

#include "engine/ui/Label.h"
#include "src/component/NumberedOption.h"
#include "src/component/PracticeKit.h"
#include "src/content/ContentMarkup.h"

namespace app {

namespace {

constexpr float SENTENCE_INDENT = 12.0f;
constexpr float OPTION_GAP = 12.0f;

} // namespace

ChoiceQuestionItem::ChoiceQuestionItem(engine::UiContext& ui, int number, ChoiceQuestion question,
                                       const std::string& title, float width)
    : QuestionItem(ui, number, ContentMarkup::escapeHtml(title), width)
    , _question(std::move(question)) {
    float y = headBottom();
    if (_question.offersBlocks()) {
        auto& sentence = emplaceChild<engine::Label>(ui, std::string(), "large-dark-font-style");
        sentence.setName("sentence");
        sentence.setText(_question.blankSentence, engine::Markup::Plain);
        sentence.format().color = engine::Color::fromRgb(practice::KEY_COLOR);
        sentence.format().verticalAlign = engine::VAlign::Top;
        sentence.setWidth(width - SENTENCE_INDENT);
        sentence.setWordWrap(engine::WordWrap::Yes);
        sentence.setPosition(SENTENCE_INDENT, y);
        // The height is read after the width and wrapping are set, since a wrapped sentence pushes
        // the options further down.
        y += sentence.textHeight() + practice::PART_GAP;
    }
    for (std::size_t i = 0; i < _question.options.size(); ++i) {
        auto& option =
            emplaceChild<NumberedOption>(ui, static_cast<int>(i) + 1, _question.options[i].text, width);
        option.setPosition(0, y);
        option.onChange = [this, i](engine::ToggleButton& toggle, engine::ChangeCause cause) {
            // Selection changes made by code are ignored here, so they neither move the choice nor
            // call the question's onChange.
            if (cause == engine::ChangeCause::Tap && toggle.isSelected())
                chosen(i);
        };
        _options.push_back(&option);
        y += option.size().y + OPTION_GAP;
    }
    // Takes off the gap added after the last option.
    finishAt(y - OPTION_GAP);
}

void ChoiceQuestionItem::setLocked(bool locked) {
    for (auto* option : _options)
        option->setTouchable(!locked);
}

void ChoiceQuestionItem::chosen(std::size_t index) {
    _choice = static_cast<int>(index);
    for (std::size_t i = 0; i < _options.size(); ++i)
        if (i != index)
            _options[i]->setSelected(false, engine::ChangeCause::Code, engine::Notify::No);
    if (onChange)
        onChange();
}

} // namespace app
