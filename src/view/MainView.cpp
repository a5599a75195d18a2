#include "src/view/MainView.h"

#include "engine/display/NodeTween.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/AttendanceManager.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ToastSink.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackGroundManager.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/utils/DateUtils.h"

#include <algorithm>

namespace app {

namespace {

// The text of a large button is centred on the band across the lower part of its picture, this
// part of the picture's height below its middle; a text of two lines is set smaller to fit the band.
constexpr float LABEL_DROP = 66.0f / 210.0f;
constexpr float TWO_LINE_DROP = 63.0f / 210.0f;
constexpr float TWO_LINE_TEXT_SIZE = 20.0f;

// Draws the learner's one avatar, which Root keeps off the display list, where this node stands
// in the screen's draw order: the avatar's position and scale are read in this node's space.
class AvatarStand final : public engine::Node {
public:
    AvatarStand()
        : Node("avatarStand") {
        setTouchable(false);
    }

    void draw(engine::RenderContext& context) const override {
        auto* avatar = Services::avatar();
        auto* renderer = context.renderer();
        if (!avatar || !avatar->isBuilt() || !renderer || avatar->parent())
            return;
        engine::FrameStats ignored;
        const engine::Affine here = context.transform();
        const engine::Color colour = context.color();
        renderer->drawTree(*avatar, context, here * avatar->localTransform(), colour, ignored);
        context.setTransform(here);
        context.setColor(colour);
    }

    // No bounds of its own: the avatar it draws is measured where it lives, and a node without
    // bounds is never culled.
    [[nodiscard]] std::string describe() const override { return "AvatarStand"; }
};

ProfileBar* profileBar() {
    return Services::profileBar();
}

} // namespace

MainView::MainView(engine::UiContext& ui)
    : Screen(ViewID::MAIN_VIEW)
    , _ui(ui) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    const TextTable& texts = Services::SYS_TXT();

    auto& setting = emplaceChild<engine::Button>(ui);
    setting.setName(ViewEvent::SHOW_SETTING_VIEW);
    setting.setSkins("btn_setting");
    setting.setPosition(width - setting.size().x - SETTING_MARGIN, SETTING_MARGIN);
    setting.onTriggered = [this] {
        leaveTo(ViewEvent::SHOW_SETTING_VIEW, false, false);
    };

    // The figure as the learner last dressed it.
    if (auto* avatar = Services::avatar())
        (void)avatar->init(LocalSaveData::avatarTypes());

    // Built once per run; the menu only listens to its tap.
    if (auto* bar = profileBar()) {
        bar->init();
        bar->show();
        _profileBarAlive = bar->lifetime().weak();
        _profileBarListener = bar->addEventListener(
            ProfileBar::TAB, [this](engine::Event&) { leaveTo(ViewEvent::SHOW_PROFILE_VIEW, false, true); });
    }

    // Behind the buttons.
    emplaceChild<AvatarStand>();
    placeAvatar();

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
    const float scale = largeButtonScale();
    const float columnOffset = (study.size().x * scale + COLUMN_GAP) / 2;
    placeLargeButton(study, width / 2 - columnOffset, FIRST_ROW, scale);
    placeLargeButton(game, width / 2 + columnOffset, FIRST_ROW, scale);
    placeLargeButton(about, width / 2 - columnOffset, SECOND_ROW, scale);
    placeLargeButton(community, width / 2 + columnOffset, SECOND_ROW, scale);

    // The landscape sits low, under the cloud band; the community hub raises it.
    if (auto* background = Services::bgManager()) {
        background->showBottomCloud(height - CLOUD_FROM_BOTTOM);
        background->showMainBg(0, LANDSCAPE_OFFSET);
    }

    enterAvatar();

    // Stays set while other screens cover the menu.
    Services::callbackActivate = [] {
        countAttendanceAndCheckRewards();
    };

    setBackHandler([this] { askToQuit(); });
}

MainView::~MainView() {
    // At the end of the run the bar may go before the screens.
    if (auto* bar = profileBar(); bar && _profileBarListener && _profileBarAlive.isAlive())
        bar->removeEventListener(_profileBarListener);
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
    countAttendanceAndCheckRewards();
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
    const TextTable& texts = Services::SYS_TXT();
    auto& dialog = PopUpDialog::show(_ui, texts["INFO"], texts["WARN_EXIT"]);
    dialog.setConfirmCallback([&app = _ui.app] {
        if (auto* device = Services::device())
            device->quit();
        app.quit();
    });
}

void MainView::countAttendanceAndCheckRewards() {
    AttendanceManager::init();
    checkRewards();
}

void MainView::checkRewards() {
    DateUtils::initLocalDate();
    auto* rewards = Services::rewardManager();
    if (!rewards)
        return;
    if (rewards->checkRewardedBefore(FIRST_SIGN_IN_REWARD)) {
        rewards->init();
        return;
    }
    // Recorded at once, without waiting for the server.
    if (auto* items = Services::itemManager();
        items && !items->hasItem(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM))
        items->addItem(FIRST_SIGN_IN_ITEM_TYPE, FIRST_SIGN_IN_ITEM);
    const std::string title = rewards->addRewardData(FIRST_SIGN_IN_REWARD);
    if (auto* toasts = Services::toastSink())
        toasts->showItem({{FIRST_SIGN_IN_ICON, title + FIRST_SIGN_IN_SUFFIX}});
}

} // namespace app
