/*
 * Lays out one post as a list row and turns taps on its two buttons into marks on the post itself.
 * The static heightFor gives a row's height without building a row; setItem measures the text
 * again with the same width rule, so both reach the same height when given the same format.
 * setItem fills the children and ends in layout, which places whatever depends on _width and
 * _height. The post is held by a bare pointer, so a BoardItem must outlive its use by the row.
 */
#include "src/view/comm/BoardListItemRenderer.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/view/comm/BoardCard.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/PostHeader.h"
#include "src/view/comm/PostText.h"

#include <algorithm>

namespace app {

namespace {

constexpr float CARD_X = 12.0f;
constexpr float CARD_TOP = 6.0f;
constexpr float CARD_GAP = 12.0f; // between one card's bottom and the next one's top
constexpr float TEXT_X = 30.0f;
constexpr float HEADER_Y = 24.0f;
constexpr float PICTURE_SIZE = 80.0f;
constexpr float TEXT_TOP = 124.0f;
constexpr float MORE_GAP = 4.0f;
constexpr float BUTTON_HEIGHT = 70.0f;
const engine::Color SEPARATOR = engine::Color::fromRgb(0xE6E0D6);

} // namespace

std::shared_ptr<engine::TextFormat> BoardListItemRenderer::textFormat(const engine::StyleRegistry& styles) {
    return PostText::format(styles, "darkFontStyles", TEXT_SIZE, LINE_PITCH);
}

// The margins are 30 on each side: a row 720 wide leaves 660, and one narrower than 60 gives 0
// instead of a negative wrap width.
float BoardListItemRenderer::textWidth(float width) {
    return std::max(0.0f, width - 2 * TEXT_X);
}

float BoardListItemRenderer::heightFor(const std::string& content, const engine::TextFormat& format,
                                       float width) {
    return PostText::growingHeight(BASE_HEIGHT, LINE_PITCH,
                                   PostText::lineCount(content, format, textWidth(width)), MAX_LINES);
}

std::string BoardListItemRenderer::replyLabel(int replyCount) {
    return replyCount > 0 ? REPLY_COUNT_TEXT + std::to_string(replyCount) : WRITE_REPLY_TEXT;
}

BoardListItemRenderer::BoardListItemRenderer(engine::UiContext& ui, PictureCache& pictures,
                                             std::shared_ptr<engine::TextFormat> format)
    : _format(std::move(format)) {
    setName("boardItem");
    _card = &emplaceChild<BoardCard>(ui);
    _card->setPosition(CARD_X, CARD_TOP);
    _header = &emplaceChild<PostHeader>(ui, pictures, PICTURE_SIZE, 0.0f);
    _header->setPosition(TEXT_X, HEADER_Y);

    _text = &emplaceChild<engine::Label>(std::string(), _format);
    _text->setName("content");
    _text->setTouchable(false);
    _text->setWordWrap(engine::WordWrap::Yes);
    _text->setPosition(TEXT_X, TEXT_TOP);

    _more = &emplaceChild<engine::Image>();
    _more->setName("text_more");
    _more->setTouchable(false);
    if (auto marker = ui.styles.picture("text_more"))
        _more->setRegion(*marker);
    // Fixed at 124 + 5 x 30 + 4 = 278, just under the fifth line, because the marker is shown only
    // when the text was cut to five lines.
    _more->setPosition(TEXT_X, TEXT_TOP + MAX_LINES * LINE_PITCH + MORE_GAP);

    _separator = &emplaceChild<engine::Quad>(0.0f, 2.0f, SEPARATOR, "separator");
    _separator->setTouchable(false);

    _like = &emplaceChild<engine::Button>(ui, LIKE_TEXT, "style-like-button");
    _like->setName("btn_like");
    _like->onTriggered = [this] {
        if (_post)
            _post->tapLike = true;
    };
    _reply = &emplaceChild<engine::Button>(ui, WRITE_REPLY_TEXT, "style-reply-button");
    _reply->setName("btn_reply");
    // The tap only sets a mark; ContentDetailContainer::setData reads it, focuses the reply bar
    // and clears it. An empty row has no post to mark.
    _reply->onTriggered = [this] {
        if (_post)
            _post->tapReply = true;
    };
}

void BoardListItemRenderer::setItem(const engine::ListItem& item, std::size_t, float width) {
    // The pointer form of any_cast gives null for an empty value or another type instead of
    // throwing; a stored null pointer ends in the same empty-row branch.
    auto* const* value = std::any_cast<BoardItem*>(&item.value);
    _post = value ? *value : nullptr;
    _width = width;
    if (!_post) {
        _header->setAuthor({});
        _text->setText({}, engine::Markup::Plain);
        _more->setVisible(false);
        _reply->setLabel(WRITE_REPLY_TEXT);
        _height = BASE_HEIGHT;
        layout();
        return;
    }
    const BoardItem& post = *_post;
    _header->setAuthor({post.uniq_id, post.unation, post.uname, post.writed_dt, post.isOwn()});
    const float wrap = textWidth(width);
    // One count decides the cut, the marker and the height, so they cannot disagree. With 8 lines,
    // the first 5 are shown with the marker and the row is 270 + 5 x 30 = 420 high; exactly 5
    // lines need no marker and give 390.
    const int lines = PostText::lineCount(post.content, *_format, wrap);
    _text->setWidth(wrap);
    // A learner's text is shown as typed, markup and all.
    _text->setText(lines > MAX_LINES ? PostText::firstLines(post.content, *_format, wrap, MAX_LINES)
                                     : post.content,
                   engine::Markup::Plain);
    _more->setVisible(lines > MAX_LINES);
    _reply->setLabel(replyLabel(post.reply_cnt));
    _height = PostText::growingHeight(BASE_HEIGHT, LINE_PITCH, lines, MAX_LINES);
    layout();
}

void BoardListItemRenderer::layout() {
    // contentBounds is built from _width and _height, so setItem must have set both before it
    // calls layout.
    invalidateBounds();
    const float cardWidth = std::max(0.0f, _width - 2 * CARD_X);
    _card->setSize(cardWidth, _height - CARD_GAP);
    _header->setWidth(std::max(0.0f, _width - 2 * TEXT_X));
    // The buttons end on the card's bottom edge, 6 above the row's: in a row 300 high they run
    // from 224 to 294.
    const float buttonsTop = _height - CARD_TOP - BUTTON_HEIGHT;
    _separator->setSize(cardWidth, 2.0f);
    _separator->setPosition(CARD_X, buttonsTop);
    const float half = cardWidth / 2;
    _like->setSize(half, BUTTON_HEIGHT);
    _like->setPosition(CARD_X, buttonsTop);
    _reply->setSize(half, BUTTON_HEIGHT);
    _reply->setPosition(CARD_X + half, buttonsTop);
}

} // namespace app
