// PracticeType2: the fill-in page: one dialogue per practice2 item of the chapter. A tap on a line
// with a blank fades the item's other lines and slides the item's options up over the bottom
// quarter of the screen; picking one fills the blank, a tap above the list closes it unchanged.
// The page reports once no blank is empty, and again after every later choice.
#pragma once

#include "engine/anim/Animation.h"
#include "src/view/study/PracticePage.h"

#include <vector>

namespace engine {
class Button;
class List;
} // namespace engine

namespace app {

class FillInQuestionItem;

class PracticeType2 final : public PracticePage {
public:
    static constexpr const char* TITLE = "다음 대화를 완성하세요.";
    static constexpr double SLIDE_SECONDS = 0.2;
    static constexpr float OPTION_ROW_HEIGHT = 58.0f;

    PracticeType2(engine::UiContext& ui, float width, float height);

    void setItems(const std::vector<const nlohmann::json*>& items) override;
    [[nodiscard]] std::string title() const override { return TITLE; }
    // The option list and the area above it cover the whole screen, so they lie in `host` (the
    // practice screen), over everything else, and go with it.
    void attachOptionLayer(engine::Node& host, float screenWidth, float screenHeight);

    [[nodiscard]] int countForAnswered() const { return _countForAnswered; }
    [[nodiscard]] int scoreNum() const { return _scoreNum; }
    [[nodiscard]] bool isOptionListOpen() const { return _openItem != nullptr; }
    [[nodiscard]] const std::vector<FillInQuestionItem*>& questions() const { return _questions; }
    [[nodiscard]] engine::List* optionList() const { return _list; }
    [[nodiscard]] engine::Button* optionCover() const { return _cover; }

    [[nodiscard]] std::string describe() const override { return "PracticeType2"; }

protected:
    void reviewStarts() override;

private:
    void onChangeAnswer(FillInQuestionItem& item, int blank);
    void onChangeExList(int index);
    void afterSelectedAnswer();
    void evaluate();

    std::vector<FillInQuestionItem*> _questions;
    engine::Node* _panel = nullptr;
    engine::List* _list = nullptr;
    engine::Button* _cover = nullptr;
    engine::AnimationHandle _slide;
    float _panelShownY = 0.0f;
    float _panelHiddenY = 0.0f;
    FillInQuestionItem* _openItem = nullptr;
    int _openBlank = -1;
    int _countForAnswered = 0;
    int _scoreNum = 0;
};

} // namespace app
