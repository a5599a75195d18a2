/*
 * Shows one reply as a card with a header line and the wrapped text on it. The constructor only
 * creates the parts; widths and height come with each setItem call, so a row can be given another
 * item at any time. The static helpers let a list work out a row's height without building the
 * row, and setItem uses the same ones, so both agree.
 */
#include "src/view/comm/ReplyListItemRenderer.h"

#include "engine/ui/Label.h"
#include "src/view/comm/BoardCard.h"
#include "src/view/comm/PostHeader.h"
#include "src/view/comm/PostText.h"
#include "src/view/comm/ReplyItem.h"

#include <algorithm>

namespace app {

namespace {

constexpr float MARGIN = 24.0f;
constexpr float PICTURE_SIZE = 64.0f;
constexpr float TEXT_TOP = 110.0f;

} // namespace

std::shared_ptr<engine::TextFormat> ReplyListItemRenderer::textFormat(const engine::StyleRegistry& styles) {
    return PostText::format(styles, "darkFontStyles", TEXT_SIZE, LINE_PITCH);
}

float ReplyListItemRenderer::textWidth(float width) {
    // Leaves a margin on both sides: 600 - 2 x 24 = 552. Never negative, even for a row narrower
    // than its margins.
    return std::max(0.0f, width - 2 * MARGIN);
}

float ReplyListItemRenderer::heightFor(const std::string& reply, const engine::TextFormat& format,
                                       float width) {
    // A text wrapping to 3 lines gives 190 + 2 x 26 = 242.
    return PostText::growingHeight(BASE_HEIGHT, LINE_PITCH,
                                   PostText::lineCount(reply, format, textWidth(width)));
}

ReplyListItemRenderer::ReplyListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                                             std::shared_ptr<engine::TextFormat> format)
    : _format(std::move(format)) {
    setName("replyItem");
    _card = &emplaceChild<BoardCard>(ui);
    // The width of 0 is only a placeholder until setItem passes the real one.
    _header = &emplaceChild<PostHeader>(ui, pictures, PICTURE_SIZE, 0.0f);
    _header->setPosition(MARGIN, MARGIN);
    _text = &emplaceChild<engine::Label>(std::string(), _format);
    _text->setName("reply");
    _text->setTouchable(false);
    _text->setWordWrap(engine::WordWrap::Yes);
    _text->setPosition(MARGIN, TEXT_TOP);
}

void ReplyListItemRenderer::setItem(const engine::ListItem& item, std::size_t, float width) {
    // The pointer form of any_cast gives null instead of throwing when the value has another type.
    // The type must match exactly: a const ReplyItem* would count as no item.
    auto* const* value = std::any_cast<ReplyItem*>(&item.value);
    const ReplyItem* reply = value ? *value : nullptr;
    _width = width;
    invalidateBounds();
    _header->setWidth(textWidth(width));
    _text->setWidth(textWidth(width));
    if (!reply) {
        _header->setAuthor({});
        _text->setText({}, engine::Markup::Plain);
        _height = BASE_HEIGHT;
    } else {
        _header->setAuthor(
            {reply->reply_uniq_id, reply->unation, reply->uname, reply->reply_dt, reply->isOwn()});
        // A learner's text is shown as typed, markup and all.
        _text->setText(reply->reply, engine::Markup::Plain);
        _height = heightFor(reply->reply, *_format, width);
    }
    // The card comes last because its size depends on the height just chosen.
    _card->setSize(width, _height);
}

} // namespace app
