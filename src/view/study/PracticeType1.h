// PracticeType1: the word-block page: one question per practice1 item of the chapter. It reports
// when every item has exactly its number of blocks, and reports itself incomplete again when a
// block is taken back.
#pragma once

#include "src/view/study/PracticePage.h"

#include <vector>

namespace app {

class BlockQuestionItem;

class PracticeType1 final : public PracticePage {
public:
    static constexpr const char* TITLE = "다음 대화를 완성하세요.";

    PracticeType1(engine::UiContext& ui, float width, float height);

    void setItems(const std::vector<const nlohmann::json*>& items) override;
    [[nodiscard]] std::string title() const override { return TITLE; }
    [[nodiscard]] int scoreNum() const { return _scoreNum; }
    [[nodiscard]] const std::vector<BlockQuestionItem*>& questions() const { return _questions; }

    [[nodiscard]] std::string describe() const override { return "PracticeType1"; }

private:
    void onChangeToggleButton();
    void checkScore();

    std::vector<BlockQuestionItem*> _questions;
    int _scoreNum = 0;
};

} // namespace app
