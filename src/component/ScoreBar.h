// ScoreBar: a score of 0 to 100 written score + " 점" over a bar filled to that part (the
// practice result and the level-test result).
#pragma once

#include "engine/display/Node.h"

namespace engine {
struct UiContext;
}

namespace app {

class ScoreBar final : public engine::Node {
public:
    static constexpr float WIDTH = 420.0f;
    static constexpr float TEXT_HEIGHT = 52.0f;
    static constexpr float BAR_HEIGHT = 60.0f;
    static constexpr float HEIGHT = TEXT_HEIGHT + BAR_HEIGHT;

    ScoreBar(engine::UiContext& ui, int score);

    [[nodiscard]] static std::string scoreText(int score) { return std::to_string(score) + " 점"; }
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, WIDTH, HEIGHT}; }
    [[nodiscard]] std::string describe() const override { return "ScoreBar"; }
};

} // namespace app
