#include "src/view/MainView.h"

#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardCheck.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/BackGroundManager.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/theme/CustomTheme.h"

#include <algorithm>

namespace app {

namespace {

// Counts the day and grants what is due. A record that cannot be written is told with the
// dialog; nothing was counted or granted, and the next check (the next opening of the menu or
// return to the foreground) grants it, once.
void checkRewardsOrTellFailure() {
    if (RewardCheck::countAttendanceAndCheckRewards())
        return;
    if (auto* ui = Services::ui())
        PopUpDialog::showNotice(*ui, LocalSaveData::WRITE_FAILED_TEXT);
}

// The text of a large button is centred on the band across the lower part of its picture, this
// part of the picture's height below its middle; a text of two lines is set smaller to fit the band.
constexpr float LABEL_DROP = 66.0f / 210.0f;
constexpr float TWO_LINE_DROP = 63.0f / 210.0f;
constexpr float TWO_LINE_TEXT_SIZE = 20.0f;

ProfileBar* profileBar() {
    return Services::profileBar();
}

} // namespace

MainView::MainView(engine::UiContext& ui)
    : Screen(ViewID::MAIN_VIEW)
    , _ui(ui) {
    addSettingButton();
    // The figure as the learner last dressed it.
    if (auto* avatar = Services::avatar())
        (void)avatar->init(LocalSaveData::avatarTypes());
    showProfileBar();
    // Behind the buttons.
    emplaceChild<AvatarDock>().setTouchable(false);
    placeAvatar();
    addLargeButtons();
    showScenery();
    enterAvatar();
    // Stays set while other screens cover the menu.
    Services::callbackActivate = [] {
        checkRewardsOrTellFailure();
    };
    setBackHandler([this] { askToQuit(); });
}

MainView::~MainView() {
    // At the end of the run the bar may go before the screens.
    if (auto* bar = profileBar(); bar && _profileBarListener && _profileBarAlive.isAlive())
        bar->removeEventListener(_profileBarListener);
}

void MainView::addSettingButton() {
    auto& setting = emplaceChild<engine::Button>(_ui);
    setting.setName(ViewEvent::SHOW_SETTING_VIEW);
    setting.setSkins("btn_setting");
    setting.setMinTouchSize(CustomTheme::ICON_TOUCH_SIZE);
    setting.setPosition(static_cast<float>(AppSettings::width) - setting.size().x - SETTING_MARGIN,
                        SETTING_MARGIN);
    setting.onTriggered = [this] {
        leaveTo(ViewEvent::SHOW_SETTING_VIEW, false, false);
    };
}

// Built once per run; the menu only listens to its tap.
void MainView::showProfileBar() {
    auto* bar = profileBar();
    if (!bar)
        return;
    bar->init();
    bar->show();
    _profileBarAlive = bar->lifetime().weak();
    _profileBarListener = bar->addEventListener(
        ProfileBar::TAB, [this](engine::Event&) { leaveTo(ViewEvent::SHOW_PROFILE_VIEW, false, true); });
}

void MainView::addLargeButtons() {
    const TextTable& texts = Services::SYS_TXT();
    auto& study = addLargeButton(ViewEvent::SHOW_LESSON_LIST_VIEW, "btn_study", texts["BTN_STUDY"]);
    study.onTriggered = [this] {
        leaveTo(ViewEvent::SHOW_LESSON_LIST_VIEW, true, true);
    };
    auto& game = addLargeButton(ViewEvent::SHOW_GAME_STAGE_VIEW, "btn_game", texts["BTN_GAME"]);
    game.onTriggered = [this] {
        leaveTo(ViewEvent::SHOW_GAME_STAGE_VIEW, true, true);
    };
    // Nothing stands behind the institution's page; its button only answers the touch.
    auto& about = addLargeButton("btn_aboutOrvel", "btn_aboutOrvel", texts["BTN_ORVEL"]);
    auto& community = addLargeButton(ViewEvent::SHOW_COMM_VIEW, "btn_community", COMMUNITY_TEXT);
    community.onTriggered = [this] {
        leaveTo(ViewEvent::SHOW_COMM_VIEW, true, false);
    };
    const float centre = static_cast<float>(AppSettings::width) / 2;
    const float scale = largeButtonScale();
    const float columnOffset = (study.size().x * scale + COLUMN_GAP) / 2;
    placeLargeButton(study, centre - columnOffset, FIRST_ROW, scale);
    placeLargeButton(game, centre + columnOffset, FIRST_ROW, scale);
    placeLargeButton(about, centre - columnOffset, SECOND_ROW, scale);
    placeLargeButton(community, centre + columnOffset, SECOND_ROW, scale);
}

// The landscape sits low, under the cloud band; the community hub raises it.
void MainView::showScenery() {
    auto* background = Services::bgManager();
    if (!background)
        return;
    background->showBottomCloud(static_cast<float>(AppSettings::height) - CLOUD_FROM_BOTTOM);
    background->showMainBg(0, LANDSCAPE_OFFSET);
}

engine::Button& MainView::addLargeButton(const std::string& name, const std::string& skin,
                                         const std::string& text) {
    auto& button = emplaceChild<engine::Button>(_ui, text, "ui-font-style");
    button.setName(name);
    button.setSkins(skin);
    float drop = LABEL_DROP;
    if (auto* label = button.labelNode(); label && label->lineCount() > 1) {
        label->format().size = TWO_LINE_TEXT_SIZE;
        label->format().leading = -3.0f;
        drop = TWO_LINE_DROP;
    }
    if (_ui.styles.picture(skin))
        button.setLabelOffset({0, button.size().y * drop});
    button.setPressedScale(PRESSED_SCALE);
    return button;
}

float MainView::largeButtonScale() {
    return AppSettings::isTablet ? TABLET_BUTTON_SCALE : 1.0f;
}

void MainView::placeLargeButton(engine::Button& button, float centreX, float row, float scale) {
    const engine::Vec2 size = button.size();
    // Scaled about the centre, so smaller buttons keep their places.
    button.setPivot(size.x / 2, size.y / 2);
    button.setPosition(centreX, static_cast<float>(AppSettings::height) * row);
    button.setScale(scale);
}

void MainView::placeAvatar() {
    auto* avatar = Services::avatar();
    if (!avatar)
        return;
    _avatarScale = AppSettings::isTablet ? TABLET_AVATAR_SCALE : AvatarContainer::SCALE;
    _avatarY = static_cast<float>(AppSettings::height) - AVATAR_BOTTOM_GAP;
    avatar->setPosition(static_cast<float>(AppSettings::width) / 2, _avatarY);
    avatar->setScale(_avatarScale);
    avatar->setAlpha(1.0f);
    avatar->setVisible(true);
    (void)avatar->startAnimation();
}

void MainView::enterAvatar() {
    auto* avatar = Services::avatar();
    auto& animator = _ui.app.animator();
    if (!avatar || !avatar->isBuilt()) {
        // No figure to wait for; the count comes at the moment it would have entered.
        engine::delayedCall(animator, *this, engine::Seconds{AVATAR_MOVE_SECONDS},
                            [this] { entranceEnded(); });
        return;
    }
    engine::killTweensOf(animator, *avatar);
    avatar->setY(_avatarY + AVATAR_DROP);
    avatar->setScale(_avatarScale / 2);
    engine::TweenOptions options;
    options.ease = engine::Ease::CubicOut;
    options.onComplete = lifetime().guard([this] { entranceEnded(); });
    engine::tweenNode(animator, *avatar, engine::Seconds{AVATAR_MOVE_SECONDS}, std::move(options))
        .to(engine::NodeProperty::Y, _avatarY)
        .to(engine::NodeProperty::Scale, _avatarScale);
}

void MainView::entranceEnded() {
    if (_entered)
        return;
    _entered = true;
    checkRewardsOrTellFailure();
}

void MainView::leaveAvatar() {
    // A learner who leaves before the entrance has ended still has the day counted.
    entranceEnded();
    auto* avatar = Services::avatar();
    if (!avatar || !avatar->isBuilt())
        return;
    auto& animator = _ui.app.animator();
    engine::killTweensOf(animator, *avatar);
    engine::tweenNode(animator, *avatar, engine::Seconds{AVATAR_MOVE_SECONDS})
        .to(engine::NodeProperty::Y, _avatarY + AVATAR_DROP)
        .to(engine::NodeProperty::Scale, _avatarScale / 2);
}

void MainView::leaveTo(const std::string& event, bool avatarLeaves, bool hideScenery) {
    // One way out per visit: a second tap while the screen fades would push twice.
    if (_leaving)
        return;
    _leaving = true;
    if (avatarLeaves)
        leaveAvatar();
    if (hideScenery) {
        if (auto* background = Services::bgManager()) {
            background->hideBottomCloud();
            background->hideBottomLayer();
        }
    }
    dispatchEvent(event);
}

void MainView::askToQuit() {
    if (_ui.popUps && _ui.popUps->isAnyOpen()) {
        _ui.popUps->removeAllPopUps();
        return;
    }
    PopUpDialog::showExitQuestion(_ui);
}

} // namespace app
