// FillInQuestionItem: a fill-in dialogue: one row per line, with the speaker's badge, and a blank
// in some of them that shows the option chosen for it. A tap on a row with a blank asks the page
// to offer the options (onRowTapped); rows without one take no taps.
#pragma once

#include "src/component/QuestionItem.h"
#include "src/content/PracticeContent.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

namespace app {

class FillInQuestionItem final : public QuestionItem {
public:
    static constexpr const char* HEAD = "보기 가운데 가장 적절한 말을 고르세요.";
    static constexpr float FADED_ALPHA = 0.4f;

    FillInQuestionItem(engine::UiContext& ui, int number, FillInItem item, float width);

    [[nodiscard]] const FillInItem& item() const { return _item; }
    [[nodiscard]] int blankCount() const { return _item.blankCount(); }
    // Per blank, "{" + chosen option + "}", or empty while it has none.
    [[nodiscard]] const std::vector<std::string>& statusAnswered() const { return _statusAnswered; }
    // Puts the option in the blank; true when the blank had no answer before.
    bool fill(int blank, const std::string& option);
    [[nodiscard]] bool isRight() const { return _item.isRight(_statusAnswered); }
    // The row of the blank picked, the others at 40 %; -1: every row as it was.
    void highlightRow(int blank);
    void setLocked(bool locked) override;
    // The row that holds the blank (from 0).
    [[nodiscard]] engine::Button& row(int blank) const {
        return *_blankRows.at(static_cast<std::size_t>(blank));
    }

    std::function<void(int blank)> onRowTapped;

    [[nodiscard]] std::string describe() const override { return "FillInQuestionItem"; }

private:
    void layoutRows();

    FillInItem _item;
    engine::Image* _picture = nullptr;
    std::vector<engine::Button*> _rows;      // one per line
    std::vector<engine::Button*> _blankRows; // one per blank, in line order
    std::vector<std::string> _statusAnswered;
};

} // namespace app
