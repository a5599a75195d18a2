// What the practice and level-test flows share: the built content files and the pictures the
// questions use in the test installation, and a learner's hand that scrolls a question into view
// by dragging and answers it, right or wrong, by taps.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <string>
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
class PracticeType2;
class WordBlockButton;
} // namespace app

namespace app::testing {

enum class Answer { Right, Wrong };

// Copies the named files of the built package's "json" folder (OV_PACKAGE_DIR) into `install`.
void copyPackageJson(const std::filesystem::path& install, const std::vector<std::string>& names);
// Plain pictures under the names the questions, pages and results draw.
void writePracticePictures(const std::filesystem::path& install);

// Drags `list` until `node` (or a rectangle of its content) lies inside its view, as much of it as
// fits.
[[nodiscard]] engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    engine::Node& node);
[[nodiscard]] engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                                    engine::Rect inContent);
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
// The blocks that build the answer, in order (duplicate texts: any of them), or an order of as
// many blocks that is wrong; empty when there is none.
[[nodiscard]] std::vector<WordBlockButton*> blocksFor(const BlockQuestionItem& question, Answer how);

// The nodes of type T under `root`, in draw order.
template <typename T>
std::vector<T*> nodesOf(engine::Node& root);

} // namespace app::testing

#include "engine/display/Node.h"

namespace app::testing {

template <typename T>
std::vector<T*> nodesOf(engine::Node& root) {
    std::vector<T*> found;
    if (auto* self = dynamic_cast<T*>(&root))
        found.push_back(self);
    for (const auto& child : root.children())
        for (T* node : nodesOf<T>(*child))
            found.push_back(node);
    return found;
}

} // namespace app::testing
