// BoardListItemRenderer: one post in a board's list: the author's line, the text cut to five lines
// with a marker when there is more, and the like and reply buttons across the bottom. The row's
// height follows the text: 270 + min(lines - 1, 5) x 30.
#pragma once

#include "engine/text/TextFormat.h"
#include "engine/ui/List.h"

#include <memory>

namespace engine {
class Button;
class Image;
class Label;
class Quad;
struct UiContext;
} // namespace engine

namespace app {

class BoardCard;
struct BoardItem;
class PictureCache;
class PostHeader;

class BoardListItemRenderer final : public engine::ListItemRenderer {
public:
    static constexpr float BASE_HEIGHT = 270.0f;
    static constexpr float LINE_PITCH = 30.0f;
    static constexpr int MAX_LINES = 5;
    static constexpr float TEXT_SIZE = 24.0f;
    static constexpr const char* LIKE_TEXT = "좋아요";
    static constexpr const char* WRITE_REPLY_TEXT = "댓글 쓰기";
    static constexpr const char* REPLY_COUNT_TEXT = "댓글 ";

    // The post texts' format (PostText::format at TEXT_SIZE and LINE_PITCH).
    [[nodiscard]] static std::shared_ptr<engine::TextFormat> textFormat(const engine::StyleRegistry& styles);
    // The row's height at `width` (the list's row width).
    [[nodiscard]] static float heightFor(const std::string& content, const engine::TextFormat& format,
                                         float width);
    [[nodiscard]] static float textWidth(float width);
    // "댓글 쓰기" without replies, else "댓글 " and the count.
    [[nodiscard]] static std::string replyLabel(int replyCount);

    BoardListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                          std::shared_ptr<engine::TextFormat> format);

    // The item's value is the BoardItem* it shows; none: an empty row.
    void setItem(const engine::ListItem& item, std::size_t index, float width) override;
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "BoardListItemRenderer"; }

    [[nodiscard]] BoardItem* post() const { return _post; }
    [[nodiscard]] PostHeader& header() const { return *_header; }
    [[nodiscard]] engine::Label& text() const { return *_text; }
    [[nodiscard]] engine::Image& moreMarker() const { return *_more; }
    [[nodiscard]] engine::Button& likeButton() const { return *_like; }
    [[nodiscard]] engine::Button& replyButton() const { return *_reply; }

private:
    void layout();

    std::shared_ptr<engine::TextFormat> _format;
    BoardItem* _post = nullptr;
    float _width = 0.0f;
    float _height = BASE_HEIGHT;
    BoardCard* _card = nullptr;
    PostHeader* _header = nullptr;
    engine::Label* _text = nullptr;
    engine::Image* _more = nullptr;
    engine::Quad* _separator = nullptr;
    engine::Button* _like = nullptr;
    engine::Button* _reply = nullptr;
};

} // namespace app
