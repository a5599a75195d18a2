/*
 * Lists the chapters of the lesson that CacheData names when the screen is built, and lets the
 * learner pick one or claim the lesson's item. The constructor lays out the scene, the scrolling
 * list and the title bar from top to bottom, passing a running y through the rows to the reward
 * button. A tapped row stores its chapter in CacheData and then leaves with an event, so the order
 * of those two steps matters. The reward claim is asynchronous, and its answer can arrive after
 * the screen is gone. Ways out pass through leave(), which lets one event through.
 */
#include "src/view/ChapterListView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ToastSink.h"
#include "src/app/ViewID.h"
#include "src/component/BackGroundManager.h"
#include "src/component/PopUpDialog.h"
#include "src/component/TitleBar.h"

#include <algorithm>

namespace app {

namespace {

constexpr float ROW_X = 20.0f;
constexpr float ROW_TEXT_X = 52.0f;
constexpr float ROW_TEXT_RIGHT = 440.0f;
constexpr float ROW_TEXT_SIZE = 26.0f;
constexpr float BADGE_X = 460.0f;
constexpr float BADGE_TEXT_X = 40.0f; // right of the badge's star
constexpr float BADGE_TEXT_SIZE = 26.0f;
constexpr float REWARD_GAP = 20.0f;
constexpr float REWARD_ICON_HEIGHT = 64.0f;
constexpr float REWARD_ICON_X = 22.0f;
constexpr float LIST_BOTTOM_PADDING = 24.0f;
// The city scene, from the stage's bottom.
constexpr float GROUND_FROM_BOTTOM = 240.0f;
constexpr float CHARACTERS_FROM_BOTTOM = 260.0f;
constexpr float CLOUD_FROM_BOTTOM = 330.0f;
constexpr float CLOUD_X = 380.0f;
constexpr float FIRST_CHARACTER_X = 180.0f;
constexpr float SECOND_CHARACTER_X = 360.0f;
constexpr float SCENE_SCALE = 2.0f;

} // namespace

ChapterListView::ChapterListView(engine::UiContext& ui)
    : Screen(ViewID::CHAPTER_LIST_VIEW)
    , _ui(ui)
    , _lesson(CacheData::currentLesson) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (auto* background = Services::bgManager())
        background->changeBG();

    addScene();

    const float listTop = TitleBar::HEIGHT + LIST_GAP;
    // The list gets what is left between the title bar and the city scene; on a stage too short
    // for both, the height stops at 0 instead of going negative.
    auto& list =
        emplaceChild<engine::ScrollContainer>(ui, width, std::max(0.0f, height - SCENE_HEIGHT - listTop));
    _list = &list;
    list.setName("chapterList");
    list.setY(listTop);
    const auto& titles = SubTitles::data();
    // A lesson outside the table gives no rows instead of reading past its end. A negative lesson
    // also ends up here, since the cast turns it into a huge index.
    const std::size_t count = static_cast<std::size_t>(_lesson) < titles.size()
                                  ? titles[static_cast<std::size_t>(_lesson)].size()
                                  : 0;
    // With three chapters the rows stand at 10, 110 and 210, y ends at 310, and the reward button
    // is placed at 330.
    float y = LIST_GAP;
    for (std::size_t chapter = 0; chapter < count; ++chapter) {
        addChapter(static_cast<int>(chapter), y);
        y += ROW_HEIGHT;
    }
    // Without a reward button the same y comes back, so the content height below stays right in
    // both cases.
    y = addRewardButton(y + REWARD_GAP);
    list.setContentSize(engine::Vec2{width, y + LIST_BOTTOM_PADDING});

    auto& titleBar = emplaceChild<TitleBar>(ui, "Lesson " + std::to_string(_lesson + 1));
    titleBar.onBack = [this] {
        leave(ViewEvent::COMPLETE);
    };
    setBackHandler([this] { leave(ViewEvent::COMPLETE); });
}

void ChapterListView::addChapter(int chapter, float y) {
    auto& row = _list->content().emplaceChild<engine::Button>(_ui);
    row.setName("chapter" + std::to_string(chapter + 1));
    row.setSkins("bgList");
    row.setPosition(ROW_X, y);
    row.onTriggered = [this, chapter] {
        openChapter(chapter);
    };
    const float rowHeight = row.size().y;

    auto& title = row.emplaceChild<engine::Label>(
        _ui, std::to_string(chapter + 1) + " . " + SubTitles::title(_lesson, chapter), "dark-font-style");
    title.setName("chapterTitle");
    title.setTouchable(false);
    title.format().size = ROW_TEXT_SIZE;
    title.setShrinkToFit(true);
    title.setWidth(ROW_TEXT_RIGHT - ROW_TEXT_X);
    title.setHeight(rowHeight);
    title.setX(ROW_TEXT_X);

    // A score of -1 or less means there is nothing to show, and the row ends here without a badge;
    // a score of 0 still gets one.
    const int score = LocalSaveData::progressEntry(_lesson, chapter);
    if (score <= -1)
        return;
    auto& badge = row.emplaceChild<engine::Node>("scoreBadge");
    badge.setTouchable(false);
    // Stands in for the picture's size when the style has no such picture, so that the number is
    // still placed: its label is then 110 - 40 = 70 wide.
    engine::Vec2 size{110, 56};
    if (auto picture = _ui.styles.picture("lc_scoreBar")) {
        auto& image = badge.emplaceChild<engine::Image>(*picture, "lc_scoreBar");
        size = image.size();
    }
    badge.setPosition(BADGE_X, (rowHeight - size.y) / 2);
    auto& text = badge.emplaceChild<engine::Label>(_ui, std::to_string(score));
    text.setName("score");
    text.format().size = BADGE_TEXT_SIZE;
    text.setWidth(size.x - BADGE_TEXT_X);
    text.setHeight(size.y);
    text.setX(BADGE_TEXT_X);
}

// Returns the y below what was added: the button's lower edge, or the given y when there is no
// button.
float ChapterListView::addRewardButton(float y) {
    auto* rewards = Services::rewardManager();
    const int kind = rewardKind(_lesson);
    // Leaving here keeps _rewardButton null, which claimReward() and rewardButton() rely on.
    if (!rewards || rewards->checkRewardedBefore(kind))
        return y;
    const auto& cities = LanguagePack::CITY_NAME();
    // A lesson without a city name leaves the label with the suffix alone.
    const std::string city = static_cast<std::size_t>(_lesson) < cities.size()
                                 ? cities[static_cast<std::size_t>(_lesson)]
                                 : std::string();
    auto& button = _list->content().emplaceChild<engine::Button>(_ui, city + REWARD_SUFFIX, "ui-font-style");
    _rewardButton = &button;
    button.setName("rewardButton");
    button.setSkins("btn_lcItem_open", {}, "btn_lcItem_lock");
    button.setPressedScale(0.98f);
    // Read once, so the enabled state and the choice between item icon and lock icon agree.
    const bool complete = LocalSaveData::isLessonStudied(_lesson);
    button.setEnabled(complete);
    button.onTriggered = [this] {
        claimReward();
    };
    // The icon is drawn larger than the button is high; it stands at the left, scaled to fit.
    const std::string iconName = complete ? "item" + std::to_string(_lesson) + "_icon" : "lc_lock_icon";
    if (auto picture = _ui.styles.picture(iconName)) {
        auto& icon = button.emplaceChild<engine::Image>(*picture, "rewardIcon");
        icon.setTouchable(false);
        // An icon 128 high is halved to 64, while one 40 high keeps its size because the scale is
        // capped at 1. The inner max keeps an empty picture from dividing by zero.
        const float scale = std::min(1.0f, REWARD_ICON_HEIGHT / std::max(1.0f, icon.size().y));
        icon.setScale(scale);
        icon.setPosition(REWARD_ICON_X, (button.size().y - icon.size().y * scale) / 2);
        // Shifts the label by half the strip the icon takes, which centres it in the rest: an icon
        // 64 wide after scaling takes 22 + 64 = 86, so the label moves 43 to the right.
        button.setLabelOffset({(REWARD_ICON_X + icon.size().x * scale) / 2, 0});
    }
    button.setPosition((static_cast<float>(AppSettings::width) - button.size().x) / 2, y);
    return y + button.size().y;
}

void ChapterListView::addScene() {
    const auto height = static_cast<float>(AppSettings::height);
    auto& scene = emplaceChild<engine::Node>("cityScene");
    scene.setTouchable(false);
    const std::string prefix = "lc" + std::to_string(_lesson);
    if (auto cloud = _ui.styles.picture("lc_cloud"))
        scene.emplaceChild<engine::Image>(*cloud, "lc_cloud")
            .setPosition(CLOUD_X, height - CLOUD_FROM_BOTTOM);
    if (auto ground = _ui.styles.picture(prefix + "_ground")) {
        auto& image = scene.emplaceChild<engine::Image>(*ground, "ground");
        image.setScale(SCENE_SCALE);
        image.setPosition(0, height - GROUND_FROM_BOTTOM);
    }
    // The two characters bounce up into place, the second a moment later.
    const struct {
        float x;
        float drop;
        double delay;
    } characters[] = {{FIRST_CHARACTER_X, FIRST_BOUNCE, 0.0},
                      {SECOND_CHARACTER_X, SECOND_BOUNCE, SECOND_BOUNCE_DELAY}};
    // A lesson without one of the pictures simply shows fewer figures; the other keeps its own
    // place and delay.
    for (int k = 0; k < 2; ++k) {
        auto picture = _ui.styles.picture(prefix + "_character" + std::to_string(k));
        if (!picture)
            continue;
        auto& image = scene.emplaceChild<engine::Image>(*picture, "character" + std::to_string(k));
        image.setScale(SCENE_SCALE);
        const float y = height - CHARACTERS_FROM_BOTTOM;
        // Starts below the resting place by the drop, and the tween goes to the absolute y. On a
        // stage 960 high both rest at 700, the first coming from 1000 and the second from 900.
        image.setPosition(characters[k].x, y + characters[k].drop);
        engine::tweenNode(_ui.app.animator(), image, engine::Seconds{BOUNCE_SECONDS},
                          {.delay = engine::Seconds{characters[k].delay}, .ease = engine::Ease::ElasticOut})
            .to(engine::NodeProperty::Y, y);
    }
}

void ChapterListView::openChapter(int chapter) {
    if (_leaving)
        return;
    // The first choice stands: the list takes no more touches.
    _list->setTouchable(false);
    // Stored before the event goes out, so that its handler finds the chosen chapter.
    CacheData::currentChapter = chapter;
    leave(ViewEvent::SHOW_STUDY_VIEW);
}

void ChapterListView::claimReward() {
    auto* rewards = Services::rewardManager();
    if (!rewards || !_rewardButton)
        return;
    // Both callbacks below switch the spinner off again, before they look at whether the screen
    // still lives.
    Services::toggleLoadingSpinner(true);
    // Keeps a second tap from sending a second request; rewardFailed() gives the touch back,
    // rewardGranted() does not.
    _rewardButton->setTouchable(false);
    const int kind = rewardKind(_lesson);
    // Copied so that the success callback can name the item without reading the view, which may be
    // gone by then. Lesson 2 gives kind 6 and the icon item2_icon.
    const int lesson = _lesson;
    // The callbacks hold a bare this, so they must ask this weak handle before calling a method of
    // the view.
    auto alive = lifetime().weak();
    // The item and the toast follow the server's confirmation (the record and the item stored
    // together) even if the learner has left.
    rewards->addItemRewardData(
        kind,
        [this, alive, kind, lesson] {
            if (auto* toasts = Services::toastSink())
                toasts->showItem(
                    {{"item" + std::to_string(lesson) + "_icon", RewardManager::titleOf(kind, "")}});
            Services::toggleLoadingSpinner(false);
            if (alive.isAlive())
                rewardGranted();
        },
        [this, alive](RewardManager::Failure failure) {
            Services::toggleLoadingSpinner(false);
            if (alive.isAlive())
                rewardFailed(failure);
        });
}

// The button rises and fades, then is hidden but not removed, so _rewardButton still points to a
// living node and the list keeps its content height.
void ChapterListView::rewardGranted() {
    auto& button = *_rewardButton;
    engine::TweenOptions options;
    options.onComplete = [&button] {
        button.setVisible(false);
    };
    engine::tweenNode(_ui.app.animator(), button, engine::Seconds{REWARD_FADE_SECONDS}, std::move(options))
        .by(engine::NodeProperty::Y, -REWARD_RISE)
        .to(engine::NodeProperty::Alpha, 0.0f);
}

// The button is made touchable first, so the learner can try again after either kind of failure.
void ChapterListView::rewardFailed(RewardManager::Failure failure) {
    _rewardButton->setTouchable(true);
    switch (failure) {
    case RewardManager::Failure::Connection: {
        const TextTable& texts = Services::SYS_TXT();
        PopUpDialog::show(_ui, texts["INFO"], texts["INFO_CONN"]);
        return;
    }
    case RewardManager::Failure::Storage:
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
}

void ChapterListView::leave(const char* event) {
    // One way out per visit: a second tap while the screen fades would navigate twice.
    if (_leaving)
        return;
    // Set before the dispatch, so that a handler leading back here finds the way already closed.
    _leaving = true;
    dispatchEvent(event);
}

} // namespace app
