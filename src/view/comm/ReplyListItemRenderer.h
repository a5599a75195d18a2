// ReplyListItemRenderer: one reply under an open post: the replier's line and the whole text. The
// row's height follows the text: 190 + (lines - 1) x 26.
#pragma once

#include "engine/text/TextFormat.h"
#include "engine/ui/List.h"

#include <memory>

namespace engine {
class Label;
struct UiContext;
} // namespace engine

namespace app {

class BoardCard;
class PictureCache;
class PostHeader;
struct ReplyItem;

class ReplyListItemRenderer final : public engine::ListItemRenderer {
public:
    static constexpr float BASE_HEIGHT = 190.0f;
    static constexpr float LINE_PITCH = 26.0f;
    static constexpr float TEXT_SIZE = 22.0f;
    static constexpr float WIDTH = 600.0f;

    [[nodiscard]] static std::shared_ptr<engine::TextFormat> textFormat(const engine::StyleRegistry& styles);
    [[nodiscard]] static float heightFor(const std::string& reply, const engine::TextFormat& format,
                                         float width);
    [[nodiscard]] static float textWidth(float width);

    ReplyListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                          std::shared_ptr<engine::TextFormat> format);

    // The item's value is the ReplyItem* it shows; none: an empty row.
    void setItem(const engine::ListItem& item, std::size_t index, float width) override;
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "ReplyListItemRenderer"; }

    [[nodiscard]] PostHeader& header() const { return *_header; }
    [[nodiscard]] engine::Label& text() const { return *_text; }

private:
    std::shared_ptr<engine::TextFormat> _format;
    float _width = WIDTH;
    float _height = BASE_HEIGHT;
    BoardCard* _card = nullptr;
    PostHeader* _header = nullptr;
    engine::Label* _text = nullptr;
};

} // namespace app
