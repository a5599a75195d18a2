// PracticePage: what the practice screen asks of each of its pages (sentence choice, word blocks,
// fill-in): a vertically scrolling column of questions built from a whole practice file for one
// chapter, a review mode that shows every mark and stops all input, and the "completeItem" event:
// with a PageScore when every question is answered, without one when the page became incomplete.
#pragma once

#include "engine/ui/ScrollContainer.h"

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace app {

class QuestionColumn;

// The payload of a complete page: its questions and how many are answered right.
struct PageScore {
    int questions = 0;
    int right = 0;
    friend bool operator==(const PageScore&, const PageScore&) = default;
};

class PracticePage : public engine::ScrollContainer {
public:
    static constexpr const char* COMPLETE_ITEM = "completeItem";

    PracticePage(engine::UiContext& ui, std::string name, float width, float height);

    // Builds the questions of the chapter from the whole file; lesson and chapter from 1.
    void setData(const nlohmann::json& file, int lesson, int chapter);
    // Builds the questions of these items, in order (the review asks one question at a time).
    virtual void setItems(const std::vector<const nlohmann::json*>& items) = 0;
    // Back to the top, every mark shown, no answer taken any more.
    void setReviewMode();
    [[nodiscard]] bool isInReview() const { return _review; }
    // The title the practice screen shows above this kind of page.
    [[nodiscard]] virtual std::string title() const = 0;
    [[nodiscard]] QuestionColumn& column() const { return *_column; }
    // Where the questions answered wrong at the last evaluation begin among the items the page was
    // built from (positions from 0), in order.
    [[nodiscard]] std::vector<int> missedItems() const;

protected:
    void sendComplete(int questions, int right);
    // Only the word-block page becomes incomplete again.
    void sendIncomplete();
    // Before review locks every question (the fill-in page closes its option list).
    virtual void reviewStarts() {}
    // The position of a question's first item; one item per question unless a kind says otherwise.
    [[nodiscard]] virtual int firstItemOf(std::size_t question) const { return static_cast<int>(question); }

private:
    QuestionColumn* _column = nullptr;
    bool _review = false;
};

} // namespace app
