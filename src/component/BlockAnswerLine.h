// BlockAnswerLine: the line a word-block question rebuilds: its leading text, the underlined
// answer field, its trailing text. The field's room is measured on the correct answer, so the
// trailing text keeps its place while blocks are chosen; what does not fit the row moves to the
// next one, and an answer wider than the row wraps.
#pragma once

#include "engine/display/Node.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class BlockAnswerLine final : public engine::Node {
public:
    // Between the end of the answer and the end of its underline.
    static constexpr float FIELD_PADDING = 16.0f;

    BlockAnswerLine(engine::UiContext& ui, const std::string& prefix, const std::string& suffix,
                    const std::string& roomText, float width);

    void setAnswer(const std::string& text);
    [[nodiscard]] const std::string& answer() const { return _answerText; }
    [[nodiscard]] float lineHeight() const { return _height; }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "BlockAnswerLine"; }

private:
    void layout();

    engine::UiContext& _ui;
    std::string _roomText;
    std::string _answerText;
    float _width;
    float _height = 0.0f;
    engine::Label* _prefix = nullptr;
    engine::Label* _answer = nullptr;
    engine::Label* _suffix = nullptr;
    engine::Node* _underlines = nullptr;
};

} // namespace app
