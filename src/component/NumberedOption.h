// NumberedOption: one option of a sentence-choice question: its number in a round toggle and its
// text beside it, the whole row being the touch area. Once chosen it stays chosen; the question
// moves the choice by unchoosing the others.
#pragma once

#include "engine/ui/ToggleButton.h"

namespace app {

class NumberedOption final : public engine::ToggleButton {
public:
    static constexpr float TEXT_GAP = 14.0f;

    // `number` from 1; the text is shown as written, wrapped within `width`.
    NumberedOption(engine::UiContext& ui, int number, const std::string& text, float width);

    [[nodiscard]] const std::string& text() const { return _textValue; }
    [[nodiscard]] std::string describe() const override { return "NumberedOption"; }

protected:
    void tapped() override;
    void layoutFace() override;

private:
    engine::Label* _text = nullptr;
    std::string _textValue;
    float _width;
};

} // namespace app
