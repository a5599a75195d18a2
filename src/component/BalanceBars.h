// BalanceBars: the learner's gold ("1200 G") and gems ("30") in two bars side by side, as the
// top right of the profile screen and of the item box shows them. They show the save record's
// balances when made and when refreshed.
#pragma once

#include "engine/display/Node.h"

#include <string>

namespace engine {
class Label;
struct UiContext;
} // namespace engine

namespace app {

class BalanceBars final : public engine::Node {
public:
    static constexpr const char* GOLD_PICTURE = "bar_gold";
    static constexpr const char* GEM_PICTURE = "bar_gem";
    static constexpr float BAR_WIDTH = 230.0f;
    static constexpr float BAR_HEIGHT = 64.0f;
    static constexpr float GAP = 6.0f;

    explicit BalanceBars(engine::UiContext& ui);

    // Reads the balances from the save record again.
    void refresh();
    [[nodiscard]] engine::Label& goldText() const { return *_gold; }
    [[nodiscard]] engine::Label& gemText() const { return *_gems; }

    [[nodiscard]] engine::Rect contentBounds() const override {
        return {0, 0, 2 * BAR_WIDTH + GAP, BAR_HEIGHT};
    }
    [[nodiscard]] std::string describe() const override { return "BalanceBars"; }

private:
    engine::Label& addBar(engine::UiContext& ui, const std::string& picture, const std::string& name,
                          float x);

    engine::Label* _gold = nullptr;
    engine::Label* _gems = nullptr;
};

} // namespace app
