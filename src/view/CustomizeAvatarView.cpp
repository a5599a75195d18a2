/*
 * Lets the learner dress the shared avatar tab by tab, each tab with a row of large choices and a
 * row of small toggles. The avatar belongs to Services and is borrowed here; a tap changes it at
 * once, so there is no separate draft to save or drop. The first tap on a choice marks and writes
 * it, a tap on the marked one confirms the tab and opens the next, and the last tab leads to the
 * confirmation. From there the learner finishes, starts over from the stored look, or goes back to
 * the tabs. Without an avatar the controls still work but write nothing.
 */
#include "src/view/CustomizeAvatarView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/AvatarZoom.h"
#include "src/component/BackGroundManager.h"
#include "src/component/CustomizeTopBar.h"
#include "src/component/PopUpDialog.h"

#include <algorithm>

namespace app {

namespace {

// The avatar's head stays this far below the top bar's title.
constexpr float HEAD_GAP = 8.0f;
constexpr float ROW_HEIGHT = 190.0f;
constexpr float ROW_BOTTOM_MARGIN = 24.0f;
constexpr float ROW_PADDING = 20.0f;
constexpr float CHOICE_GAP = 16.0f;
constexpr float TOGGLE_GAP = 12.0f;
constexpr float TOGGLE_ROW_GAP = 14.0f;
constexpr float SMALL_CHECK_SCALE = 0.6f;
constexpr float CONFIRMATION_BOTTOM_MARGIN = 60.0f;

// The position in this array is the tab number. The other arrays here and the switches below use
// the same numbers, so a tab added or moved must change in each of them.
constexpr std::array<const char*, CustomizeAvatarView::TAB_COUNT> TAB_PICTURES{"top_gender", "top_hair",
                                                                               "top_face", "top_cloth"};
// The small toggles of each tab: their picture prefix and how many there are.
constexpr std::array<const char*, CustomizeAvatarView::TAB_COUNT> TOGGLE_PICTURES{
    "btn_skinColor", "btn_hairColor", "btn_eyeColor", "btn_Pose_"};
constexpr std::array<int, CustomizeAvatarView::TAB_COUNT> TOGGLE_COUNTS{3, 5, 4, 5};

// What each tab's choice buttons and small toggles write.
struct TabProperties {
    // Setters are held as member pointers, so write() can serve every tab without a switch.
    void (AvatarContainer::*choice)(int);
    void (AvatarContainer::*toggle)(int);
};
constexpr std::array<TabProperties, CustomizeAvatarView::TAB_COUNT> TAB_PROPERTIES{{
    {&AvatarContainer::setGender, &AvatarContainer::setSkinColor},
    {&AvatarContainer::setHairStyle, &AvatarContainer::setHairColor},
    {&AvatarContainer::setFace, &AvatarContainer::setEyeColor},
    {&AvatarContainer::setCloth, &AvatarContainer::setPose},
}};

// The value of the first gender button; other values are treated as a woman.
constexpr int MAN = 0;
constexpr int HAIR_STYLES_MAN = 5;
constexpr int HAIR_STYLES_WOMAN = 7;
constexpr int FACES = 5;
constexpr int OUTFITS = 8;

// Hair and face are the tabs that bring the avatar closer.
bool isCloseUp(int tab) {
    return tab == 1 || tab == 2;
}

const char* genderLetter(int gender) {
    return gender == MAN ? "M" : "W";
}

// The choice buttons' pictures of a tab, in value order, for the avatar as it is now.
std::vector<std::string> choicePictures(int tab, const AvatarContainer& avatar) {
    std::vector<std::string> names;
    switch (tab) {
    case 0:
        names = {"btn_genderMan", "btn_genderWoman"};
        break;
    case 1: {
        // The number of styles depends on the gender. A man with hair colour 2 gets
        // btn_hairStyleM2_0 to btn_hairStyleM2_4. The position in the list is the value later
        // written to the avatar, so the order must not change.
        const int styles = avatar.gender() == MAN ? HAIR_STYLES_MAN : HAIR_STYLES_WOMAN;
        // The pictures show the hair colour of the moment the tab opened.
        for (int i = 0; i < styles; ++i)
            names.push_back(std::string("btn_hairStyle") + genderLetter(avatar.gender()) +
                            std::to_string(avatar.hairColor()) + "_" + std::to_string(i));
        break;
    }
    case 2:
        for (int i = 0; i < FACES; ++i)
            names.push_back("btn_face_" + std::to_string(i));
        break;
    case 3:
        for (int i = 0; i < OUTFITS; ++i)
            names.push_back(std::string("btn_cloth") + genderLetter(avatar.gender()) + std::to_string(i));
        break;
    default:
        break;
    }
    return names;
}

// The value the tab marks when it opens; the face tab marks none.
int currentChoice(int tab, const AvatarContainer& avatar) {
    switch (tab) {
    case 0:
        return avatar.gender();
    case 1:
        return avatar.hairStyle();
    case 3:
        return avatar.cloth();
    // No button has the index -1, so nothing is marked.
    default:
        return -1;
    }
}

// Puts the mark on the upper right corner, a fifth of it hanging over both edges: a check of 50 by
// 50 at full scale on a button 120 wide stands at x 80, y -10. Returns null when the style has no
// such picture, so callers have to test the result.
engine::Image* addCheck(engine::UiContext& ui, engine::Node& on, engine::Vec2 onSize, float scale) {
    auto picture = ui.styles.picture("btn_check");
    if (!picture)
        return nullptr;
    auto& check = on.emplaceChild<engine::Image>(*picture, "check");
    check.setTouchable(false);
    check.setScale(scale);
    check.setPosition(onSize.x - check.size().x * scale * 0.8f, -check.size().y * scale * 0.2f);
    return &check;
}

} // namespace

CustomizeAvatarView::CustomizeAvatarView(engine::UiContext& ui)
    : Screen(ViewID::CUSTOMIZE_AVT_VIEW)
    , _ui(ui) {
    if (auto* background = Services::bgManager())
        background->showBottomCloud();
    // A first creation without a stored code keeps the look the figure has (random on its first build).
    _avatar = Services::avatar();
    if (_avatar)
        (void)_avatar->init(LocalSaveData::avatarTypes());
    auto& dock = emplaceChild<AvatarDock>();
    dock.setTouchable(false);
    // When the dock ends up without the avatar, the view gives up its pointer too, and the later
    // null tests skip the figure.
    if (_avatar && !dock.avatar())
        _avatar = nullptr;
    if (_avatar) {
        _zoom =
            std::make_unique<AvatarZoom>(_ui.app.animator(), *_avatar, CustomizeTopBar::bottom() + HEAD_GAP);
        // The opening place; openTab(0) at the end of the constructor then moves the avatar from
        // here to the whole view.
        _avatar->setPosition(static_cast<float>(AppSettings::width) / 2,
                             static_cast<float>(AppSettings::height) * OPENING_Y);
        _avatar->setAlpha(1.0f);
        _avatar->setVisible(true);
    }
    // The top bar and both rows must exist before openTab() runs, since it uses them without
    // testing for null.
    addTopControls();
    addRows();
    // The back key does not leave the screen: it opens the confirmation, or closes it when it is
    // already open.
    setBackHandler([this] {
        if (isConfirming())
            closeConfirmation();
        else
            openConfirmation();
    });
    openTab(0);
}

CustomizeAvatarView::~CustomizeAvatarView() {
    if (auto* background = Services::bgManager())
        background->hideBottomCloud();
}

float CustomizeAvatarView::closeUpScale() {
    return AppSettings::isTablet ? TABLET_CLOSE_UP_SCALE : CLOSE_UP_SCALE;
}

// --- building

void CustomizeAvatarView::addTopControls() {
    _topBar = &emplaceChild<CustomizeTopBar>(
        _ui, std::vector<std::string>(TAB_PICTURES.begin(), TAB_PICTURES.end()),
        static_cast<float>(AppSettings::width));
    // Closing ends the screen without asking and takes nothing back: what was tapped so far stays
    // on the avatar.
    _topBar->onClose = [this] {
        finish();
    };
    _topBar->onCheck = [this] {
        openConfirmation();
    };
    _topBar->onTab = [this](int tab) {
        openTab(tab);
    };
}

void CustomizeAvatarView::addRows() {
    const auto width = static_cast<float>(AppSettings::width);
    const float rowY = static_cast<float>(AppSettings::height) - ROW_HEIGHT - ROW_BOTTOM_MARGIN;
    _choiceRow =
        &emplaceChild<engine::ScrollContainer>(_ui, width, ROW_HEIGHT, engine::ScrollAxis::Horizontal);
    _choiceRow->setName("choiceRow");
    _choiceRow->setY(rowY);
    // Shares the y of the choice row; the toggles get negative positions inside it and so appear
    // above the choices.
    _toggleRow = &emplaceChild<engine::Node>("toggleRow");
    _toggleRow->setY(rowY);
}

// --- tabs

void CustomizeAvatarView::openTab(int tab) {
    _tab = tab;
    _topBar->selectTab(tab);
    _topBar->setTitle(TITLES[static_cast<std::size_t>(tab)]);
    // Comes before the rebuild, so the pulse on the old button ends and _marked does not keep
    // pointing to a button about to be removed. The choices must then precede the toggles, which
    // are placed by the _choicesTop measured there.
    unmark();
    addChoices(tab);
    addToggles(tab);
    showView(isCloseUp(tab));
}

void CustomizeAvatarView::addChoices(int tab) {
    // The tapped button may be among the old ones: they go after this dispatch.
    for (const auto& child : _choiceRow->content().children())
        child->removeFromParentLater();
    if (!_avatar)
        return;
    const std::vector<std::string> pictures = choicePictures(tab, *_avatar);
    const int current = currentChoice(tab, *_avatar);
    float x = ROW_PADDING;
    // Starts at the bottom of the row and falls to the highest button's top: with heights 150 and
    // 170 the tops are 20 and 10, so it ends at 10.
    _choicesTop = ROW_HEIGHT;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        auto& button = _choiceRow->content().emplaceChild<engine::Button>(_ui);
        const int value = static_cast<int>(i);
        button.setName("choice" + std::to_string(value));
        button.setSkins(pictures[i]);
        button.setPosition(x, (ROW_HEIGHT - button.size().y) / 2);
        _choicesTop = std::min(_choicesTop, button.y());
        button.onTriggered = [this, &button, value] {
            choiceTapped(button, value);
        };
        x += button.size().x + CHOICE_GAP;
        // The current value is marked without being written, so a single tap on it is enough to
        // confirm the tab.
        if (value == current)
            mark(button, value);
    }
    // x already includes a gap after the last button, which is exchanged for the padding: two
    // buttons 120 wide give 292 - 16 + 20 = 296.
    _choiceRow->setContentSize(engine::Vec2{x - CHOICE_GAP + ROW_PADDING, ROW_HEIGHT});
    _choiceRow->setScrollPosition({0, 0});
}

void CustomizeAvatarView::addToggles(int tab) {
    // The group lets go of the old toggles before their nodes are sent away, so it holds the new
    // tab's toggles alone.
    _toggles.removeAllItems();
    for (const auto& child : _toggleRow->children())
        child->removeFromParentLater();
    const std::string prefix = TOGGLE_PICTURES[static_cast<std::size_t>(tab)];
    const int count = TOGGLE_COUNTS[static_cast<std::size_t>(tab)];
    std::vector<engine::ToggleButton*> toggles;
    float rowWidth = 0.0f;
    float rowHeight = 0.0f;
    for (int i = 0; i < count; ++i) {
        auto& toggle = _toggleRow->emplaceChild<engine::ToggleButton>(_ui);
        toggle.setName("toggle" + std::to_string(i));
        toggle.setSkins(prefix + std::to_string(i));
        _toggles.addItem(toggle);
        toggles.push_back(&toggle);
        // The gap counts from the second toggle on: three toggles 50 wide make 174, and on a stage
        // 640 wide the row starts at 446.
        rowWidth += toggle.size().x + (i > 0 ? TOGGLE_GAP : 0.0f);
        rowHeight = std::max(rowHeight, toggle.size().y);
    }
    // Right-aligned, just above the choice buttons.
    float x = static_cast<float>(AppSettings::width) - ROW_PADDING - rowWidth;
    // Relative to the row's own y. With _choicesTop 10 and toggles 50 high this is 10 - 14 - 50 =
    // -54, above the choice row.
    const float top = _choicesTop - TOGGLE_ROW_GAP - rowHeight;
    for (auto* toggle : toggles) {
        toggle->setPosition(x, top + (rowHeight - toggle->size().y) / 2);
        x += toggle->size().x + TOGGLE_GAP;
    }
    // A change made by something other than a tap redraws the checks but leaves the avatar alone.
    // A negative index is no value and is not written either.
    _toggles.onChange = [this](int index, engine::ChangeCause cause) {
        showToggleChecks();
        if (cause == engine::ChangeCause::Tap && index >= 0)
            writeToggle(index);
    };
}

// The selected small toggle carries a small check mark.
void CustomizeAvatarView::showToggleChecks() {
    for (std::size_t i = 0; i < _toggles.numItems(); ++i) {
        engine::ToggleButton* toggle = _toggles.itemAt(i);
        engine::Node* check = toggle->childByName("check");
        // The check is made when a toggle is first selected and afterwards just shown or hidden,
        // so a toggle does not collect several.
        if (!check && toggle->isSelected())
            check = addCheck(_ui, *toggle, toggle->size(), SMALL_CHECK_SCALE);
        if (check)
            check->setVisible(toggle->isSelected());
    }
}

void CustomizeAvatarView::showView(bool closeUp) {
    if (closeUp)
        moveAvatar(closeUpScale(), CLOSE_UP_Y);
    else
        moveAvatar(WHOLE_SCALE, WHOLE_Y);
}

void CustomizeAvatarView::moveAvatar(float scale, float yRatio) {
    if (_zoom)
        _zoom->moveTo(scale, yRatio);
}

// --- choosing

void CustomizeAvatarView::choiceTapped(engine::Button& button, int value) {
    // The second tap on the same button means "take it"; a tap on another one moves the mark and
    // changes the avatar.
    if (&button == _marked) {
        confirmTab();
        return;
    }
    mark(button, value);
    writeChoice(value);
}

void CustomizeAvatarView::mark(engine::Button& button, int value) {
    // Clears the previous mark first, so one button at most pulses.
    unmark();
    _marked = &button;
    _markedValue = value;
    _markedCheck = addCheck(_ui, button, button.size(), 1.0f);
    // Repeats without end, back and forth; it stops when unmark() kills it.
    engine::tweenNode(_ui.app.animator(), button, engine::Seconds{PULSE_SECONDS},
                      {.delay = engine::Seconds{PULSE_DELAY_SECONDS}, .repeat = -1, .yoyo = true})
        .to(engine::NodeProperty::Alpha, PULSE_ALPHA);
}

void CustomizeAvatarView::unmark() {
    // A button already waiting for its removal is left as it is, but the pointers below are
    // cleared in either case.
    if (_marked && !_marked->isRemovalPending()) {
        engine::killTweensOf(_ui.app.animator(), *_marked);
        _marked->setAlpha(1.0f);
        if (_markedCheck)
            _markedCheck->removeFromParentLater();
    }
    _marked = nullptr;
    _markedCheck = nullptr;
    _markedValue = -1;
}

void CustomizeAvatarView::confirmTab() {
    // Kept aside because unmark() clears _marked.
    engine::Button* confirmed = _marked;
    unmark();
    // Takes no further taps while it waits to be replaced. It need not be made touchable again,
    // because openTab() builds new buttons, also when the learner comes back from the
    // confirmation.
    if (confirmed)
        confirmed->setTouchable(false);
    _choiceRow->scrollTo(0, 0, engine::Seconds{SCROLL_BACK_SECONDS});
    // Tab 1 leads on to tab 2; after the last tab the confirmation opens.
    if (_tab + 1 < TAB_COUNT)
        openTab(_tab + 1);
    else
        openConfirmation();
}

void CustomizeAvatarView::writeChoice(int value) {
    // A new gender takes the same outfit from its own list and draws a hair style.
    write(TAB_PROPERTIES[static_cast<std::size_t>(_tab)].choice, value);
}

void CustomizeAvatarView::writeToggle(int value) {
    write(TAB_PROPERTIES[static_cast<std::size_t>(_tab)].toggle, value);
}

// The one path by which taps reach the avatar: it pairs the setter with applySettings(), so a new
// property needs no more than its entry in the table.
void CustomizeAvatarView::write(void (AvatarContainer::*property)(int), int value) {
    if (!_avatar)
        return;
    (_avatar->*property)(value);
    _avatar->applySettings();
}

// --- the confirmation

void CustomizeAvatarView::openConfirmation() {
    // The check button, the back key and the last tab can lead here, so an open dialog or a
    // finished screen must not get another one.
    if (isConfirming() || _finished)
        return;
    unmark();
    setControlsVisible(false);
    moveAvatar(CONFIRM_SCALE, WHOLE_Y);
    auto dialog = std::make_unique<PopUpDialog>(_ui, CONFIRM_TEXT, std::string());
    // A borrowed pointer, taken before addChild() receives the ownership at the end.
    _confirmation = dialog.get();
    _confirmation->setName("confirmation");
    _confirmation->setLabelCancelButton(RESET_TEXT);
    // Both callbacks forget the dialog before they go on, so later code does not reach for one
    // that has been answered.
    _confirmation->setConfirmCallback([this] {
        _confirmation = nullptr;
        finish();
    });
    _confirmation->setCancelCallback([this] {
        _confirmation = nullptr;
        reset();
    });
    // Measured after the cancel label is set, as the text may change the size. A box of 500 by 300
    // on a stage of 640 by 960 goes to x 70, y 600.
    const engine::Rect box = _confirmation->contentBounds();
    _confirmation->setPosition((static_cast<float>(AppSettings::width) - box.width) / 2,
                               static_cast<float>(AppSettings::height) - box.height -
                                   CONFIRMATION_BOTTOM_MARGIN);
    addChild(std::move(dialog));
}

// The learner changed their mind: the tabs again, as they were.
void CustomizeAvatarView::closeConfirmation() {
    if (!_confirmation)
        return;
    _confirmation->removeFromParentLater();
    _confirmation = nullptr;
    setControlsVisible(true);
    // Builds the same tab anew, which marks the avatar's present value and undoes the
    // confirmation's zoom.
    openTab(_tab);
}

// Goes back to the stored look, dropping the choices made on this visit, and starts again at the
// first tab.
void CustomizeAvatarView::reset() {
    setControlsVisible(true);
    // Without a stored code the avatar keeps its look.
    if (_avatar)
        (void)_avatar->init(LocalSaveData::avatarTypes());
    openTab(0);
}

void CustomizeAvatarView::setControlsVisible(bool visible) {
    // The casts give the list one element type, which the loop needs because the three pointers
    // have different ones.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_topBar), static_cast<engine::Node*>(_choiceRow), _toggleRow})
        node->setVisible(visible);
}

void CustomizeAvatarView::finish() {
    // The close button and the confirmation both end here, and the event must go out once.
    if (_finished)
        return;
    _finished = true;
    // Without this the back key could still open the confirmation while the screen is leaving.
    clearBackHandler();
    // Set before the event, so that its handler already sees the avatar as completed.
    CacheData::completedCustomizeAvt = true;
    // The avatar outlives this screen, so it is stopped here and not left to the destructor.
    if (_avatar)
        _avatar->stop();
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
