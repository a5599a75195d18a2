// PracticeHand: a learner's hand on the practice and level-test questions (and on any scrolling
// list), for the screenshot tour and the flow tests: it scrolls a question into view by dragging
// and answers it, right or wrong, by taps through the UI driver.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"

#include <vector>

namespace engine {
class Node;
class ScrollContainer;
namespace testing {
class UiDriver;
}
} // namespace engine

namespace app {
class BlockQuestionItem;
class ChoiceQuestionItem;
class FillInQuestionItem;
class PracticePage;
class PracticeType2;
class WordBlockButton;
} // namespace app

namespace app::hand {

enum class Answer { Right, Wrong };

// Drags `list` (a column or a row) until `node` (or a rectangle of its content) lies inside its
// view, as much of it as fits.
[[nodiscard]] engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    engine::Node& node);
[[nodiscard]] engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    engine::Rect inContent);
// Reveals `node` in `list`, then taps it.
[[nodiscard]] engine::Status tapInList(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                       engine::Node& node);
// Taps the question's right option, or a wrong one (its first when it has none of that kind).
[[nodiscard]] engine::Status answer(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    ChoiceQuestionItem& question, Answer how);
// Taps exactly as many blocks as the answer needs, in an order that is right, or wrong.
[[nodiscard]] engine::Status answer(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    BlockQuestionItem& question, Answer how);
// Opens the blank's option list, drags it to the option and taps it; Answer::Wrong picks the
// first option that is not the blank's answer.
[[nodiscard]] engine::Status fill(engine::testing::UiDriver& ui, PracticeType2& page,
                                  FillInQuestionItem& question, int blank, Answer how);
// Every blank of the question.
[[nodiscard]] engine::Status answer(engine::testing::UiDriver& ui, PracticeType2& page,
                                    FillInQuestionItem& question, Answer how);
// Every question of a page of any kind, each right or each wrong.
[[nodiscard]] engine::Status answer(engine::testing::UiDriver& ui, PracticePage& page, Answer how);
// The blocks that build the answer, in order (duplicate texts: any of them), or an order of as
// many blocks that is wrong; empty when there is none.
[[nodiscard]] std::vector<WordBlockButton*> blocksFor(const BlockQuestionItem& question, Answer how);

} // namespace app::hand
