/*
 * Shows one message as a picture beside a bubble with the sender's name and the whole text. The
 * static heightFor and textWidth hold the measuring rules, and setItem uses the same two, so a
 * list that sizes its rows with heightFor agrees with the bubble drawn in them. The constructor
 * places what never moves; setItem sets the contents, the text's width and the bubble's size.
 */
#include "src/view/comm/MessageListItemRenderer.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/component/AuthorPicture.h"
#include "src/view/comm/PostText.h"
#include "src/view/comm/ReplyItem.h"

#include <algorithm>

namespace app {

namespace {

constexpr float PICTURE_X = 16.0f;
constexpr float PICTURE_Y = 14.0f;
constexpr float PICTURE_SIZE = 64.0f;
constexpr float PICTURE_INSET = 5.0f;
constexpr float BUBBLE_X = 92.0f;
constexpr float BUBBLE_Y = 4.0f;
constexpr float BUBBLE_RIGHT = 12.0f;
constexpr float BUBBLE_BOTTOM = 6.0f;
// Text inside the bubble, from its left and right edges; the bubble's ribbon stands at its left.
constexpr float INNER_X = 46.0f;
constexpr float NAME_Y = 10.0f;
constexpr float TEXT_Y = 40.0f;
constexpr float NAME_SIZE = 20.0f;
// The part of the bubble's picture that stretches; the borders around it keep their size, so the
// corners are not distorted as the bubble grows.
const engine::Rect BUBBLE_CENTRE{30, 30, 566, 45};

} // namespace

std::shared_ptr<engine::TextFormat> MessageListItemRenderer::textFormat(const engine::StyleRegistry& styles) {
    return PostText::format(styles, "darkFontStyles", TEXT_SIZE, LINE_PITCH);
}

float MessageListItemRenderer::textWidth(float width) {
    // Takes off the bubble's left and right distances and the inner space on both sides, 92 + 12 +
    // 2 x 46 = 196: a row 720 wide leaves 524 for the text. Narrow rows give 0, never a negative
    // width.
    return std::max(0.0f, width - BUBBLE_X - BUBBLE_RIGHT - 2 * INNER_X);
}

float MessageListItemRenderer::heightFor(const std::string& message, const engine::TextFormat& format,
                                         float width) {
    // No line limit is passed, so a message is never cut: 3 lines give 102 + 2 x 30 = 162.
    return PostText::growingHeight(BASE_HEIGHT, LINE_PITCH,
                                   PostText::lineCount(message, format, textWidth(width)));
}

MessageListItemRenderer::MessageListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                                                 std::shared_ptr<engine::TextFormat> format)
    : _format(std::move(format)) {
    setName("messageItem");
    _picture =
        &emplaceChild<AuthorPicture>(ui, pictures, AuthorPicture::Shape::Circle, PICTURE_SIZE, PICTURE_INSET);
    _picture->setPosition(PICTURE_X, PICTURE_Y);
    // The bubble is added before the labels so that they are drawn over it. Without its picture
    // _bubble stays null and the texts stand alone.
    if (auto bubble = ui.styles.picture(BUBBLE)) {
        _bubble = &emplaceChild<engine::NineSlice>(*bubble, BUBBLE_CENTRE, "bubble");
        _bubble->setTouchable(false);
        _bubble->setPosition(BUBBLE_X, BUBBLE_Y);
    }
    _name = &emplaceChild<engine::Label>(ui, std::string(), "dark-sky-font-style");
    _name->setName("name");
    _name->setTouchable(false);
    _name->format().size = NAME_SIZE;
    _name->format().bold = true;
    _name->setPosition(BUBBLE_X + INNER_X, BUBBLE_Y + NAME_Y);
    _text = &emplaceChild<engine::Label>(std::string(), _format);
    _text->setName("message");
    _text->setTouchable(false);
    _text->setWordWrap(engine::WordWrap::Yes);
    _text->setPosition(BUBBLE_X + INNER_X, BUBBLE_Y + TEXT_Y);
}

void MessageListItemRenderer::setItem(const engine::ListItem& item, std::size_t, float width) {
    // The value must hold exactly a ReplyItem*; an empty value, another type or a null pointer
    // leaves message null, and every part below then falls back to its empty form, so nothing of
    // an earlier message remains.
    auto* const* value = std::any_cast<ReplyItem*>(&item.value);
    const ReplyItem* message = value ? *value : nullptr;
    _width = width;
    invalidateBounds();
    _text->setWidth(textWidth(width));
    // Learners' texts are shown as typed, markup and all.
    _picture->show(message ? message->reply_uniq_id : std::string());
    _name->setText(message ? message->uname : std::string(), engine::Markup::Plain);
    _text->setText(message ? message->reply : std::string(), engine::Markup::Plain);
    _height = message ? heightFor(message->reply, *_format, width) : BASE_HEIGHT;
    // The bubble follows the height just computed: a row 162 high gets a bubble 152 high, from 4
    // down to 156, around a text that ends at 134.
    if (_bubble)
        _bubble->setSize(width - BUBBLE_X - BUBBLE_RIGHT, _height - BUBBLE_Y - BUBBLE_BOTTOM);
}

} // namespace app
