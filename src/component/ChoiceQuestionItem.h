// ChoiceQuestionItem: a sentence-choice question: its title, the sentence with the blank for the
// kinds that ask for an expression, and numbered options of which one can be chosen. The choice
// moves but is never cleared; the question reports each move through onChange.
#pragma once

#include "src/component/QuestionItem.h"
#include "src/content/PracticeContent.h"

#include <functional>
#include <vector>

namespace app {

class NumberedOption;

class ChoiceQuestionItem final : public QuestionItem {
public:
    ChoiceQuestionItem(engine::UiContext& ui, int number, ChoiceQuestion question, const std::string& title,
                       float width);

    // -1 before the first choice.
    [[nodiscard]] int choice() const { return _choice; }
    [[nodiscard]] bool hasChoice() const { return _choice >= 0; }
    [[nodiscard]] bool isRight() const { return _question.isRight(_choice); }
    [[nodiscard]] const ChoiceQuestion& question() const { return _question; }
    [[nodiscard]] NumberedOption& option(std::size_t index) const { return *_options.at(index); }
    [[nodiscard]] std::size_t optionCount() const { return _options.size(); }
    void setLocked(bool locked) override;

    // After the learner's tap has moved the choice.
    std::function<void()> onChange;

    [[nodiscard]] std::string describe() const override { return "ChoiceQuestionItem"; }

private:
    void chosen(std::size_t index);

    ChoiceQuestion _question;
    std::vector<NumberedOption*> _options;
    int _choice = -1;
};

} // namespace app
