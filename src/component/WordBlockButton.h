// WordBlockButton: one word block of a word-block question, a rounded toggle as wide as its
// text. A block that is not chosen asks mayChoose first, so a question can refuse a block beyond
// the number its answer needs.
#pragma once

#include "engine/ui/ToggleButton.h"

#include <functional>

namespace engine {
class NineSlice;
}

namespace app {

class WordBlockButton final : public engine::ToggleButton {
public:
    static constexpr float PADDING_X = 20.0f;
    static constexpr float MIN_WIDTH = 64.0f;

    WordBlockButton(engine::UiContext& ui, const std::string& text);

    // The block's text as written, its trailing space included.
    [[nodiscard]] const std::string& text() const { return _text; }

    // Asked before a tap chooses this block; false refuses the tap and nothing changes.
    std::function<bool()> mayChoose;

    [[nodiscard]] std::string describe() const override { return "WordBlockButton"; }

protected:
    void tapped() override;
    void layoutFace() override;
    [[nodiscard]] std::shared_ptr<engine::TextFormat> currentFormat() const override;

private:
    std::string _text;
    std::shared_ptr<engine::TextFormat> _normalFormat;
    std::shared_ptr<engine::TextFormat> _chosenFormat;
    engine::NineSlice* _normal = nullptr;
    engine::NineSlice* _chosen = nullptr;
};

} // namespace app
