// ProfileView: the learner's own page. The avatar stands on its chosen background over its
// shadow, with the gold and gem bars above, the name bar and the decoration and item-box buttons
// below, and at the bottom a two-page panel: the latest posts of the boards, and today's gold with
// the attendance counts. Everything is read when the screen is built, so a return from the
// decoration screen or the item box shows the new look and balances.
#pragma once

#include "engine/ui/Screen.h"
#include "src/net/Replies.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
class PageIndicator;
class ScrollContainer;
class ToggleButton;
struct UiContext;
} // namespace engine

namespace app {

class CardPanel;
class PictureCache;

class ProfileView final : public engine::Screen {
public:
    // The figure's head stands at this part of the stage height; its feet and the shadow
    // (scaled SHADOW_SCALE) lie SHADOW_DROP below that point. On a short stage (a tablet) the
    // figure moves up as far as the name row needs to clear the panel.
    static constexpr float AVATAR_TOP_PART = 0.35f;
    static constexpr float AVATAR_SCALE = 1.1f;
    static constexpr float SHADOW_DROP = 325.0f;
    static constexpr float SHADOW_SCALE = 2.3f;
    static constexpr float FLAG_WIDTH = 42.0f;
    static constexpr float FLAG_HEIGHT = 28.0f;
    static constexpr float PANEL_HEIGHT = 240.0f;
    static constexpr float POST_PICTURE_SIZE = 56.0f;
    static constexpr int POSTS_PER_PAGE = 3;
    static constexpr int POSTS_SHOWN = 2;
    // A post longer than this in EUC-KR shows its first SHORT_CHARACTERS characters and " ...".
    static constexpr std::size_t SHORT_BYTES = 44;
    static constexpr std::size_t SHORT_CHARACTERS = 43;
    // Once the posts are shown, the panel starts this far right and slides back.
    static constexpr float HINT_OFFSET = 50.0f;
    static constexpr double HINT_SECONDS = 0.5;

    static constexpr const char* LOADING_TEXT = "메시지를 불러오는 중...";
    static constexpr const char* EMPTY_TEXT = "메시지가 없습니다.";
    static constexpr const char* MORE_TEXT = "더 보기";
    static constexpr const char* DETAIL_TEXT = "자세히 보기";
    static constexpr const char* PUBLIC_TEXT = "공개";

    explicit ProfileView(engine::UiContext& ui);
    ~ProfileView() override;

    // The content as a post row shows it.
    [[nodiscard]] static std::string shortContent(std::string_view content);

    [[nodiscard]] engine::ScrollContainer& panel() const { return *_panel; }
    [[nodiscard]] bool arePostsShown() const { return _postsShown; }

    [[nodiscard]] std::string describe() const override { return "ProfileView"; }

private:
    void addBackground();
    // Returns where the figure's feet stand.
    float addAvatar(float feetY);
    void addTopBar();
    void addNameRow(float top);
    void showFlag(engine::Node& nameBar, float x, float height);
    void addPanel(float top);
    void addMessagePage(engine::Node& page);
    void addStatusPage(engine::Node& page);
    void requestPosts();
    void showPosts(const engine::Result<std::vector<Post>>& posts);
    void addPostRow(const Post& post, float top);
    void pageChosen(int index);
    void leave(const char* event);

    engine::UiContext& _ui;
    engine::ScrollContainer* _panel = nullptr;
    engine::Node* _pagesRow = nullptr;
    // The writers' pictures, fetched once per opening.
    std::unique_ptr<PictureCache> _pictures;
    CardPanel* _messageCard = nullptr;
    engine::PageIndicator* _dots = nullptr;
    engine::Label* _messageText = nullptr;
    engine::Button* _moreButton = nullptr;
    engine::ToggleButton* _publicToggle = nullptr;
    bool _postsShown = false;
    bool _leaving = false;
};

} // namespace app
