// PracticeType0: the sentence-choice page: the chapter's practice0 items as questions of two or
// three options. It reports once every question has a choice, and again after every change.
#pragma once

#include "src/view/study/PracticePage.h"

#include <vector>

namespace app {

class ChoiceQuestionItem;

class PracticeType0 final : public PracticePage {
public:
    static constexpr const char* TITLE = "3문항 중 옳은 문장을 고르세요.";

    PracticeType0(engine::UiContext& ui, float width, float height);

    void setItems(const std::vector<const nlohmann::json*>& items) override;
    [[nodiscard]] std::string title() const override { return TITLE; }
    // Right questions at the last evaluation.
    [[nodiscard]] int scoreNum() const { return _scoreNum; }
    [[nodiscard]] const std::vector<ChoiceQuestionItem*>& questions() const { return _questions; }

    [[nodiscard]] std::string describe() const override { return "PracticeType0"; }

protected:
    [[nodiscard]] int firstItemOf(std::size_t question) const override;

private:
    void isAllSelectedAnswer();

    std::vector<ChoiceQuestionItem*> _questions;
    int _scoreNum = 0;
};

} // namespace app
