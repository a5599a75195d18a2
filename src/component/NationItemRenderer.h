// NationItemRenderer: a row of the nation picker, the nation's flag beside its name. The flags
// come with the "flags" folder; a row drawn before it has loaded shows the name alone.
#pragma once

#include "engine/ui/List.h"

namespace engine {
class Image;
class Label;
class Quad;
struct UiContext;
} // namespace engine

namespace app {

class NationItemRenderer final : public engine::ListItemRenderer {
public:
    static constexpr float HEIGHT = 60.0f;
    static constexpr float FLAG_WIDTH = 42.0f;
    static constexpr float FLAG_HEIGHT = 28.0f;
    static constexpr const char* FLAG_FOLDER = "flags";

    explicit NationItemRenderer(engine::UiContext& ui);

    // The item's value is the nation code (an int).
    void setItem(const engine::ListItem& item, std::size_t index, float width) override;
    void setSelected(bool selected) override;

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, HEIGHT}; }
    [[nodiscard]] std::string describe() const override { return "NationItemRenderer"; }

private:
    engine::Quad* _highlight = nullptr;
    engine::Quad* _separator = nullptr;
    engine::Image* _flag = nullptr;
    engine::Label* _label = nullptr;
    float _width = 0.0f;
};

} // namespace app
