// MessageListItemRenderer: one message: the sender's picture in a circle at the left and a bubble
// holding the sender's name above the text. The row's height follows the text: 102 + (lines - 1) x 30.
#pragma once

#include "engine/text/TextFormat.h"
#include "engine/ui/List.h"

#include <memory>

namespace engine {
class Label;
class NineSlice;
struct UiContext;
} // namespace engine

namespace app {

class PictureCache;
class AuthorPicture;

class MessageListItemRenderer final : public engine::ListItemRenderer {
public:
    static constexpr float BASE_HEIGHT = 102.0f;
    static constexpr float LINE_PITCH = 30.0f;
    static constexpr float TEXT_SIZE = 24.0f;
    static constexpr const char* BUBBLE = "bookMarkList";

    [[nodiscard]] static std::shared_ptr<engine::TextFormat> textFormat(const engine::StyleRegistry& styles);
    [[nodiscard]] static float heightFor(const std::string& message, const engine::TextFormat& format,
                                         float width);
    [[nodiscard]] static float textWidth(float width);

    MessageListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                            std::shared_ptr<engine::TextFormat> format);

    // The item's value is the ReplyItem* it shows; none: an empty row.
    void setItem(const engine::ListItem& item, std::size_t index, float width) override;
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "MessageListItemRenderer"; }

    [[nodiscard]] AuthorPicture& picture() const { return *_picture; }
    [[nodiscard]] engine::Label& nameLabel() const { return *_name; }
    [[nodiscard]] engine::Label& text() const { return *_text; }

private:
    std::shared_ptr<engine::TextFormat> _format;
    float _width = 0.0f;
    float _height = BASE_HEIGHT;
    AuthorPicture* _picture = nullptr;
    engine::NineSlice* _bubble = nullptr;
    engine::Label* _name = nullptr;
    engine::Label* _text = nullptr;
};

} // namespace app
