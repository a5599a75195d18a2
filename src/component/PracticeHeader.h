// PracticeHeader: the bar across the top of the practice and review screens: the bar picture, the
// back button at its left, the page indicator and, under it, the title.
#pragma once

#include "engine/display/Node.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
class PageIndicator;
struct UiContext;
} // namespace engine

namespace app {

class PracticeHeader final : public engine::Node {
public:
    static constexpr float HEIGHT = 142.0f;

    PracticeHeader(engine::UiContext& ui, float width);

    // One symbol per page, `selected` marked, centred.
    void setPages(int count, int selected);
    void setSelectedPage(int selected);
    void setTitle(const std::string& text);
    [[nodiscard]] const std::string& titleText() const;
    [[nodiscard]] engine::Button& backButton() const { return *_back; }

    // The back button's action.
    std::function<void()> onBack;

    [[nodiscard]] std::string describe() const override { return "PracticeHeader"; }

private:
    float _width = 0.0f;
    engine::Button* _back = nullptr;
    engine::PageIndicator* _indicator = nullptr;
    engine::Label* _title = nullptr;
};

} // namespace app
