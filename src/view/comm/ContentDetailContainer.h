// ContentDetailContainer: one post shown in full over the list it came from: the post's card, its
// replies beneath it and the reply bar along the bottom, through which a reply is sent.
#pragma once

#include "engine/display/Node.h"
#include "src/view/comm/BoardItem.h"
#include "src/view/comm/ReplyItem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Button;
class Label;
class List;
struct TextFormat;
struct UiContext;
} // namespace engine

namespace app {

class BoardCard;
class BottomTextInputUI;
class PictureCache;
class PostHeader;

class ContentDetailContainer final : public engine::Node {
public:
    static constexpr float BASE_CARD_HEIGHT = 270.0f;
    static constexpr float LINE_PITCH = 30.0f;
    // The card's buttons stand this far above its bottom, this far apart.
    static constexpr float BUTTONS_ABOVE_BOTTOM = 80.0f;
    static constexpr float BUTTON_GAP = 15.0f;
    // The replies' list starts this far above the card's bottom.
    static constexpr float LIST_OVERLAP = 10.0f;
    static constexpr float REPLY_GAP = 4.0f;
    static constexpr float SPACE_ABOVE_REPLIES = 15.0f;
    // The last reply can be scrolled clear of the reply bar.
    static constexpr float SPACE_BELOW_REPLIES = 102.0f;
    static constexpr const char* LIKE_TEXT = "좋아요";
    static constexpr const char* REPLY_TEXT = "댓글";

    // Hidden until setData.
    ContentDetailContainer(engine::UiContext& ui, float height, PictureCache& pictures);
    ~ContentDetailContainer() override;

    // Shows `item` (and loads its replies when it has some); a post opened by its reply button
    // focuses the reply bar, and the item's mark is cleared.
    void setData(BoardItem& item);
    // Empties the replies and hides the container.
    void reset();

    // A reply was sent: the post's new reply count, for the list the post came from.
    std::function<void(std::int64_t itemNo, int count)> onReplyCount;

    [[nodiscard]] const BoardItem& item() const { return _item; }
    [[nodiscard]] float cardHeight() const { return _cardHeight; }
    [[nodiscard]] engine::Node& card() const { return *_card; }
    [[nodiscard]] engine::Label& text() const { return *_text; }
    [[nodiscard]] engine::Button& likeButton() const { return *_like; }
    [[nodiscard]] engine::Button& replyCountButton() const { return *_replyCount; }
    // While the post's replies are shown.
    [[nodiscard]] engine::List* replyList() const { return _list; }
    [[nodiscard]] const std::vector<ReplyItem>& replies() const { return _replies; }
    [[nodiscard]] BottomTextInputUI& replyBar() const { return *_replyBar; }
    [[nodiscard]] std::string describe() const override { return "ContentDetailContainer"; }

private:
    enum class Scroll { Top, End };

    void fillCard();
    void loadReplies(Scroll scroll);
    void showReplies(std::vector<ReplyItem> replies, Scroll scroll);
    void attachList();
    void detachList();
    void sendReply();
    void showReplyCount();
    [[nodiscard]] bool isCardTall() const;

    engine::UiContext& _ui;
    PictureCache& _pictures;
    float _width;
    float _height;
    std::shared_ptr<engine::TextFormat> _textFormat;
    std::shared_ptr<engine::TextFormat> _replyFormat;
    BoardItem _item;
    std::vector<ReplyItem> _replies;
    float _cardHeight = BASE_CARD_HEIGHT;

    engine::Node* _card = nullptr;
    BoardCard* _cardFace = nullptr;
    PostHeader* _header = nullptr;
    engine::Label* _text = nullptr;
    engine::Button* _like = nullptr;
    engine::Button* _replyCount = nullptr;
    engine::List* _list = nullptr;
    BottomTextInputUI* _replyBar = nullptr;
    // Answers for a post that has been closed since are dropped.
    std::uint64_t _shown = 0;
};

} // namespace app
