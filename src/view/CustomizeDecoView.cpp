/*
 * Dresses the learner's avatar in items picked from a scrolling row, one row per tab, and trying
 * an item on changes the avatar itself at once. Opening a tab rebuilds its row and selects what
 * the avatar wears; each selection then goes through itemChanged(), which decides between trying
 * on, the unlock notice and the purchase button. Buying asks first, then waits for the server,
 * with one purchase under way at a time. Confirming stores the taken-off and owned items and sends
 * them on, while closing stores nothing. Both ways out load the avatar from the stored code again.
 */
#include "src/view/CustomizeDecoView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/AvatarZoom.h"
#include "src/component/BackgroundScene.h"
#include "src/component/CustomizeTopBar.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/net/NetManager.h"
#include "src/view/DecoItemRenderer.h"

#include <algorithm>

namespace app {

namespace {

// The position in this list is the tab number used throughout: apply() switches on it, kindOf()
// indexes with it, and it is the offset from FIRST_DECO_FIELD in the avatar code.
constexpr std::array<const char*, CustomizeDecoView::TAB_COUNT> TAB_PICTURES{
    "top_head", "top_eyes", "top_breast", "top_back", "top_bg"};
constexpr float HEAD_GAP = 20.0f; // between the title and the avatar's head, breathing included
constexpr float ROW_HEIGHT = 130.0f;
constexpr float ROW_BOTTOM_MARGIN = 24.0f;
constexpr float ROW_PADDING = 20.0f;
constexpr float ROW_BAND_ALPHA = 0.45f;
constexpr float ITEM_GAP = 16.0f;
constexpr float ABOVE_ROW_GAP = 16.0f;
constexpr float CONDITION_HEIGHT = 64.0f;
constexpr float CONDITION_PADDING = 28.0f;
constexpr float CONDITION_TEXT_SIZE = 26.0f;
// The light card of the notices, stretched about its centre.
constexpr const char* CARD_PICTURE = "bgPage";
constexpr engine::Rect CARD_CENTRE{30, 30, 4, 45};

// The lesson whose completion gives each locked item of the figure's kinds.
struct LessonItem {
    int tab;
    int item;
    int lesson;
};
// Read as tab, item, lesson: {2, 5, 1} means that item 5 of tab 2 is given for completing lesson
// 1.
constexpr LessonItem LESSON_ITEMS[] = {{2, 5, 1}, {0, 14, 2}, {2, 16, 3}, {0, 11, 4}, {0, 12, 5}};

// The head and face tabs bring the avatar near; the other tabs show the whole figure.
bool isCloseUp(int tab) {
    return tab == 0 || tab == 1;
}

// The tab is not range-checked here, so callers must pass a valid tab number.
const std::string& kindOf(int tab) {
    return ItemManager::decoTypes()[static_cast<std::size_t>(tab)];
}

// The stored code comes first, then what the avatar shows, then a normalized empty code, so there
// is a code to start from even with neither.
std::vector<int> storedCodeOr(const AvatarContainer* avatar) {
    if (auto stored = LocalSaveData::avatarTypes())
        return AvatarContainer::normalized(*stored);
    return avatar ? avatar->getCurrentAvatarTypes() : AvatarContainer::normalized({});
}

} // namespace

// The order of the steps matters: the row must exist before the purchase button and the notice
// card, which are placed from its top edge, and the first tab opens last because it uses all
// three.
CustomizeDecoView::CustomizeDecoView(engine::UiContext& ui)
    : Screen(ViewID::CUSTOMIZE_DECO_VIEW)
    , _ui(ui) {
    if (auto* bar = Services::profileBar())
        bar->hide();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    _scene = &emplaceChild<BackgroundScene>(
        [&styles = ui.styles](std::string_view name) { return styles.picture(name); }, width, height);

    _avatar = Services::avatar();
    if (_avatar)
        (void)_avatar->init(LocalSaveData::avatarTypes());
    // This is the base that savedCode() starts from; only the fields of this screen's tabs are
    // ever replaced in it.
    _workingCode = storedCodeOr(_avatar);
    auto& dock = emplaceChild<AvatarDock>();
    dock.setTouchable(false);
    // When the dock holds no avatar the screen goes on without one: placing, zooming and trying on
    // all check for null and do nothing.
    if (_avatar && !dock.avatar())
        _avatar = nullptr;
    placeAvatar();

    _topBar = &emplaceChild<CustomizeTopBar>(
        ui, std::vector<std::string>(TAB_PICTURES.begin(), TAB_PICTURES.end()), width);
    _topBar->onClose = [this] {
        close();
    };
    _topBar->onCheck = [this] {
        save();
    };
    _topBar->onTab = [this](int tab) {
        openTab(tab);
    };
    addRow();
    addPurchaseButton();
    addConditionLabel();

    if (auto* items = Services::itemManager(); items && _avatar)
        items->init(_avatar->getCurrentAvatarTypes());
    setBackHandler([this] {
        // An open question or notice goes first, so none is left over the screen below.
        if (_ui.popUps && _ui.popUps->isAnyOpen()) {
            _ui.popUps->removeAllPopUps();
            return;
        }
        close();
    });
    // Must come after the item manager's init, since it reads the item statuses to build the row.
    openTab(0);
}

// Drops the listener, which holds a plain pointer to this screen, so that the group cannot call
// into it while its parts are being destroyed.
CustomizeDecoView::~CustomizeDecoView() {
    _itemGroup.onChange = nullptr;
}

float CustomizeDecoView::closeUpScale() {
    return AppSettings::isTablet ? TABLET_CLOSE_UP_SCALE : CLOSE_UP_SCALE;
}

float CustomizeDecoView::wholeScale() {
    return AppSettings::isTablet ? TABLET_WHOLE_SCALE : WHOLE_SCALE;
}

// Background items are numbered from zero but stages from one, so item 0 names Stage1. For the
// other tabs the lesson table is searched, and an item that is not in it gives an empty text.
std::string CustomizeDecoView::conditionText(int tab, int item) {
    if (tab == BACKGROUND_TAB)
        return "Stage" + std::to_string(item + 1) + " 3회 클리어 필요";
    for (const LessonItem& reward : LESSON_ITEMS)
        if (reward.tab == tab && reward.item == item)
            return "Lesson" + std::to_string(reward.lesson) + " 학습완료 필요";
    return {};
}

// --- building

void CustomizeDecoView::placeAvatar() {
    if (!_avatar)
        return;
    _avatar->setPosition(static_cast<float>(AppSettings::width) / 2,
                         static_cast<float>(AppSettings::height) * OPENING_Y);
    _avatar->setAlpha(1.0f);
    _avatar->setVisible(true);
    _zoom = std::make_unique<AvatarZoom>(_ui.app.animator(), *_avatar, CustomizeTopBar::bottom() + HEAD_GAP);
    _scene->setBackground(_avatar->decoBg());
}

void CustomizeDecoView::addRow() {
    const auto width = static_cast<float>(AppSettings::width);
    // With a stage height of 1280 the row starts at 1280 - 130 - 24 = 1126, and the notice card
    // above it at 1126 - 16 - 64 = 1046.
    const float y = static_cast<float>(AppSettings::height) - ROW_HEIGHT - ROW_BOTTOM_MARGIN;
    // A light band keeps the half-transparent items apart from a busy background scene.
    auto& band =
        emplaceChild<engine::Quad>(width, ROW_HEIGHT, engine::Color{1, 1, 1, ROW_BAND_ALPHA}, "rowBand");
    band.setTouchable(false);
    band.setY(y);
    _row = &emplaceChild<engine::ScrollContainer>(_ui, width, ROW_HEIGHT, engine::ScrollAxis::Horizontal);
    _row->setName("itemRow");
    _row->setY(y);
    _itemGroup.onChange = [this](int index, engine::ChangeCause) {
        itemChanged(index);
    };
}

void CustomizeDecoView::addPurchaseButton() {
    _purchase = &emplaceChild<engine::Button>(_ui, PURCHASE_LABEL, "ui-font-style");
    _purchase->setName("purchaseButton");
    _purchase->setSkins("btn_purchase");
    _purchase->setPressedScale(0.96f);
    _purchase->setPosition((static_cast<float>(AppSettings::width) - _purchase->size().x) / 2,
                           _row->y() - ABOVE_ROW_GAP - _purchase->size().y);
    _purchase->setVisible(false);
    _purchase->onTriggered = [this] {
        buy();
    };
}

// Dark text on a light card, so that it reads over every background scene.
void CustomizeDecoView::addConditionLabel() {
    _conditionCard = &emplaceChild<engine::Node>("conditionCard");
    _conditionCard->setTouchable(false);
    _conditionCard->setY(_row->y() - ABOVE_ROW_GAP - CONDITION_HEIGHT);
    if (auto picture = _ui.styles.picture(CARD_PICTURE))
        _conditionBackground =
            &_conditionCard->emplaceChild<engine::NineSlice>(*picture, CARD_CENTRE, "card");
    _condition = &_conditionCard->emplaceChild<engine::Label>(_ui, std::string(), "dark-font-style");
    _condition->setName("conditionLabel");
    _condition->format().size = CONDITION_TEXT_SIZE;
    _condition->format().bold = true;
    _condition->setHeight(CONDITION_HEIGHT);
    _conditionCard->setVisible(false);
}

// The text is set before it is measured, because the card takes its width from it: a text 300 wide
// gives a card of 356, with the label 28 in from the edge. Without the card picture the text still
// shows, centred the same way.
void CustomizeDecoView::showCondition(const std::string& text) {
    _condition->setText(text, engine::Markup::Plain);
    const float width = _condition->textWidth() + 2 * CONDITION_PADDING;
    _condition->setX(CONDITION_PADDING);
    if (_conditionBackground)
        _conditionBackground->setSize(width, CONDITION_HEIGHT);
    _conditionCard->setX((static_cast<float>(AppSettings::width) - width) / 2);
    _conditionCard->setVisible(true);
}

// --- tabs

void CustomizeDecoView::openTab(int tab) {
    // Set first, because showView(), itemChanged() and apply() all read the current tab from here.
    _tab = tab;
    _topBar->selectTab(tab);
    // The row is emptied without a word to the items' listener: nothing is applied by it.
    _itemGroup.onChange = nullptr;
    _itemGroup.removeAllItems();
    // Removal is deferred so that the list is not changed while the loop walks it.
    for (const auto& child : _row->content().children())
        child->removeFromParentLater();
    // Emptied together with the group, since a selected index is used directly as a position in
    // this list.
    _items.clear();
    showView();

    const std::vector<int>* statuses = ItemManager::statusOf(kindOf(tab));
    float x = ROW_PADDING;
    for (std::size_t i = 0; statuses && i < statuses->size(); ++i) {
        auto& item = _row->content().emplaceChild<DecoItemRenderer>(_ui, kindOf(tab), static_cast<int>(i),
                                                                    (*statuses)[i]);
        item.setPosition(x, (ROW_HEIGHT - item.size().y) / 2);
        x += item.size().x + ITEM_GAP;
        _itemGroup.addItem(item);
        _items.push_back(&item);
    }
    // The loop leaves one gap too many after the last item, which is swapped for the end padding.
    // Two items 100 wide end with x at 252, giving 252 - 16 + 20 = 256.
    _row->setContentSize(engine::Vec2{x - ITEM_GAP + ROW_PADDING, ROW_HEIGHT});
    _row->setScrollPosition({0, 0});

    // Back in place before the selection below, so that selecting the worn item runs through
    // itemChanged() like a tap.
    _itemGroup.onChange = [this](int index, engine::ChangeCause) {
        itemChanged(index);
    };
    // The worn item's number doubles as its index in the row. With -1, no avatar, or a number
    // beyond the row, nothing is selected and itemChanged(-1) is called directly to bring the
    // controls and the avatar into line.
    const int current = _avatar ? _avatar->getCurrentAvatarTypes()[ItemManager::FIRST_DECO_FIELD + tab] : -1;
    if (current >= 0 && static_cast<std::size_t>(current) < _items.size())
        _itemGroup.setSelectedIndex(current);
    else
        itemChanged(-1);
    _topBar->setTitle(TITLES[static_cast<std::size_t>(tab)]);
}

void CustomizeDecoView::showView() {
    if (!_zoom)
        return;
    if (isCloseUp(_tab))
        _zoom->moveTo(closeUpScale(), CLOSE_UP_Y);
    else
        _zoom->moveTo(wholeScale(), WHOLE_Y);
}

// --- choosing

void CustomizeDecoView::itemChanged(int index) {
    // Hidden first, so that the notice stays up only if the new selection is a locked item. An
    // item for sale is tried on just like an owned one; it merely brings up the purchase button
    // too.
    _conditionCard->setVisible(false);
    const DecoItemRenderer* item = index >= 0 ? _items[static_cast<std::size_t>(index)] : nullptr;
    showPurchaseFor(item);
    if (!item) {
        apply(-1);
        return;
    }
    if (item->isLocked()) {
        // A locked item is never tried on; the learner learns what unlocks it.
        showCondition(conditionText(_tab, item->item()));
        apply(-1);
        return;
    }
    apply(item->item());
}

// Puts the item on the avatar's field for the current tab; -1 takes it off.
void CustomizeDecoView::apply(int value) {
    if (!_avatar)
        return;
    switch (_tab) {
    case 0:
        _avatar->setDecoHead(value);
        break;
    case 1:
        _avatar->setDecoFace(value);
        break;
    case 2:
        _avatar->setDecoBreast(value);
        break;
    case 3:
        _avatar->setDecoBack(value);
        break;
    // A background also changes the scene behind the avatar, and it returns before
    // applySettings(), which the worn items need.
    case BACKGROUND_TAB:
        _purchase->setVisible(false);
        _avatar->setDecoBg(value);
        _scene->setBackground(value);
        return;
    default:
        return;
    }
    _avatar->applySettings();
}

// The purchase button stands under an item for sale, except while a purchase is on its way to the
// server: a second tap then could pay twice.
void CustomizeDecoView::showPurchaseFor(const DecoItemRenderer* item) {
    _purchase->setVisible(item && item->isForSale() && _tab != BACKGROUND_TAB && !_purchasing);
}

DecoItemRenderer* CustomizeDecoView::selectedItem() const {
    const int index = _itemGroup.selectedIndex();
    return index >= 0 ? _items[static_cast<std::size_t>(index)] : nullptr;
}

// --- buying

void CustomizeDecoView::buy() {
    const DecoItemRenderer* item = selectedItem();
    if (!item || !item->isForSale() || _purchasing)
        return;
    const TextTable& texts = Services::SYS_TXT();
    if (LocalSaveData::gemStone() < AppSettings::ITEM_COST_BY_GEM) {
        PopUpDialog::show(_ui, texts["INFO"], NOT_ENOUGH_GEMS_TEXT, PopUpDialog::ForConfirm::Yes);
        return;
    }
    PopUpDialog* question = PopUpDialog::show(_ui, texts["INFO"], PURCHASE_QUESTION);
    if (!question)
        return;
    // Tab and number are copied because the answer comes later, when the row may have been rebuilt
    // and the item's renderer removed.
    const int tab = _tab;
    const int number = item->item();
    // The question may outlive this screen, so its callback checks this before touching any
    // member.
    auto alive = lifetime().weak();
    question->setConfirmCallback([this, alive, tab, number] {
        if (alive.isAlive())
            confirmPurchase(tab, number);
    });
}

void CustomizeDecoView::confirmPurchase(int tab, int item) {
    // Checked again here, because time has passed between the question and its answer.
    if (_purchasing)
        return;
    // Set before the request goes out; it keeps the purchase button hidden through tab and item
    // changes until either answer resets it.
    _purchasing = Purchase{tab, item};
    _purchase->setVisible(false);
    auto alive = lifetime().weak();
    // The item and its price are stored whenever the server answers, even after the screen has gone.
    ItemManager::buyItem(
        kindOf(tab), item, {.gems = AppSettings::ITEM_COST_BY_GEM},
        [this, alive, tab, item] {
            // Worn on this screen: it stands tried on, now owned.
            if (auto* statuses = ItemManager::statusOf(kindOf(tab)))
                (*statuses)[static_cast<std::size_t>(item)] = ItemManager::WORN;
            // The shared status list above is updated even without the screen; only what follows
            // needs it alive.
            if (alive.isAlive())
                purchaseConfirmed({tab, item});
        },
        [this, alive](ItemManager::Failure failure) {
            if (alive.isAlive())
                purchaseFailed(failure);
        });
}

void CustomizeDecoView::purchaseConfirmed(const Purchase& purchase) {
    // Reset first, or showPurchaseFor() below would still keep the button hidden.
    _purchasing.reset();
    // If the learner has moved to another tab, the same number would mean a different item there.
    // The bought one then shows as worn when its tab is next built from the status list.
    if (purchase.tab == _tab && static_cast<std::size_t>(purchase.item) < _items.size())
        _items[static_cast<std::size_t>(purchase.item)]->setStatus(ItemManager::WORN);
    showPurchaseFor(selectedItem());
}

void CustomizeDecoView::purchaseFailed(ItemManager::Failure failure) {
    // The selected item is still for sale, so the button comes back and the learner can try again.
    _purchasing.reset();
    showPurchaseFor(selectedItem());
    if (failure == ItemManager::Failure::Storage) {
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    PopUpDialog::showNotice(_ui, "INFO_CONN");
}

// --- leaving

std::vector<int> CustomizeDecoView::savedCode() const {
    // For example, with item 3 stored, trying on an unowned item 7 leaves 3 in the code, while
    // taking the item off puts -1 there.
    std::vector<int> code = _workingCode;
    if (!_avatar)
        return code;
    const std::vector<int> current = _avatar->getCurrentAvatarTypes();
    auto* items = Services::itemManager();
    for (int tab = 0; tab < TAB_COUNT; ++tab) {
        const auto field = static_cast<std::size_t>(ItemManager::FIRST_DECO_FIELD + tab);
        const int value = current[field];
        // An item tried on but not bought keeps what was stored.
        if (value == -1 || (value >= 0 && items && items->hasItem(kindOf(tab), value)))
            code[field] = value;
    }
    return code;
}

void CustomizeDecoView::save() {
    if (_leaving)
        return;
    const std::vector<int> code = savedCode();
    if (!LocalSaveData::setAvatarTypes(code)) {
        // Nothing was stored, so nothing is sent; the learner may try again.
        PopUpDialog::showNotice(_ui, LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    // Sent only after the local write succeeded, and before leave(), which loads that newly stored
    // code into the avatar.
    Services::net().setUserAvatar(AvatarContainer::codeText(code));
    leave();
}

void CustomizeDecoView::close() {
    if (_leaving)
        return;
    leave();
}

void CustomizeDecoView::leave() {
    // Set before anything else, so that a second tap on close or confirm does nothing.
    _leaving = true;
    if (_avatar) {
        // A zoom on its way would go on moving the figure on the screen below.
        engine::killTweensOf(_ui.app.animator(), *_avatar);
        // The stored look: whatever was tried on goes.
        (void)_avatar->init(LocalSaveData::avatarTypes());
    }
    // Last step: the listener may take this screen down, so no member is used after it.
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
