/*
 * Shows the version, profile and language cards and keeps the settings, the labels and the server
 * in step with what the learner changes. A language takes effect as soon as it is tapped, in
 * languageChosen. The profile is edited in a pop-up, whose close event runs profileClosed; that
 * compares CacheData with the remembered values and sends what differs. The pop-up manager owns
 * the pop-up, so it is reached only through profilePanel(), which checks that it still exists. A
 * flag in CacheData carries a trip to avatar creation over to the next screen built.
 */
#include "src/view/SettingView.h"

#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picker.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/LanguagePicker.h"
#include "src/component/ProfileBar.h"
#include "src/component/SignInContainer.h"
#include "src/component/TitleBar.h"
#include "src/net/NetManager.h"
#include "src/utils/TextColours.h"

namespace app {

namespace {

// The part of the card's picture that stretches. The 40 at the left and top, and what lies beyond
// it at the right and bottom, keep their corners' shape at any card size.
constexpr engine::Rect CARD_CENTRE{40, 40, 480, 120};
constexpr float CARD_WIDTH = 600.0f;
constexpr float CARD_X = 20.0f;
constexpr float CARD_GAP = 24.0f;
constexpr float FIRST_CARD_Y = TitleBar::HEIGHT + 30.0f;
constexpr float VERSION_HEIGHT = 80.0f;
constexpr float PROFILE_HEIGHT = 170.0f;
constexpr float LANGUAGE_HEIGHT = 130.0f;
constexpr float INSET = 36.0f;
constexpr float LABEL_WIDTH = 150.0f;
constexpr float PICTURE_SIZE = 82.0f;
constexpr float NAME_GAP = 20.0f;
constexpr float PICKER_WIDTH = 380.0f;
constexpr float PICKER_HEIGHT = 70.0f;
constexpr std::uint32_t LABEL_COLOUR = 0x1B3A5C;
constexpr std::uint32_t VERSION_COLOUR = text_colours::MUTED;

// The label is as high as its row and centred in it, so no text height has to be measured. A
// translation wider than LABEL_WIDTH is shrunk to fit.
void styleRowLabel(engine::Label& label, float height) {
    label.setColor(engine::Color::fromRgb(LABEL_COLOUR));
    label.format().bold = true;
    label.format().verticalAlign = engine::VAlign::Centre;
    label.setWidth(LABEL_WIDTH);
    label.setHeight(height);
    label.setShrinkToFit(true);
}

} // namespace

// The remembered values are taken before anything on the screen can edit them; later changes are
// measured against them.
SettingView::SettingView(engine::UiContext& ui)
    : Screen(ViewID::SETTING_VIEW)
    , _ui(ui)
    , _rememberedLanguage(AppSettings::sysLanguage)
    , _rememberedName(LocalSaveData::username())
    , _rememberedNation(LocalSaveData::nationIndex()) {
    _titleBar = &emplaceChild<TitleBar>(ui, TITLE);
    _titleBar->onBack = [this] {
        back();
    };
    // y runs down the screen by each card's height and the gap: the profile card stands 80 + 24 =
    // 104 below the first, the language card another 170 + 24 = 194 below that.
    float y = FIRST_CARD_Y;
    addVersionBar(y);
    y += VERSION_HEIGHT + CARD_GAP;
    addProfileRow(y);
    y += PROFILE_HEIGHT + CARD_GAP;
    addLanguageRow(y);

    if (auto* bar = Services::profileBar())
        bar->hide();
    if (auto* avatar = Services::avatar())
        avatar->stop();
    setBackHandler([this] { back(); });
    // Back from avatar creation: the profile pop-up opens again.
    if (CacheData::customizingAvatar) {
        // Cleared before the pop-up opens, so the next ordinary visit to the settings does not
        // open it again.
        CacheData::customizingAvatar = false;
        openProfile();
    }
}

// The pop-up is not a child of this screen and could outlive it, while its listeners hold this; so
// it goes first.
SettingView::~SettingView() {
    if (auto* panel = profilePanel(); panel && _ui.popUps)
        _ui.popUps->removePopUp(*panel);
}

engine::Node& SettingView::addCard(const std::string& name, float y, float height) {
    auto& card = emplaceChild<engine::Node>(name);
    card.setPosition(CARD_X, y);
    // The background is the card's first child, so what the callers add lies above it. Without the
    // picture the card has no background but keeps its place and its contents.
    if (auto picture = _ui.styles.picture("panel_signIn"))
        card.emplaceChild<engine::NineSlice>(*picture, CARD_CENTRE, "background").setSize(CARD_WIDTH, height);
    return card;
}

void SettingView::addVersionBar(float y) {
    auto& card = addCard("versionBar", y, VERSION_HEIGHT);
    auto* device = Services::device();
    // Without a device the text is "Version " with nothing after it.
    auto& version = card.emplaceChild<engine::Label>(
        _ui, "Version " + (device ? device->version() : std::string()), "gray-font-style");
    version.setName("version");
    version.setColor(engine::Color::fromRgb(VERSION_COLOUR));
    version.format().align = engine::HAlign::Centre;
    version.format().verticalAlign = engine::VAlign::Centre;
    version.setWidth(CARD_WIDTH);
    version.setHeight(VERSION_HEIGHT);
}

void SettingView::addProfileRow(float y) {
    const TextTable& texts = Services::SYS_TXT();
    auto& card = addCard("profileRow", y, PROFILE_HEIGHT);
    _profileLabel = &card.emplaceChild<engine::Label>(_ui, texts["PROFILE"], "large-dark-font-style");
    _profileLabel->setName("profileLabel");
    styleRowLabel(*_profileLabel, PROFILE_HEIGHT);
    _profileLabel->setX(INSET);

    // The picture in the profile bar's circle, and the name beside it; a touch on either edits them.
    auto& frame = card.emplaceChild<engine::Button>(_ui);
    frame.setName("profileFrame");
    frame.setSkins(ProfileBar::BUTTON_SKIN);
    // No size is set by hand, so the skins must be in place before this line: the frame's
    // position, the picture's and the name's start are all worked out from its size.
    frame.setPosition(INSET + LABEL_WIDTH, (PROFILE_HEIGHT - frame.size().y) / 2);
    frame.onTriggered = [this] {
        openProfile();
    };
    _picture = &frame.emplaceChild<engine::Image>();
    _picture->setName("picture");
    // Touches pass through the picture to the frame, which opens the profile.
    _picture->setTouchable(false);
    _picture->setCircleMask(true);
    _picture->setPosition((frame.size().x - PICTURE_SIZE) / 2, (frame.size().y - PICTURE_SIZE) / 2);

    const float nameX = frame.x() + frame.size().x + NAME_GAP;
    auto& nameButton = card.emplaceChild<engine::Button>(_ui);
    nameButton.setName("profileNameButton");
    // The name's touch area takes the rest of the row, from beside the frame to INSET before the
    // card's right edge.
    nameButton.setSize(CARD_WIDTH - nameX - INSET, PROFILE_HEIGHT);
    nameButton.setPosition(nameX, 0);
    nameButton.onTriggered = [this] {
        openProfile();
    };
    _name = &nameButton.emplaceChild<engine::Label>(_ui, std::string(), "large-dark-font-style");
    _name->setName("name");
    _name->setTouchable(false);
    _name->format().verticalAlign = engine::VAlign::Centre;
    _name->format().size = 30;
    _name->setWidth(CARD_WIDTH - nameX - INSET);
    _name->setHeight(PROFILE_HEIGHT);
    _name->setShrinkToFit(true);
    // Comes last, as it fills both the picture and the name made above.
    showProfile();
}

void SettingView::addLanguageRow(float y) {
    const TextTable& texts = Services::SYS_TXT();
    auto& card = addCard("languageRow", y, LANGUAGE_HEIGHT);
    _languageLabel = &card.emplaceChild<engine::Label>(_ui, texts["LANGUAGE"], "large-dark-font-style");
    _languageLabel->setName("languageLabel");
    styleRowLabel(*_languageLabel, LANGUAGE_HEIGHT);
    _languageLabel->setX(INSET);

    _languagePicker = &LanguagePicker::addTo(card, _ui, PICKER_WIDTH, PICKER_HEIGHT);
    // Set against the right inset and centred in the row: x is 600 - 36 - 380 = 184 and y is (130
    // - 70) / 2 = 30.
    _languagePicker->setPosition(CARD_WIDTH - INSET - PICKER_WIDTH, (LANGUAGE_HEIGHT - PICKER_HEIGHT) / 2);
    _languagePicker->onChange = [this](int row, engine::ChangeCause cause) {
        // Only a tap counts as a choice. A row set by code is not one, and a negative row names no
        // language.
        if (cause == engine::ChangeCause::Tap && row >= 0)
            languageChosen(row);
    };
}

// Shows the cached picture and name. With no cached picture the image stays as it was, and with no
// name the label is empty. The name is set as plain text, so characters that look like markup
// appear as typed.
void SettingView::showProfile() {
    if (CacheData::profileTexture) {
        _picture->setTexture(CacheData::profileTexture);
        _picture->setSize(PICTURE_SIZE, PICTURE_SIZE);
    }
    _name->setText(CacheData::username.value_or(""), engine::Markup::Plain);
}

void SettingView::languageChosen(int row) {
    const std::string& code = LanguagePicker::codeOf(row);
    AppSettings::sysLanguage = code;
    (void)LocalSaveData::setLanguage(code);
    // The table must be switched before the labels below are set, or they would get the old
    // language again.
    Services::setSysTxt(code);
    const TextTable& texts = Services::SYS_TXT();
    _titleBar->title().setText(texts["SETTING"], engine::Markup::Plain);
    _profileLabel->setText(texts["PROFILE"], engine::Markup::Plain);
    _languageLabel->setText(texts["LANGUAGE"], engine::Markup::Plain);
    // Each real change reaches the server, so it always holds the learner's language.
    if (code != _rememberedLanguage && Services::hasNet()) {
        Services::net().setUserLang(code);
        // Moves on only when the change was sent. Without a connection the old value stays, so a
        // later choice is still compared with what the server last heard.
        _rememberedLanguage = code;
    }
}

// --- the profile pop-up

SignInContainer* SettingView::profilePanel() const {
    // The lifetime is tested before the panel is touched, since the pointer may outlast it. A
    // panel waiting for its removal counts as closed, so a new one can open.
    return _panel && _panelAlive.isAlive() && !_panel->isRemovalPending() ? _panel : nullptr;
}

void SettingView::openProfile() {
    // A second touch while the pop-up is open does nothing.
    if (profilePanel() || !_ui.popUps)
        return;
    auto panel = std::make_unique<SignInContainer>(_ui);
    panel->setFromSettingView(true);
    panel->showSetProfile();
    panel->addEventListener(SignInContainer::ON_TRIGGERD_AVT, [this](engine::Event&) {
        setVisible(false);
        CacheData::customizingAvatar = true;
        if (auto* open = profilePanel())
            _ui.popUps->removePopUp(*open);
        // Sent last, because whoever handles it may take this screen down; by then the flag is set
        // and the pop-up gone.
        dispatchEvent(ViewEvent::SHOW_CUSTOMIZE_VIEW);
    });
    panel->addEventListener(SignInContainer::ON_CLOSE, [this](engine::Event&) { profileClosed(); });
    _panel = &static_cast<SignInContainer&>(_ui.popUps->addPopUp(std::move(panel)));
    // The manager owns the panel; this weak handle is how profilePanel() learns that it has gone.
    _panelAlive = _panel->lifetime().weak();
}

void SettingView::profileClosed() {
    SignInContainer* panel = profilePanel();
    if (!panel)
        return;
    // Read before the panel is removed, as it may not be there to ask afterwards.
    const bool confirmed = panel->isConfirmed();
    setVisible(true);
    _ui.popUps->removePopUp(*panel);
    _panel = nullptr;
    _avatarStored = _avatarStored || confirmed;
    if (_avatarStored && Services::hasNet()) {
        // The avatar's upload carries the stored picture.
        if (auto code = LocalSaveData::avatarTypes())
            Services::net().setUserAvatar(AvatarContainer::codeText(*code));
    }
    // Only what the confirm stored differs from what the server holds (a close restores the rest).
    if (CacheData::userNationIndex != _rememberedNation && Services::hasNet()) {
        Services::net().setUserNation(CacheData::userNationIndex);
        // As with the language, a nation that could not be sent stays different and goes out at a
        // later close.
        _rememberedNation = CacheData::userNationIndex;
    }
    // Both sides are optional, so a missing name and an empty one count as different; a missing
    // one is sent as empty text.
    if (CacheData::username != _rememberedName && Services::hasNet()) {
        Services::net().setUserName(CacheData::username.value_or(""));
        _rememberedName = CacheData::username;
    }
    showProfile();
    // The bar above the menu shows the same name and picture.
    if (auto* bar = Services::profileBar())
        bar->refresh(CacheData::username.value_or(""));
}

void SettingView::back() {
    if (_ui.popUps && _ui.popUps->isAnyOpen()) {
        // The panel is asked to close itself, since profileClosed waits for its close event. Other
        // pop-ups are simply removed. Either way the screen stays, and the next press leaves it.
        if (auto* panel = profilePanel())
            panel->onTriggeredClose();
        else
            _ui.popUps->removeAllPopUps();
        return;
    }
    // The key's handler goes before the event, so another press cannot complete the screen a
    // second time.
    clearBackHandler();
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
