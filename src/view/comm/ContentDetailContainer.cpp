/*
 * Shows a copy of one post on a card, fetches its replies into a list and sends new ones from the
 * reply bar. setData fills the card first, since the card's height decides whether the list lies
 * beneath it or takes it in and scrolls it along. The list exists only from attachList to
 * detachList, and its rows point into _replies. _shown changes with each setData and reset, which
 * lets a late answer be told from a current one. Call reset between two posts, because attachList
 * keeps a list that is already there.
 */
#include "src/view/comm/ContentDetailContainer.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "src/app/AppSettings.h"
#include "src/view/comm/BoardCard.h"
#include "src/view/comm/BoardListItemRenderer.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/PostHeader.h"
#include "src/view/comm/PostText.h"
#include "src/view/comm/ReplyListItemRenderer.h"
#include "src/view/comm/ReplyRequests.h"

#include <algorithm>

namespace app {

namespace {

constexpr float CARD_X = 12.0f;
constexpr float CARD_TOP = 6.0f;
constexpr float CARD_GAP = 12.0f;
constexpr float TEXT_X = 30.0f;
constexpr float HEADER_Y = 24.0f;
constexpr float PICTURE_SIZE = 80.0f;
constexpr float TEXT_TOP = 124.0f;
constexpr float BUTTON_HEIGHT = 70.0f;
constexpr float LIKE_WIDTH = 170.0f;
constexpr float REPLY_COUNT_WIDTH = 190.0f;
// Below a card taller than this leaves, the replies would not show: the card then scrolls with them.
constexpr float LEAST_REPLY_ROOM = BottomTextInputUI::HEIGHT + ReplyListItemRenderer::BASE_HEIGHT;
const engine::Color BACKDROP = engine::Color::fromRgb(0xEEF3F5);

} // namespace

ContentDetailContainer::ContentDetailContainer(engine::UiContext& ui, float height, PictureCache& pictures)
    : Node("contentDetail")
    , _ui(ui)
    , _pictures(pictures)
    , _width(static_cast<float>(AppSettings::width))
    , _height(height)
    , _textFormat(BoardListItemRenderer::textFormat(ui.styles))
    , _replyFormat(ReplyListItemRenderer::textFormat(ui.styles)) {
    emplaceChild<engine::Quad>(_width, height, BACKDROP, "detailBackdrop");

    // The order of the children matters: attachList puts the list in at the card's index, which
    // leaves it above the backdrop but below both the card and the reply bar.
    _card = &emplaceChild<engine::Node>("postCard");
    _cardFace = &_card->emplaceChild<BoardCard>(ui);
    _cardFace->setPosition(CARD_X, CARD_TOP);
    _header = &_card->emplaceChild<PostHeader>(ui, pictures, PICTURE_SIZE, _width - 2 * TEXT_X);
    _header->setPosition(TEXT_X, HEADER_Y);
    _text = &_card->emplaceChild<engine::Label>(std::string(), _textFormat);
    _text->setName("postText");
    _text->setTouchable(false);
    _text->setWordWrap(engine::WordWrap::Yes);
    _text->setWidth(BoardListItemRenderer::textWidth(_width));
    _text->setPosition(TEXT_X, TEXT_TOP);
    // Neither button has an action.
    _like = &_card->emplaceChild<engine::Button>(ui, LIKE_TEXT, "style-like-button");
    _like->setName("cardLike");
    _like->setSize(LIKE_WIDTH, BUTTON_HEIGHT);
    _replyCount = &_card->emplaceChild<engine::Button>(ui, REPLY_TEXT, "style-reply-button");
    _replyCount->setName("cardReplyCount");
    _replyCount->setSize(REPLY_COUNT_WIDTH, BUTTON_HEIGHT);
    _replyCount->setVisible(false);

    _replyBar = &emplaceChild<BottomTextInputUI>(ui, _width);
    _replyBar->setY(height - BottomTextInputUI::HEIGHT);
    _replyBar->onSend = [this] {
        sendReply();
    };
    setVisible(false);
}

ContentDetailContainer::~ContentDetailContainer() = default;

void ContentDetailContainer::setData(BoardItem& item) {
    // Raised before anything is loaded, so answers still on their way for an earlier post no
    // longer match.
    ++_shown;
    _item = item;
    _item.tapLike = false;
    _item.tapReply = false;
    fillCard();
    // A tall card needs the list even for a post without replies, since the list is what scrolls
    // it. fillCard must have run, because isCardTall reads _cardHeight.
    if (isCardTall())
        attachList();
    if (_item.reply_cnt > 0)
        loadReplies(Scroll::Top);
    // Read from the caller's item, because the mark in the copy has already been cleared.
    if (item.tapReply) {
        item.tapReply = false;
        _replyBar->setFocus();
    }
    setVisible(true);
}

void ContentDetailContainer::fillCard() {
    _header->setAuthor({_item.uniq_id, _item.unation, _item.uname, _item.writed_dt, _item.isOwn()});
    // The whole text, as the learner typed it.
    _text->setText(_item.content, engine::Markup::Plain);
    const int lines =
        PostText::lineCount(_item.content, *_textFormat, BoardListItemRenderer::textWidth(_width));
    // No line limit is passed here, unlike in the board's rows. Ten lines give 270 + 9 x 30 = 540;
    // the text then ends at 424 and the buttons start at 460.
    _cardHeight = PostText::growingHeight(BASE_CARD_HEIGHT, LINE_PITCH, lines);
    _cardFace->setSize(_width - 2 * CARD_X, _cardHeight - CARD_GAP);
    const float buttonsTop = _cardHeight - BUTTONS_ABOVE_BOTTOM;
    _like->setPosition(TEXT_X, buttonsTop);
    _replyCount->setPosition(TEXT_X + LIKE_WIDTH + BUTTON_GAP, buttonsTop);
    showReplyCount();
}

void ContentDetailContainer::showReplyCount() {
    _replyCount->setVisible(_item.reply_cnt > 0);
    _replyCount->setLabel(
        _item.reply_cnt > 0 ? std::string(REPLY_TEXT) + " " + std::to_string(_item.reply_cnt) : REPLY_TEXT);
}

bool ContentDetailContainer::isCardTall() const {
    return _height - _cardHeight < LEAST_REPLY_ROOM;
}

void ContentDetailContainer::loadReplies(Scroll scroll) {
    const std::uint64_t shown = _shown;
    // The number is captured by value. If a post opened as 1 is closed (2) and another is opened
    // (3), the first post's answer still carries 1 and is dropped.
    ReplyRequests::load(_ui, *this, _item.item_no, [this, shown, scroll](std::vector<ReplyItem> replies) {
        if (shown == _shown)
            showReplies(std::move(replies), scroll);
    });
}

void ContentDetailContainer::showReplies(std::vector<ReplyItem> replies, Scroll scroll) {
    // The list may not exist yet: a card that is not tall gets it only when replies arrive.
    attachList();
    _replies = std::move(replies);
    std::vector<engine::ListItem> rows;
    rows.reserve(_replies.size());
    // Each row carries the reply's text as its label, which the row height function measures, and
    // a pointer to the element in _replies. The vector must therefore not grow, shrink or be
    // replaced without giving the list new rows.
    for (auto& reply : _replies)
        rows.push_back({reply.reply, &reply});
    _list->setItems(std::move(rows));
    // The end is known only once the new rows are in, so this has to follow setItems.
    if (scroll == Scroll::End)
        _list->setScrollPosition(_list->maxScrollPosition());
}

// Beneath the card, from 10 above its bottom down; a card too tall for that scrolls with the
// replies as the list's first part.
void ContentDetailContainer::attachList() {
    if (_list)
        return;
    const bool tall = isCardTall();
    auto list = std::make_unique<engine::List>(_ui, _width, tall ? _height : _height - _cardHeight);
    list->setName("replyList");
    list->setSelectable(false);
    list->setRendererFactory(
        [this] { return std::make_unique<ReplyListItemRenderer>(_ui, _pictures, _replyFormat); });
    list->setRowHeight([format = _replyFormat](const engine::ListItem& item, std::size_t, float width) {
        return ReplyListItemRenderer::heightFor(item.label, *format, width);
    });
    list->setGap(REPLY_GAP);
    const float side = (_width - ReplyListItemRenderer::WIDTH) / 2;
    // Both layouts put the first reply 5 below the card's bottom. With a card 540 high, the tall
    // list starts at 0 with 545 of padding; the other starts at 530 with 15.
    const float top = tall ? _cardHeight - LIST_OVERLAP + SPACE_ABOVE_REPLIES : SPACE_ABOVE_REPLIES;
    list->setPadding({top, side, SPACE_BELOW_REPLIES, side});
    list->setY(tall ? 0.0f : _cardHeight - LIST_OVERLAP);
    // The card's index is looked up while the card is still a child of this node; only afterwards
    // may it move into the list's content.
    _list = &static_cast<engine::List&>(addChildAt(std::move(list), childIndex(*_card)));
    if (tall)
        _list->content().addChild(removeChild(*_card));
}

void ContentDetailContainer::detachList() {
    if (!_list)
        return;
    // A card that scrolled inside the list is taken back before the list goes, or it would go with
    // it and leave _card dangling. Index + 1 puts it above the list again and below the reply bar.
    if (_card->parent() != this)
        addChildAt(_list->content().removeChild(*_card), childIndex(*_list) + 1);
    // The list is removed later, not at once, so it is emptied here: its rows point into _replies,
    // which reset clears right after this call.
    _list->setItems({});
    _list->setVisible(false);
    _list->removeFromParentLater();
    _list = nullptr;
}

void ContentDetailContainer::reset() {
    ++_shown;
    detachList();
    _replies.clear();
    _item = {};
    _like->setLabel(LIKE_TEXT);
    _replyCount->setLabel(REPLY_TEXT);
    _replyCount->setVisible(false);
    _header->setAuthor({});
    _text->setText({}, engine::Markup::Plain);
    _replyBar->reset();
    setVisible(false);
}

void ContentDetailContainer::sendReply() {
    const std::uint64_t shown = _shown;
    // The post's number is kept by value, because _item may hold another post, or none, when the
    // answer comes.
    const std::int64_t itemNo = _item.item_no;
    ReplyRequests::send(_ui, *_replyBar, itemNo, [this, shown, itemNo](int count) {
        if (shown == _shown) {
            _item.reply_cnt = count;
            showReplyCount();
            loadReplies(Scroll::End);
        }
        // Outside the check on purpose: the reply was sent even if the post has been closed since,
        // so the owner still gets the count for that post.
        if (onReplyCount)
            onReplyCount(itemNo, count);
    });
}

} // namespace app
