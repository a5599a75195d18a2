/*
 * Plays the opening of an item box and books what it held. openBox() draws the prize, lets
 * record() settle it and then starts play(), whose timers call reveal(), showGems() for a
 * duplicate and finally resultShown(). _stage steers the whole: Ready lets the button open the
 * box, Opening blocks every way out, and Result turns the same button into the exit. A failure met
 * on the way is kept in _failure and told once the result is shown.
 */
#include "src/view/OpenItemBoxView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BalanceBars.h"
#include "src/component/PopUpDialog.h"

namespace app {

namespace {

using engine::NodeProperty;
using engine::Seconds;

constexpr float MARGIN = 16.0f;
constexpr float BUTTON_BOTTOM_MARGIN = 60.0f;
constexpr float PRICE_GAP = 16.0f; // between the price row and the button
constexpr float PRICE_ICON_SIZE = 56.0f;
constexpr float PRICE_TEXT_GAP = 10.0f;
constexpr float PRICE_TEXT_SIZE = 32.0f;
constexpr std::uint32_t PRICE_TEXT_COLOUR = 0x8A5A00;

} // namespace

OpenItemBoxView::OpenItemBoxView(engine::UiContext& ui)
    : Screen(ViewID::OPEN_ITEM_BOX_VIEW)
    , _ui(ui) {
    if (auto* items = Services::itemManager(); items) {
        // The live avatar's types are preferred, then the saved ones, then an empty code, so
        // init() is given a value in each case. It runs before the box can be opened, as record()
        // asks the same manager about ownership.
        auto* avatar = Services::avatar();
        items->init(avatar ? avatar->getCurrentAvatarTypes()
                           : LocalSaveData::avatarTypes().value_or(AvatarCode{}));
    }
    // The order of these calls is the order of the layers: the rays lie behind the box, and the
    // button comes after both. The prize and the gems are later inserted at the button's index and
    // rely on this.
    addRays();
    addBox();
    addPriceAndButton();
    addTopBar();
    setBackHandler([this] {
        // A notice goes first, so none is left over the screen below.
        if (_ui.popUps && _ui.popUps->isAnyOpen()) {
            // While the box is opening, a back press with a notice up is swallowed and the notice
            // stays.
            if (_stage != Stage::Opening)
                _ui.popUps->removeAllPopUps();
            return;
        }
        close();
    });
}

// --- building

void OpenItemBoxView::addTopBar() {
    _back = &emplaceChild<engine::Button>(_ui, "style-name-back-button");
    _back->setName("backButton");
    _back->setPosition(MARGIN, MARGIN);
    _back->onTriggered = [this] {
        close();
    };
    _bars = &emplaceChild<BalanceBars>(_ui);
    // Placed by its measured width, so that its right edge keeps the margin.
    _bars->setPosition(static_cast<float>(AppSettings::width) - MARGIN - _bars->contentBounds().width,
                       MARGIN);
}

void OpenItemBoxView::addRays() {
    // The node is made even when the picture is missing, so play(), reveal() and close() can use
    // _rays without a null check.
    _rays = &emplaceChild<engine::Node>("rays");
    _rays->setTouchable(false);
    if (auto picture = _ui.styles.picture("gm_light0")) {
        auto& image = _rays->emplaceChild<engine::Image>(*picture, "gm_light0");
        // Centres the picture on the node's origin, which makes the node scale and turn about the
        // middle of the rays.
        image.setPosition(-image.size().x / 2, -image.size().y / 2);
    }
    _rays->setScale(RAYS_SCALE);
    _rays->setPosition(static_cast<float>(AppSettings::width) / 2,
                       static_cast<float>(AppSettings::height) / 2);
    _rays->setVisible(false);
}

// The box is a figure of its own, read with the avatar's skeleton reader.
void OpenItemBoxView::addBox() {
    auto* avatar = Services::avatar();
    auto* assets = Services::assets();
    auto* clock = Services::skeletonClock();
    // If the avatar, its reader, the clock or the figure's data is missing, _box stays null and
    // the screen works without the figure; play() checks for that.
    const auto* json = assets ? assets->json(BOX_SKELETON) : nullptr;
    if (!avatar || !avatar->skeletonJson() || !clock || !json)
        return;
    auto data = avatar->skeletonJson()->read(*json, BOX_SKELETON);
    if (!data)
        return;
    _box = &emplaceChild<engine::skeleton::SkeletonNode>(*data, *clock, "itemBox");
    _box->setTouchable(false);
    _box->setPosition(static_cast<float>(AppSettings::width) / 2,
                      static_cast<float>(AppSettings::height) * BOX_Y);
    (void)_box->play("normal", -1);
}

void OpenItemBoxView::addPriceAndButton() {
    const auto width = static_cast<float>(AppSettings::width);
    _button = &emplaceChild<engine::Button>(_ui, OPEN_TEXT, "ui-font-style");
    _button->setName("boxButton");
    _button->setSkins("btn_0");
    _button->setPressedScale(0.96f);
    _button->setPosition((width - _button->size().x) / 2,
                         static_cast<float>(AppSettings::height) - BUTTON_BOTTOM_MARGIN - _button->size().y);
    // One button for both ends of the visit. A tap in any stage but Ready goes to close(), which
    // itself refuses while the box is opening.
    _button->onTriggered = [this] {
        if (_stage == Stage::Ready)
            openBox();
        else
            close();
    };
    // Too little gold: the box stays shut.
    if (LocalSaveData::gold() < AppSettings::OPEN_BOX_COST_BY_GOLD) {
        // Decided once, while building: nothing here enables the button again if gold arrives
        // during the visit. The back button stays usable.
        _button->setAlpha(DISABLED_ALPHA);
        _button->setTouchable(false);
    }

    _price = &emplaceChild<engine::Node>("price");
    _price->setTouchable(false);
    float x = 0.0f;
    if (auto picture = _ui.styles.picture("historyGold")) {
        auto& icon = _price->emplaceChild<engine::Image>(*picture, "historyGold");
        icon.setSize(PRICE_ICON_SIZE, PRICE_ICON_SIZE);
        // Where the price text starts: 56 + 10 = 66 with the icon, or 0 without it, so the row is
        // centred correctly in both cases.
        x = PRICE_ICON_SIZE + PRICE_TEXT_GAP;
    }
    auto& label = _price->emplaceChild<engine::Label>(
        _ui, std::to_string(AppSettings::OPEN_BOX_COST_BY_GOLD) + " G", "dark-font-style");
    label.setName("priceLabel");
    label.format().size = PRICE_TEXT_SIZE;
    label.format().bold = true;
    label.setColor(engine::Color::fromRgb(PRICE_TEXT_COLOUR));
    label.setHeight(PRICE_ICON_SIZE);
    label.setX(x);
    const float rowWidth = x + label.textWidth();
    _price->setPosition((width - rowWidth) / 2, _button->y() - PRICE_GAP - PRICE_ICON_SIZE);
}

// --- opening

void OpenItemBoxView::openBox() {
    // The gold is read again at the tap, since the amount seen while building may have changed.
    // The stage test makes a second opening impossible, as nothing sets Ready again.
    if (_stage != Stage::Ready || LocalSaveData::gold() < AppSettings::OPEN_BOX_COST_BY_GOLD)
        return;
    // No way out until the result is shown.
    _stage = Stage::Opening;
    _button->setTouchable(false);
    _back->setEnabled(false);
    _price->setVisible(false);
    // The button is made invisible before its text changes; play() fades it back in with the new
    // text.
    _button->setAlpha(0.0f);
    _button->setLabel(CONFIRM_TEXT);
    _prize = ItemBox::draw(Services::random(), ItemBox::statusTables());
    // Must come before play(), which reads _duplicate to decide whether the gems appear.
    record();
    play();
}

// A new item is recorded, and paid for, when the server confirms it, whenever that is; a duplicate
// is paid out at once.
void OpenItemBoxView::record() {
    auto* items = Services::itemManager();
    if (!_prize || !items) {
        // With no prize drawn or no item manager, nothing is booked. The animation still runs, and
        // the notice follows at its end.
        _failure = ItemManager::Failure::Storage;
        return;
    }
    // Asked before buyItem, because a purchase would make the item an owned one.
    _duplicate = items->hasItem(_prize->type(), _prize->item);
    if (_duplicate) {
        if (!LocalSaveData::setGemStone(LocalSaveData::gemStone() + ItemBox::DUPLICATE_GEMS))
            _failure = ItemManager::Failure::Storage;
        if (_bars)
            _bars->refresh();
        return;
    }
    // The server may answer after the learner has left, so both callbacks test this handle before
    // they touch the screen.
    auto alive = lifetime().weak();
    ItemManager::buyItem(
        _prize->type(), _prize->item, {.gold = AppSettings::OPEN_BOX_COST_BY_GOLD},
        [this, alive] {
            if (alive.isAlive() && _bars)
                _bars->refresh();
        },
        [this, alive](ItemManager::Failure failure) {
            if (!alive.isAlive())
                return;
            // A failure that arrives during the animation is only stored, and resultShown() tells
            // it. One that arrives later finds the stage at Result and is told at once.
            _failure = failure;
            if (_stage == Stage::Result)
                tellFailure();
        });
}

void OpenItemBoxView::play() {
    auto& animator = _ui.app.animator();
    if (_box)
        (void)_box->play("boxOpen", 0);
    // The rays repeat every 15 degrees, so the turn runs on without a jump.
    _rays->setRotation(0.0f);
    // Repeats without end, 15 degrees in 0.15 seconds or a full turn in 3.6, until close() stops
    // it. It already runs while the rays are hidden.
    engine::tweenNode(animator, *_rays, Seconds{RAYS_TURN_SECONDS}, {.repeat = -1})
        .to(NodeProperty::Rotation, RAYS_TURN_DEGREES);
    engine::delayedCall(animator, *this, Seconds{REVEAL_AT}, [this] { reveal(); });
    if (_duplicate)
        engine::delayedCall(animator, *this, Seconds{GEM_AT}, [this] { showGems(); });
    engine::TweenOptions fadeIn;
    fadeIn.delay = Seconds{CONFIRM_AT};
    // Opening ends only through this callback. Without it the back button would stay disabled and
    // close() would keep refusing.
    fadeIn.onComplete = lifetime().guard([this] { resultShown(); });
    engine::tweenNode(animator, *_button, Seconds{CONFIRM_FADE_SECONDS}, std::move(fadeIn))
        .to(NodeProperty::Alpha, 1.0f);
}

void OpenItemBoxView::reveal() {
    _rays->setVisible(true);
    // Without a prize or its picture the rays appear alone and _item stays null.
    if (!_prize)
        return;
    auto picture = _ui.styles.picture(_prize->picture());
    if (!picture)
        return;
    auto& animator = _ui.app.animator();
    _item = &emplaceChild<engine::Image>(*picture, "prize");
    _item->setTouchable(false);
    // The scale tween must grow the picture about its middle, not from a corner.
    _item->centrePivot();
    _item->setPosition(static_cast<float>(AppSettings::width) / 2,
                       static_cast<float>(AppSettings::height) / 2);
    _item->setAlpha(0.0f);
    // Over the box and the rays, under the button.
    setChildIndex(*_item, childIndex(*_button));
    engine::TweenOptions rise;
    // The bobbing starts only when the rise has ended, because both move Y. The item comes to rest
    // 120 above the stage's middle and then swings between 120 and 100 above it.
    rise.onComplete = lifetime().guard([this] {
        engine::tweenNode(_ui.app.animator(), *_item, Seconds{BOB_SECONDS},
                          {.delay = Seconds{BOB_DELAY}, .repeat = -1, .yoyo = true})
            .by(NodeProperty::Y, BOB_DROP);
    });
    engine::tweenNode(animator, *_item, Seconds{REVEAL_SECONDS}, std::move(rise))
        .to(NodeProperty::Alpha, 1.0f)
        .to(NodeProperty::Scale, ITEM_SCALE)
        .by(NodeProperty::Y, -ITEM_RISE);
}

// A duplicate: the gems it gives grow out of the item and fly up.
void OpenItemBoxView::showGems() {
    auto picture = _ui.styles.picture("specialPointIcon");
    if (!picture)
        return;
    auto& animator = _ui.app.animator();
    _gem = &emplaceChild<engine::Image>(*picture, "specialPointIcon");
    _gem->setTouchable(false);
    _gem->centrePivot();
    // Repeats the place where reveal() leaves the item: on a stage 1280 high that is 640 - 120 =
    // 520, and the gems start 10 higher, at 510. Change the item's rise and this follows.
    const float itemCentre = static_cast<float>(AppSettings::height) / 2 - ITEM_RISE;
    _gem->setPosition(static_cast<float>(AppSettings::width) / 2, itemCentre - GEM_ABOVE_ITEM);
    _gem->setScale(0.0f);
    _gem->setAlpha(0.0f);
    setChildIndex(*_gem, childIndex(*_button));
    engine::tweenNode(animator, *_gem, Seconds{GEM_GROW_SECONDS})
        .to(NodeProperty::Scale, GEM_SCALE)
        .to(NodeProperty::Alpha, 1.0f);
    // The delay counts from this call, made at 1.5 seconds, so 2.0 - 1.5 = 0.5. The growing ends
    // after 0.4, so the two tweens of Alpha do not overlap. BackIn dips a little before the gems
    // fly up.
    engine::tweenNode(animator, *_gem, Seconds{GEM_RISE_SECONDS},
                      {.delay = Seconds{GEM_RISE_AT - GEM_AT}, .ease = engine::Ease::BackIn})
        .by(NodeProperty::Y, -GEM_RISE)
        .to(NodeProperty::Alpha, 0.0f);
}

void OpenItemBoxView::resultShown() {
    // Set before tellFailure() and before any later answer, so that a failure coming after this
    // point is told directly.
    _stage = Stage::Result;
    _button->setTouchable(true);
    _back->setEnabled(true);
    if (_failure)
        tellFailure();
}

// The opening played as if all went well; the learner must not believe the item was won.
void OpenItemBoxView::tellFailure() {
    // Reached from resultShown() and from a late server answer; the flag keeps it to one notice
    // per visit.
    if (_failureTold || !_failure)
        return;
    _failureTold = true;
    const TextTable& texts = Services::SYS_TXT();
    // A lost connection gets its own text; every other failure is told as a failed write.
    const char* cause =
        *_failure == ItemManager::Failure::Connection ? "INFO_CONN" : LocalSaveData::WRITE_FAILED_TEXT;
    PopUpDialog::show(_ui, texts["INFO"], texts[cause] + "\n" + texts["INFO_BOX_NOT_RECEIVED"],
                      PopUpDialog::ForConfirm::Yes);
}

void OpenItemBoxView::close() {
    // Ignored while the box is opening, and after the first call, so COMPLETE is sent once.
    if (_leaving || _stage == Stage::Opening)
        return;
    _leaving = true;
    // The turn of the rays never ends by itself, so it is stopped before the screen is left.
    engine::killTweensOf(_ui.app.animator(), *_rays);
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
