// CardPanel: a white card (the "bookMarkList" nine-slice) of a given size, with an optional
// heading at its top left; what it holds is added to it by its owner.
#pragma once

#include "engine/display/Node.h"

#include <string>

namespace engine {
class Label;
struct UiContext;
} // namespace engine

namespace app {

class CardPanel final : public engine::Node {
public:
    static constexpr const char* PICTURE = "bookMarkList";
    static constexpr engine::Rect PICTURE_CENTRE{30, 30, 566, 45};
    // The card's own edge and shadow lie inside this margin of the picture.
    static constexpr float INSET = 18.0f;
    static constexpr float HEADING_SIZE = 24.0f;
    // Below a heading, the panel's contents start this far down.
    static constexpr float HEADING_HEIGHT = 56.0f;

    CardPanel(engine::UiContext& ui, float width, float height, const std::string& heading = {});

    // Changes the card's size (its heading stays).
    void setSize(float width, float height);
    [[nodiscard]] float panelWidth() const { return _width; }
    [[nodiscard]] float panelHeight() const { return _height; }
    // Where contents start: below the heading, or at the inset.
    [[nodiscard]] float contentTop() const;
    [[nodiscard]] engine::Label* heading() const { return _heading; }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "CardPanel"; }

private:
    engine::Node* _background = nullptr;
    engine::Label* _heading = nullptr;
    float _width;
    float _height;
};

} // namespace app
