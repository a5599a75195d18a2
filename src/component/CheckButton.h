// CheckButton: the practice's check button, resting hidden below the screen until a page is
// answered; it slides up to take a tap and down again to take none.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/ui/Button.h"

namespace app {

class CheckButton final : public engine::Button {
public:
    static constexpr float BOTTOM_GAP = 36.0f;
    static constexpr double SLIDE_SECONDS = 0.2;

    // Centred in `screenWidth`, below `screenHeight` at first.
    CheckButton(engine::UiContext& ui, float screenWidth, float screenHeight);

    void slide(bool up);
    // Gone for good (review): no slide, no tap.
    void retire();
    [[nodiscard]] bool isUp() const { return _up; }

    [[nodiscard]] std::string describe() const override { return "CheckButton"; }

private:
    engine::UiContext& _ui;
    float _screenHeight = 0.0f;
    engine::AnimationHandle _slide;
    bool _up = false;
};

} // namespace app
