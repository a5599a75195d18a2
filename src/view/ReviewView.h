// ReviewView: a review round of the learner's mistakes: the questions due today, ten at most and
// the longest due first, one at a time on the practice's own page kinds. The check button marks
// the answer and moves the question along its schedule; then the right answer shows, with a way
// to the grammar page that explains it, and the button leads on. It grants nothing and sends
// nothing, so it cannot be farmed.
#pragma once

#include "engine/ui/Screen.h"
#include "src/app/ReviewManager.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class CheckButton;
class GrammarSheet;
class PracticeHeader;
class PracticePage;

class ReviewView final : public engine::Screen {
public:
    static constexpr float CARD_WIDTH = 600.0f;
    static constexpr float CARD_GAP = 16.0f; // between the card and the check button

    explicit ReviewView(engine::UiContext& ui);

    [[nodiscard]] std::size_t questionCount() const { return _questions.size(); }
    [[nodiscard]] std::size_t currentQuestion() const { return _current; }
    [[nodiscard]] const ReviewManager::DueQuestion* question() const;
    [[nodiscard]] PracticePage* page() const { return _page; }
    [[nodiscard]] CheckButton& checkButton() const { return *_check; }
    // The right answer's card, once the answer is marked; null before.
    [[nodiscard]] engine::Node* answerCard() const { return _card; }
    [[nodiscard]] const std::vector<engine::Button*>& grammarLinks() const { return _links; }
    [[nodiscard]] int rightCount() const { return _right; }
    [[nodiscard]] bool isGrammarUp() const;

    [[nodiscard]] std::string describe() const override { return "ReviewView"; }

private:
    void showQuestion(std::size_t index);
    void pageReported(const engine::Event& event);
    void checkTapped();
    void showAnswer(bool right);
    // The grammar pages (from 1 among the chapter's) the question leads to: the ones it names,
    // else every page of its chapter; none for a question of no chapter (the level test).
    [[nodiscard]] std::vector<int> grammarPagesOf(const ReviewManager::DueQuestion& due) const;
    void addGrammarLinks(engine::Node& card, float y);
    void openGrammar(int page);
    void finish();
    void backPressed();
    void leave();

    engine::UiContext& _ui;
    float _width = 0.0f;
    float _height = 0.0f;
    std::vector<ReviewManager::DueQuestion> _questions;
    std::size_t _current = 0;
    PracticeHeader* _header = nullptr;
    engine::Node* _pageLayer = nullptr;   // the current page, under the button and the card
    engine::Node* _optionLayer = nullptr; // the fill-in page's option list, over everything
    PracticePage* _page = nullptr;
    CheckButton* _check = nullptr;
    engine::Node* _card = nullptr;
    std::vector<engine::Button*> _links;
    GrammarSheet* _sheet = nullptr; // from a link's tap until it has slid down
    bool _complete = false;         // the page has every answer
    bool _pageRight = false;        // and they are right
    bool _marked = false;           // the check button was tapped on this question
    int _right = 0;
    bool _leaving = false;
};

} // namespace app
