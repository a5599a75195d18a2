// TitleBar: the bar across the top of a list screen - the "titleBar" picture, the screen's title
// centred on it and the back button at its left (touch area at least 90 x 90).
#pragma once

#include "engine/display/Node.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class TitleBar final : public engine::Node {
public:
    static constexpr float HEIGHT = 100.0f;
    static constexpr float BACK_X = 10.0f;
    static constexpr float BACK_Y = 18.0f;

    TitleBar(engine::UiContext& ui, const std::string& title);

    [[nodiscard]] engine::Button& backButton() const { return *_back; }
    [[nodiscard]] engine::Label& title() const { return *_title; }
    // The back button's action.
    std::function<void()> onBack;

    [[nodiscard]] std::string describe() const override { return "TitleBar"; }

private:
    engine::Button* _back = nullptr;
    engine::Label* _title = nullptr;
};

} // namespace app
