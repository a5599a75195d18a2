/*
 * Builds the profile screen: the avatar over an optional background, a name row with two buttons,
 * and a two-page panel with recent posts on one page and a learning summary on the other. The
 * constructor measures the layout upwards from the bottom edge, adds the parts from back to front
 * and then asks the server for posts. The message page starts with a loading text, and the reply
 * turns it into post rows, an empty notice or a connection notice. The dots and the panel keep
 * each other in step. Buttons, page taps and the back handler all end in leave, which sends the
 * name of the next view as an event.
 */
#include "src/view/ProfileView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/platform/EucKr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LearningStatus.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AuthorPicture.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/BackgroundScene.h"
#include "src/component/BalanceBars.h"
#include "src/component/CardPanel.h"
#include "src/component/NationFlag.h"
#include "src/component/PictureCache.h"
#include "src/component/ProfileBar.h"
#include "src/component/SummaryColumns.h"
#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"
#include "src/utils/NationCode.h"
#include "src/utils/TextColours.h"

#include <algorithm>

namespace app {

namespace {

constexpr float MARGIN = 12.0f;
constexpr float BACK_X = 10.0f;
constexpr float BACK_Y = 18.0f;
// The name bar and the two buttons, in one row below the figure.
constexpr const char* NAME_BAR = "profile_nameBar";
constexpr float NAME_BAR_WIDTH = 300.0f;
constexpr float NAME_BAR_HEIGHT = 60.0f;
// Also taken as each button's width when the row is centred and the buttons are stepped, so the
// layout counts on square buttons.
constexpr float NAME_ROW_HEIGHT = 100.0f; // the buttons' height
constexpr float NAME_ROW_GAP = 12.0f;     // below the feet, and above the dots
constexpr float BUTTON_GAP = 8.0f;
constexpr float NAME_PADDING = 18.0f;
constexpr float NAME_SIZE = 26.0f;
constexpr std::uint32_t NAME_COLOUR = 0x1B3A5C;
// The panel: two pages under their dots, the cards inset from the page's edges.
constexpr float DOTS_HEIGHT = 22.0f;
constexpr float DOTS_GAP = 6.0f;
constexpr float BOTTOM_MARGIN = 8.0f;
constexpr float CARD_X = 20.0f;
constexpr float CARD_Y = 4.0f;
constexpr float CARD_HEIGHT = 230.0f;
constexpr float PAGE_TEXT_SIZE = 24.0f;
constexpr std::uint32_t MUTED_COLOUR = text_colours::MUTED;
constexpr std::uint32_t LINK_COLOUR = text_colours::TEAL;
constexpr float LINK_SIZE = 22.0f;
constexpr float LINK_WIDTH = 150.0f;
constexpr float LINK_HEIGHT = 44.0f;
// A post row: the writer's picture, the name above the shortened content.
constexpr float ROW_TOP = 16.0f;
// Rows start at 16 and 116, so two of them end at 216, inside the 230 high card; a third would run
// out of it.
constexpr float ROW_STEP = 100.0f;
constexpr float ROW_PICTURE_X = 24.0f;
constexpr float PICTURE_INSET = 4.0f; // inside the frame's ring
constexpr float ROW_TEXT_X = 96.0f;
constexpr float ROW_NAME_WIDTH = 300.0f;
constexpr float ROW_NAME_SIZE = 22.0f;
constexpr float ROW_CONTENT_TOP = 36.0f;
constexpr float ROW_CONTENT_SIZE = 19.0f;
constexpr std::uint32_t ROW_TEXT_COLOUR = 0x333333;
// The status page.
constexpr float SUMMARY_TOP = 20.0f;
// Counted from the card's top: the toggle and the link are children of the page, so CARD_Y is
// added where they are placed.
constexpr float STATUS_ROW_TOP = 150.0f;

// In UTF-8 every byte of a character after its first has the bits 10 on top. For the bytes ED 95
// 9C, ED masks to C0 and starts a character, while 95 and 9C mask to 80 and continue it.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The label takes no touches, so a tap on the text goes to what lies under it. Text written by
// users is set by the callers through setText with Markup::Plain, so that characters in it are not
// read as markup.
engine::Label& addText(engine::UiContext& ui, engine::Node& parent, const std::string& text, float size,
                       std::uint32_t colour) {
    auto& label = parent.emplaceChild<engine::Label>(ui, text, "dark-font-style");
    label.setTouchable(false);
    label.format().size = size;
    label.setColor(engine::Color::fromRgb(colour));
    return label;
}

// A text button with the "more" chevron at its right.
engine::Button& addLink(engine::UiContext& ui, engine::Node& parent, const std::string& name,
                        const std::string& text) {
    auto& button = parent.emplaceChild<engine::Button>(ui);
    button.setName(name);
    button.setSize(LINK_WIDTH, LINK_HEIGHT);
    button.setIcon("btn_seeMore");
    const auto icon = ui.styles.picture("btn_seeMore");
    // Without the picture the width counts as 0, and the text simply gets the chevron's room as
    // well.
    const float iconWidth = icon ? icon->width() : 0.0f;
    // Half the free width moves a centred icon to the right edge. With an icon 20 wide the offset
    // is 65, so it covers 130 to 150, and the label below ends at 128, 2 before it.
    button.setIconOffset({(LINK_WIDTH - iconWidth) / 2, 0});
    auto& label = addText(ui, button, text, LINK_SIZE, LINK_COLOUR);
    label.format().bold = true;
    label.format().align = engine::HAlign::Right;
    label.setWidth(LINK_WIDTH - iconWidth - 2);
    label.setHeight(LINK_HEIGHT);
    button.setPressedScale(0.96f);
    return button;
}

} // namespace

ProfileView::ProfileView(engine::UiContext& ui)
    : Screen(ViewID::PROFILE_VIEW)
    , _ui(ui)
    , _pictures(std::make_unique<PictureCache>()) {
    if (auto* bar = Services::profileBar())
        bar->hide();
    DateUtils::initLocalDate();
    const auto height = static_cast<float>(AppSettings::height);

    addBackground();
    // Measured upwards. With a panelTop of 700 the dots start at 672 and the feet may be no lower
    // than 548; the name row then covers 560 to 660 and leaves 12 above the dots.
    const float panelTop = height - PANEL_HEIGHT - BOTTOM_MARGIN;
    const float dotsTop = panelTop - DOTS_GAP - DOTS_HEIGHT;
    const float lowestFeet = dotsTop - NAME_ROW_GAP - NAME_ROW_HEIGHT - NAME_ROW_GAP;
    // The smaller value wins: a tall screen puts the feet at their share of the height, a short
    // one pushes them up so that the name row still fits above the dots.
    const float feet = addAvatar(std::min(height * AVATAR_TOP_PART + SHADOW_DROP, lowestFeet));
    addNameRow(feet + NAME_ROW_GAP);
    addPanel(panelTop);
    addTopBar();
    setBackHandler([this] { leave(ViewEvent::COMPLETE); });
    // Comes last because showPosts writes to the label, card, link and row that addPanel creates.
    requestPosts();
}

// Defined here, where PictureCache is a complete type, as the unique_ptr needs that to delete it.
ProfileView::~ProfileView() = default;

// Whether to shorten is decided by the length in EUC-KR, where a Hangul syllable takes two bytes
// and an ASCII letter one, but the cut itself is counted in characters of the UTF-8 text.
std::string ProfileView::shortContent(std::string_view content) {
    if (engine::EucKr{}.byteLength(content) <= SHORT_BYTES)
        return std::string(content);
    std::size_t end = 0;
    for (std::size_t characters = 0; end < content.size() && characters < SHORT_CHARACTERS; ++characters) {
        ++end;
        // Takes the rest of the character along, so the cut never splits one. For EA B0 80 61 the
        // first round moves end from 0 to 3 and stops at 61, the next character. The size check
        // ends the loop on text that breaks off inside a character.
        while (end < content.size() && isContinuationByte(content[end]))
            ++end;
    }
    return std::string(content.substr(0, end)) + " ...";
}

// A missing avatar is treated like one without a background: both give a negative number and
// nothing is added. The constructor calls this first so that the other children lie over the
// scene.
void ProfileView::addBackground() {
    const auto* avatar = Services::avatar();
    const int background = avatar ? avatar->decoBg() : -1;
    if (background < 0)
        return;
    auto& scene = emplaceChild<BackgroundScene>(
        [&styles = _ui.styles](std::string_view name) { return styles.picture(name); },
        static_cast<float>(AppSettings::width), static_cast<float>(AppSettings::height));
    scene.setBackground(background);
}

// Returns feetY unchanged, so the constructor can hang the name row from the same line the figure
// stands on.
float ProfileView::addAvatar(float feetY) {
    const float centre = static_cast<float>(AppSettings::width) / 2;
    if (auto shadow = _ui.styles.picture("characterShadow")) {
        auto& image = emplaceChild<engine::Image>(*shadow, "characterShadow");
        image.setTouchable(false);
        // The pivot is in the middle, so the shadow is scaled around its centre and that centre
        // lands on the feet.
        image.setPivot(image.size().x / 2, image.size().y / 2);
        image.setScale(SHADOW_SCALE);
        image.setPosition(centre, feetY);
    }
    auto& dock = emplaceChild<AvatarDock>();
    dock.setTouchable(false);
    if (auto* avatar = dock.avatar()) {
        // The menu's entrance may still be running when the bar is tapped.
        engine::killTweensOf(_ui.app.animator(), *avatar);
        // A stopped tween leaves its values wherever they were, so position, scale, alpha and
        // visibility are all set anew.
        avatar->setPosition(centre, feetY);
        avatar->setScale(AVATAR_SCALE);
        avatar->setAlpha(1.0f);
        avatar->setVisible(true);
        (void)avatar->startAnimation();
    }
    return feetY;
}

void ProfileView::addTopBar() {
    auto& back = emplaceChild<engine::Button>(_ui, "style-name-back-button");
    back.setName("btn_back");
    back.setPosition(BACK_X, BACK_Y);
    back.onTriggered = [this] {
        leave(ViewEvent::COMPLETE);
    };
    auto& balances = emplaceChild<BalanceBars>(_ui);
    // Aligned to the right edge by the bars' own width, which is known only once they are built.
    balances.setPosition(static_cast<float>(AppSettings::width) - MARGIN - balances.width(), BACK_Y);
}

void ProfileView::addNameRow(float top) {
    // 300 + 2 * (8 + 100) = 516. On a screen 640 wide the bar starts at 62 and the buttons at 370
    // and 478; the last ends at 578, which leaves 62 on the right too.
    const float rowWidth = NAME_BAR_WIDTH + 2 * (BUTTON_GAP + NAME_ROW_HEIGHT);
    float x = (static_cast<float>(AppSettings::width) - rowWidth) / 2;

    auto& nameBar = emplaceChild<engine::Node>("nameBar");
    nameBar.setTouchable(false);
    nameBar.setPosition(x, top + (NAME_ROW_HEIGHT - NAME_BAR_HEIGHT) / 2);
    if (auto picture = _ui.styles.picture(NAME_BAR))
        nameBar.emplaceChild<engine::Image>(*picture, NAME_BAR).setSize(NAME_BAR_WIDTH, NAME_BAR_HEIGHT);
    const bool hasFlag = !NationCode::flagName(CacheData::userNationIndex).empty();
    // With a flag the name starts after it and half a padding; without one it moves left into the
    // flag's place. The label's width below shrinks by the same amount, so a long name is made
    // smaller instead of leaving the bar.
    const float nameX = NAME_PADDING + (hasFlag ? FLAG_WIDTH + NAME_PADDING / 2 : 0.0f);
    auto& name = addText(_ui, nameBar, CacheData::username.value_or(""), NAME_SIZE, NAME_COLOUR);
    name.setName("profileName");
    name.format().bold = true;
    name.setText(CacheData::username.value_or(""), engine::Markup::Plain);
    name.setShrinkToFit(true);
    name.setWidth(NAME_BAR_WIDTH - nameX - NAME_PADDING);
    name.setHeight(NAME_BAR_HEIGHT);
    name.setX(nameX);
    if (hasFlag)
        showFlag(nameBar, NAME_PADDING, NAME_BAR_HEIGHT);

    x += NAME_BAR_WIDTH + BUTTON_GAP;
    const struct {
        const char* event;
        const char* skin;
    } buttons[] = {{ViewEvent::SHOW_CUSTOMIZE_DECO_VIEW, "btn_decoration"},
                   {ViewEvent::SHOW_OPEN_ITEMBOX_VIEW, "btn_gacha"}};
    for (const auto& entry : buttons) {
        auto& button = emplaceChild<engine::Button>(_ui);
        button.setName(entry.event);
        button.setSkins(entry.skin);
        button.setPressedScale(0.95f);
        button.setPosition(x, top);
        // The event pointer is copied into the lambda, because the local array is gone by the time
        // the button is tapped.
        button.onTriggered = [this, event = entry.event] {
            leave(event);
        };
        x += NAME_ROW_HEIGHT + BUTTON_GAP;
    }
}

// The flags are not loaded at start; the flag appears once its folder is there.
void ProfileView::showFlag(engine::Node& nameBar, float x, float height) {
    auto& flag = nameBar.emplaceChild<NationFlag>(FLAG_WIDTH, FLAG_HEIGHT);
    flag.setPosition(x, (height - FLAG_HEIGHT) / 2);
    // The code is set before the images are asked for, so that refresh already knows which flag to
    // show.
    flag.setCode(CacheData::userNationIndex);
    NationFlag::require(flag, [&flag] { flag.refresh(); });
}

// Control runs both ways: a tap on a dot goes through pageChosen to the panel, and the panel's
// scrolling sets the selected dot.
void ProfileView::addPanel(float top) {
    const auto width = static_cast<float>(AppSettings::width);
    auto& dots = emplaceChild<engine::PageIndicator>(_ui, "navigator_solid_n", "navigator_solid_s", 14.0f);
    _dots = &dots;
    dots.setName("panelDots");
    dots.setPageCount(2);
    dots.setPosition((width - dots.width()) / 2, top - DOTS_GAP - DOTS_HEIGHT);
    dots.onChange = [this](int index, engine::ChangeCause cause) {
        // Only taps are followed. A change that comes from onScroll must not send the panel
        // scrolling again while the user drags it.
        if (cause == engine::ChangeCause::Tap)
            pageChosen(index);
    };

    auto& panel =
        emplaceChild<engine::ScrollContainer>(_ui, width, PANEL_HEIGHT, engine::ScrollAxis::Horizontal);
    _panel = &panel;
    panel.setName("profilePanel");
    panel.setY(top);
    panel.setPageSize(engine::Vec2{width, 0});
    panel.setContentSize(engine::Vec2{2 * width, PANEL_HEIGHT});
    panel.onScroll = [this] {
        const float width = static_cast<float>(AppSettings::width);
        // Rounding switches the dot halfway: at a width of 640 a position of 300 gives 0 and 330
        // gives 1.
        _dots->setSelectedIndex(static_cast<int>(std::lround(_panel->scrollPosition().x / width)));
    };
    // Both pages hang on one node, so the hint in showPosts can shift them together without
    // touching the scroll position or the dots.
    _pagesRow = &panel.content().emplaceChild<engine::Node>("panelPages");
    auto& messages = _pagesRow->emplaceChild<engine::Node>("messages");
    addMessagePage(messages);
    auto& status = _pagesRow->emplaceChild<engine::Node>("status");
    status.setX(width);
    addStatusPage(status);
}

// Each page is a touch area under its card; the controls on the card lie beside it in the tree, so
// their taps do not reach the page.
void ProfileView::addMessagePage(engine::Node& page) {
    const auto width = static_cast<float>(AppSettings::width);
    auto& area = page.emplaceChild<engine::Button>(_ui);
    area.setName("messagePage");
    area.setSize(width, PANEL_HEIGHT);
    area.onTriggered = [this] {
        // While the posts are loading, failed or empty, a tap on the page does nothing.
        if (_postsShown)
            leave(ViewEvent::SHOW_MESSAGE_VIEW);
    };
    auto& card = page.emplaceChild<CardPanel>(_ui, width - 2 * CARD_X, CARD_HEIGHT);
    _messageCard = &card;
    // The card covers the touch area but takes no touches, so taps on it still reach the page.
    card.setTouchable(false);
    card.setPosition(CARD_X, CARD_Y);
    auto& text = addText(_ui, card, LOADING_TEXT, PAGE_TEXT_SIZE, MUTED_COLOUR);
    // The same label later carries the connection or empty notice, and it is hidden once there are
    // rows.
    _messageText = &text;
    text.setName("messageText");
    text.format().align = engine::HAlign::Centre;
    text.setWidth(card.panelWidth());
    text.setHeight(CARD_HEIGHT);

    auto& more = addLink(_ui, page, ViewEvent::SHOW_MESSAGE_VIEW, MORE_TEXT);
    _moreButton = &more;
    more.setPosition(CARD_X + card.panelWidth() - CardPanel::INSET - LINK_WIDTH, CARD_Y + 10);
    more.setVisible(false);
    more.onTriggered = [this] {
        leave(ViewEvent::SHOW_MESSAGE_VIEW);
    };
}

void ProfileView::addStatusPage(engine::Node& page) {
    const auto width = static_cast<float>(AppSettings::width);
    auto& area = page.emplaceChild<engine::Button>(_ui);
    area.setName("statusPage");
    area.setSize(width, PANEL_HEIGHT);
    area.onTriggered = [this] {
        leave(ViewEvent::SHOW_STATUS_VIEW);
    };
    auto& card = page.emplaceChild<CardPanel>(_ui, width - 2 * CARD_X, CARD_HEIGHT);
    card.setTouchable(false);
    card.setPosition(CARD_X, CARD_Y);

    // Stands in when the service has no reward manager, so that readSummary gets an object to read
    // from in either case.
    RewardManager fallback;
    const auto* rewards = Services::rewardManager();
    const auto summary = LearningStatus::readSummary(rewards ? *rewards : fallback);
    const float inner = card.panelWidth() - 2 * CardPanel::INSET;
    card.emplaceChild<SummaryColumns>(
            _ui, inner, std::array<int, 3>{summary.goldToday, summary.studyDays, summary.consecutiveDays})
        .setPosition(CardPanel::INSET, SUMMARY_TOP + CardPanel::INSET);

    auto& toggle = page.emplaceChild<engine::ToggleButton>(_ui, PUBLIC_TEXT, "");
    _publicToggle = &toggle;
    toggle.setName("publicToggle");
    toggle.setIcon("lockOpen");
    if (auto* label = toggle.labelNode()) {
        label->format().size = LINK_SIZE;
        label->setColor(engine::Color::fromRgb(MUTED_COLOUR));
    }
    toggle.setMinTouchSize({90, 60});
    // Centres the toggle on the link in the same row: one 60 high starts 8 above the link's top.
    // Its size is read after the icon and the text size are set.
    toggle.setPosition(CARD_X + CardPanel::INSET + 16,
                       CARD_Y + STATUS_ROW_TOP + (LINK_HEIGHT - toggle.size().y) / 2);
    // What it controls is not decided; it only shows its state.
    toggle.onChange = [](engine::ToggleButton& button, engine::ChangeCause) {
        button.setIcon(button.isSelected() ? "lock" : "lockOpen");
    };

    auto& detail = addLink(_ui, page, ViewEvent::SHOW_STATUS_VIEW, DETAIL_TEXT);
    detail.setPosition(CARD_X + card.panelWidth() - CardPanel::INSET - LINK_WIDTH, CARD_Y + STATUS_ROW_TOP);
    detail.onTriggered = [this] {
        leave(ViewEvent::SHOW_STATUS_VIEW);
    };
}

void ProfileView::requestPosts() {
    if (!Services::hasNet())
        return;
    // The reply may arrive after the user has left; the guard ties the callback, which uses this,
    // to the screen's lifetime.
    Services::net().getBoardList(
        std::nullopt, 1, POSTS_PER_PAGE,
        lifetime().guard([this](engine::Result<std::vector<Post>> posts) { showPosts(posts); }));
}

// Meant for a single reply per screen: rows are added without removing earlier ones, so a second
// successful call would lay new rows over the old.
void ProfileView::showPosts(const engine::Result<std::vector<Post>>& posts) {
    if (!posts) {
        // Nothing is loading any more: say why the page stays empty.
        _messageText->setText(Services::SYS_TXT()["INFO_CONN"], engine::Markup::Plain);
        return;
    }
    if (posts->empty()) {
        _messageText->setText(EMPTY_TEXT, engine::Markup::Plain);
        return;
    }
    _messageText->setVisible(false);
    _moreButton->setVisible(true);
    // The reply may hold more posts than the card shows, or fewer; with a single post only one row
    // is made.
    const std::size_t shown = std::min<std::size_t>(posts->size(), POSTS_SHOWN);
    for (std::size_t k = 0; k < shown; ++k)
        addPostRow((*posts)[k], ROW_TOP + ROW_STEP * static_cast<float>(k));
    _postsShown = true;
    // The panel slides back into place, hinting that it moves.
    _pagesRow->setX(HINT_OFFSET);
    engine::tweenNode(_ui.app.animator(), *_pagesRow, engine::Seconds{HINT_SECONDS},
                      {.ease = engine::Ease::CubicOut})
        .to(engine::NodeProperty::X, 0.0f);
}

// Adds one row to the message card at the given height within it. The pictures of all rows go
// through the one cache the view owns.
void ProfileView::addPostRow(const Post& post, float top) {
    auto& row = _messageCard->emplaceChild<engine::Node>("post" + std::to_string(post.itemNo));
    row.setTouchable(false);
    row.setY(top);
    auto& picture = row.emplaceChild<AuthorPicture>(_ui, *_pictures, AuthorPicture::Shape::Circle,
                                                    POST_PICTURE_SIZE, PICTURE_INSET);
    picture.setPosition(ROW_PICTURE_X, 8);
    picture.show(post.uniqId);
    auto& name = addText(_ui, row, "", ROW_NAME_SIZE, ROW_TEXT_COLOUR);
    name.setName("postName");
    name.format().bold = true;
    name.setText(post.uname, engine::Markup::Plain);
    name.setShrinkToFit(true);
    name.setWidth(ROW_NAME_WIDTH);
    name.setX(ROW_TEXT_X);
    auto& content = addText(_ui, row, "", ROW_CONTENT_SIZE, ROW_TEXT_COLOUR);
    content.setName("postContent");
    content.format().verticalAlign = engine::VAlign::Top;
    content.format().leading = -2.0f;
    content.setWordWrap(engine::WordWrap::Yes);
    // A preview on two lines: the post's own line breaks read as spaces.
    std::string preview = shortContent(post.content);
    // Line break and space are one byte each in UTF-8, so the swap changes neither the length nor
    // any other character of the shortened text.
    std::replace(preview.begin(), preview.end(), '\n', ' ');
    content.setText(preview, engine::Markup::Plain);
    content.setWidth(_messageCard->panelWidth() - ROW_TEXT_X - CardPanel::INSET - 8);
    content.setPosition(ROW_TEXT_X, ROW_CONTENT_TOP);
}

void ProfileView::pageChosen(int index) {
    // A duration of zero makes the panel jump to the page instead of gliding there.
    _panel->scrollToPage(index, 0, engine::Seconds{0});
}

void ProfileView::leave(const char* event) {
    // One way out per visit: a second tap while the screen fades would navigate twice.
    if (_leaving)
        return;
    // Set before the event goes out, so that a call coming back in while it is being handled is
    // already turned away. Nothing here clears it again.
    _leaving = true;
    dispatchEvent(event);
}

} // namespace app
