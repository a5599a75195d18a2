/*
 * Answers questions by working out what to tap, dragging it into view and tapping it through the
 * UI driver. The page overload of answer picks the handler for the page's type, and the handlers
 * end in reveal and a tap. Block questions first search for an order of blocks, while fill-in
 * questions open a sliding option list for each blank. The first failure stops the work and is
 * returned, leaving the answers already given in place.
 */
#include "src/shell/tour/PracticeHand.h"

#include "engine/testing/UiDriver.h"
#include "engine/ui/List.h"
#include "engine/ui/ScrollContainer.h"
#include "src/component/BlockQuestionItem.h"
#include "src/component/ChoiceQuestionItem.h"
#include "src/component/NumberedOption.h"
#include "src/component/WordBlockButton.h"
#include "src/content/PracticeContent.h"
#include "src/view/study/FillInQuestionItem.h"
#include "src/view/study/PracticeType0.h"
#include "src/view/study/PracticeType1.h"
#include "src/view/study/PracticeType2.h"

#include <algorithm>

namespace app::hand {

namespace {

// Search the blocks for an order that builds `target` (whitespace removed) from `count` blocks.
bool buildFrom(const std::vector<WordBlockButton*>& blocks, const std::string& target, std::size_t at,
               int left, std::vector<bool>& used, std::vector<WordBlockButton*>& order) {
    // Using up the count is not enough: the pieces must also cover the target to its last
    // character.
    if (left == 0)
        return at == target.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string piece = PracticeContent::withoutWhitespace(blocks[i]->text());
        // A piece must match at the current position: with target "Iamhere" and at = 1, "am" fits
        // and moves the search on to 3. Since at grows by matched pieces alone, it never passes
        // the end of the target.
        if (used[i] || target.compare(at, piece.size(), piece) != 0)
            continue;
        used[i] = true;
        order.push_back(blocks[i]);
        if (buildFrom(blocks, target, at + piece.size(), left - 1, used, order))
            return true;
        // This block led to a dead end, so it is freed for a later position and the next one is
        // tried. That matters when one block's text begins another's.
        order.pop_back();
        used[i] = false;
    }
    return false;
}

std::string lineOf(const std::vector<WordBlockButton*>& order) {
    std::string line;
    for (const auto* block : order)
        line += block->text();
    return line;
}

} // namespace

engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list, engine::Node& node) {
    // The bounds are taken in the content's coordinates, which the scroll position is also
    // compared with.
    if (auto shown = reveal(ui, list, node.bounds(&list.content())); !shown)
        return engine::Error{node.name() + ": " + shown.error().message};
    return {};
}

engine::Status reveal(engine::testing::UiDriver& ui, engine::ScrollContainer& list, engine::Rect target) {
    // Along the list's axis: down a column, or across a row.
    const bool across = list.axis() == engine::ScrollAxis::Horizontal;
    const float start = across ? target.x : target.y;
    const float length = across ? target.width : target.height;
    // The position is read afresh for each drag, since a drag may move the list by more or less
    // than asked. The limit ends the loop when the list cannot scroll far enough.
    for (int attempt = 0; attempt < 60; ++attempt) {
        const float first = across ? list.scrollPosition().x : list.scrollPosition().y;
        const float view = across ? list.viewSize().x : list.viewSize().y;
        const bool fits = length <= view;
        // A target longer than the view can never fit, so it counts as shown once its start lies
        // in the first half of the view.
        if (start >= first && (fits ? start + length <= first + view : start < first + view / 2))
            return {};
        // Aims to centre a target that fits, or to put a longer one's start 20 inside the view.
        // With a view of 800 at scroll 0 and a target at 1000 of length 100, the offset is 650,
        // cut to a step of 280. If the list follows exactly, the second drag brings it to 560 and
        // the target is inside.
        const float offset = fits ? start + length / 2 - (first + view / 2) : start - first - 20;
        const float step = std::clamp(offset, -view * 0.35f, view * 0.35f);
        const engine::Vec2 middle = list.localToGlobal({list.viewSize().x / 2, list.viewSize().y / 2});
        // The finger moves against the scroll: a positive step drags up or left to bring later
        // content in.
        const engine::Vec2 to =
            across ? engine::Vec2{middle.x - step, middle.y} : engine::Vec2{middle.x, middle.y - step};
        // Slowly, so that the list hardly carries on after the finger lifts.
        ui.drag(middle, to, engine::Seconds{0.8});
        ui.advance(1.5);
    }
    return engine::Error{"could not scroll it into view"};
}

engine::Status tapInList(engine::testing::UiDriver& ui, engine::ScrollContainer& list, engine::Node& node) {
    if (auto shown = reveal(ui, list, node); !shown)
        return shown;
    return ui.tap(node);
}

engine::Status answer(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                      ChoiceQuestionItem& question, Answer how) {
    const auto& options = question.question().options;
    // A question that has no option of the kind asked for takes its first.
    const bool anyFits = std::any_of(options.begin(), options.end(), [&](const auto& option) {
        return option.isCorrect == (how == Answer::Right);
    });
    // The first option of the wanted kind is tapped and ends the loop, so the error below is left
    // for a question with no options.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (anyFits && options[i].isCorrect != (how == Answer::Right))
            continue;
        if (auto shown = reveal(ui, list, question.option(i)); !shown)
            return shown;
        auto tapped = ui.tap(question.option(i));
        ui.advance(0.1);
        return tapped;
    }
    return engine::Error{question.name() + " has no " + (how == Answer::Right ? "right" : "wrong") +
                         " option"};
}

engine::Status fill(engine::testing::UiDriver& ui, PracticeType2& page, FillInQuestionItem& question,
                    int blank, Answer how) {
    auto& row = question.row(blank);
    if (auto shown = reveal(ui, page, row); !shown)
        return shown;
    if (auto tapped = ui.tap(row); !tapped)
        return tapped;
    // The option list must finish sliding in before its rows are dragged or tapped.
    ui.advance(PracticeType2::SLIDE_SECONDS + 0.1);
    const auto& options = question.item().options;
    const std::string want = question.item().correctAns[static_cast<std::size_t>(blank)];
    std::size_t index = options.size();
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The stored answer wears braces, so option "is" matches "{is}". Comparing the two truth
        // values takes the first match for Right and the first mismatch for Wrong.
        if (("{" + options[i] + "}" == want) == (how == Answer::Right)) {
            index = i;
            break;
        }
    }
    if (index == options.size())
        return engine::Error{question.name() + ": no " + (how == Answer::Right ? "right" : "wrong") +
                             " option"};
    auto& list = *page.optionList();
    // The row's place comes from the list's own measures, because the renderer is asked for after
    // scrolling and may be null for a row out of view.
    if (auto shown =
            reveal(ui, list, engine::Rect{0, list.rowTop(index), list.rowWidth(), list.rowHeight(index)});
        !shown)
        return shown;
    auto* renderer = list.rendererFor(index);
    if (!renderer)
        return engine::Error{"option " + options[index] + " has no row in view"};
    auto tapped = ui.tap(*renderer);
    // Lets the list slide away again, so the next blank can be tapped.
    ui.advance(PracticeType2::SLIDE_SECONDS + 0.1);
    return tapped;
}

engine::Status answer(engine::testing::UiDriver& ui, PracticeType2& page, FillInQuestionItem& question,
                      Answer how) {
    for (int blank = 0; blank < question.blankCount(); ++blank)
        if (auto filled = fill(ui, page, question, blank, how); !filled)
            return filled;
    return {};
}

std::vector<WordBlockButton*> blocksFor(const BlockQuestionItem& question, Answer how) {
    const auto& blocks = question.blocks();
    const int count = question.item().exNum;
    for (const auto& accepted : question.item().accepted) {
        std::vector<bool> used(blocks.size(), false);
        std::vector<WordBlockButton*> order;
        // An accepted answer these blocks cannot build is passed over for the next one.
        if (!buildFrom(blocks, accepted, 0, count, used, order))
            continue;
        if (how == Answer::Right)
            return order;
        // Turned around, or a block traded for one the answer leaves out.
        std::reverse(order.begin(), order.end());
        // The reversed order is checked because it may still be right, as with a single block or
        // when it spells another accepted answer.
        if (!question.item().isRight(lineOf(order)))
            return order;
        std::reverse(order.begin(), order.end());
        for (auto* other : blocks) {
            if (std::find(order.begin(), order.end(), other) != order.end())
                continue;
            auto traded = order;
            // The last block alone is traded: I, am, here with a spare "there" becomes I, am,
            // there. The result is checked too, since a spare may carry the same text or make
            // another accepted answer.
            traded.back() = other;
            if (!question.item().isRight(lineOf(traded)))
                return traded;
        }
    }
    return {};
}

engine::Status answer(engine::testing::UiDriver& ui, engine::ScrollContainer& list,
                      BlockQuestionItem& question, Answer how) {
    const auto order = blocksFor(question, how);
    // A question that needs zero blocks also gives an empty order, and that counts as answered
    // with no taps.
    if (order.empty() && question.item().exNum > 0)
        return engine::Error{question.name() + ": no " + (how == Answer::Right ? "right" : "wrong") +
                             " order of its blocks"};
    for (auto* block : order) {
        if (auto shown = reveal(ui, list, *block); !shown)
            return shown;
        if (auto tapped = ui.tap(*block); !tapped)
            return tapped;
        ui.advance(0.1);
    }
    return {};
}

engine::Status answer(engine::testing::UiDriver& ui, PracticePage& page, Answer how) {
    // The question's type selects the overload, so one loop serves choice and block pages, with
    // the page itself as the list to scroll.
    auto each = [&](const auto& questions) -> engine::Status {
        for (auto* question : questions)
            if (auto answered = answer(ui, page, *question, how); !answered)
                return answered;
        return {};
    };
    if (auto* choices = dynamic_cast<PracticeType0*>(&page))
        return each(choices->questions());
    if (auto* blocks = dynamic_cast<PracticeType1*>(&page))
        return each(blocks->questions());
    // Fill-in questions need the page as its own type, because the option list belongs to it, so
    // they cannot share the loop above.
    if (auto* fillIn = dynamic_cast<PracticeType2*>(&page)) {
        for (auto* question : fillIn->questions())
            if (auto answered = answer(ui, *fillIn, *question, how); !answered)
                return answered;
        return {};
    }
    return engine::Error{page.name() + ": not a practice page this hand knows"};
}

} // namespace app::hand
