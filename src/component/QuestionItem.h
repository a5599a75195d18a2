// QuestionItem: the frame every practice and level-test question shares: its number picture,
// its head text beside it, a right-or-wrong mark that stays hidden until review, and a dotted
// separator under it. The kinds of question fill the space between head and separator.
#pragma once

#include "engine/display/Node.h"

#include <string>

namespace engine {
class Image;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class QuestionItem : public engine::Node {
public:
    static constexpr float NUMBER_SIZE = 56.0f;
    static constexpr float HEAD_X = 68.0f;
    static constexpr float SEPARATOR_GAP = 26.0f;

    // `number` from 1 picks "exp_number" + number; `headHtml` is rich text.
    QuestionItem(engine::UiContext& ui, int number, const std::string& headHtml, float width);

    // Chooses the mark ("marking_right" or "marking_wrong"); it shows only after showMark().
    void setResult(bool right);
    void showMark();
    [[nodiscard]] bool isMarkShown() const;
    [[nodiscard]] bool resultIsRight() const { return _right; }
    // A locked question takes no answer (review, or a finished test).
    virtual void setLocked(bool locked) = 0;

    [[nodiscard]] float itemWidth() const { return _width; }
    [[nodiscard]] float itemHeight() const { return _height; }
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "QuestionItem"; }

protected:
    // Where the question's own parts begin, under the number and the head.
    [[nodiscard]] float headBottom() const { return _headBottom; }
    // Puts the separator under `bottom` and fixes the item's height there; again after a change.
    void finishAt(float bottom);

    engine::UiContext& _ui;

private:
    float _width;
    float _height = 0.0f;
    float _headBottom = 0.0f;
    engine::Image* _mark = nullptr;
    engine::Node* _separator = nullptr;
    bool _right = false;
};

} // namespace app
