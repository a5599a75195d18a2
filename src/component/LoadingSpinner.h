// LoadingSpinner: the blocking spinner's picture, an indeterminate progress ring that turns
// while it is shown. Root shows it over everything and blocks touches meanwhile.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"

namespace engine {
class Animator;
}

namespace app {

class LoadingSpinner final : public engine::Node {
public:
    static constexpr float SIZE = 48.0f;
    static constexpr float SCALE = 1.2f;
    static constexpr std::uint32_t COLOR = 0x00BCD4;

    explicit LoadingSpinner(engine::Animator& animator);

    void show();
    void hide();

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, SIZE, SIZE}; }
    void draw(engine::RenderContext& context) const override;
    [[nodiscard]] std::string describe() const override { return "LoadingSpinner"; }

private:
    engine::Animator& _animator;
    engine::AnimationHandle _turn;
};

} // namespace app
