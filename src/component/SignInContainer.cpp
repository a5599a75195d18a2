/*
 * Runs the sign-in panel as a series of steps: language, method, portal login or offline notice,
 * then the profile. Each step swaps in fresh content between beginStep() and endStep(), while the
 * background and the spinner persist. Choices travel through the static CacheData and AppSettings
 * values, and network replies return through callbacks tied to the panel's lifetime. Known
 * accounts pass through restore(), new ones through confirmProfile() and registerAccount(), and
 * both meet in complete(). Opened from the settings, the panel saves or discards the profile
 * locally instead.
 */
#include "src/component/SignInContainer.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Picker.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiContext.h"
#include "src/app/AccountRecord.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"
#include "src/component/LanguagePicker.h"
#include "src/component/LoadingSpinner.h"
#include "src/component/NationItemRenderer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfilePicture.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/utils/NationCode.h"
#include "src/utils/TextColours.h"

#include <vector>

namespace app {

namespace {

constexpr engine::Rect PANEL_CENTRE{40, 40, 480, 120};
constexpr float TITLE_Y = 26.0f;
constexpr float TITLE_HEIGHT = 52.0f;
constexpr float TITLE_SIZE = 30.0f;
constexpr std::uint32_t TITLE_COLOUR = 0x1B3A5C;
constexpr float CLOSE_MARGIN = 18.0f;
constexpr engine::Vec2 CLOSE_TOUCH{90, 90};
constexpr float CONTENT_TOP = 100.0f;
constexpr float BOTTOM_MARGIN = 36.0f;
constexpr float GAP = 20.0f;
constexpr float FIELD_WIDTH = 400.0f;
constexpr float FIELD_HEIGHT = 64.0f;
constexpr float PICKER_HEIGHT = 70.0f;
constexpr float PICKER_LIST_HEIGHT = 480.0f;
constexpr float METHOD_GAP = 16.0f;
constexpr engine::Vec2 METHOD_LABEL_OFFSET{30, 0}; // past the logo at the picture's left
constexpr float OFFLINE_HEIGHT = 64.0f;
constexpr std::uint32_t OFFLINE_COLOUR = text_colours::TEAL;
constexpr float LOGO_SCALE = 0.62f;
// Two buttons side by side, as in the dialogs.
constexpr float PAIR_LEFT_X = 25.0f;
constexpr float PAIR_RIGHT_X = 290.0f;
// Where the profile picture sits in the avatar button's ring.
constexpr engine::Vec2 PICTURE_IN_BUTTON{9, 7};

// What a name may hold: kana, CJK ideographs, Latin letters and digits, every Hangul letter and
// syllable, and "-", ".", "_", "(", ")". No space.
const std::vector<engine::CodePointRange>& nameCharacters() {
    static const std::vector<engine::CodePointRange> ranges = {
        {U'\u3040', U'\u309F'}, {U'\u30A0', U'\u30FF'}, {U'\u4E00', U'\u9FFF'}, {U'\u3400', U'\u4DBF'},
        {U'\uF900', U'\uFAFF'}, {U'a', U'z'},           {U'A', U'Z'},           {U'0', U'9'},
        {U'\u3131', U'\uD7A3'}, {U'-', U'-'},           {U'.', U'.'},           {U'_', U'_'},
        {U'(', U')'},
    };
    return ranges;
}

// The text without its last character (a whole UTF-8 sequence).
std::string withoutLastCharacter(std::string text) {
    // Continuation bytes have the form 10xxxxxx, so the loop drops them and stops once it has
    // dropped the lead byte. The syllable EA B0 80 loses 80, B0 and then EA; a Latin letter takes
    // one pass, and an empty text stays empty.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80)
            break;
    }
    return text;
}

} // namespace

const std::array<std::string, 4>& SignInContainer::TXT_LOGIN_MODE() {
    // registerAccount() uses the sign-in state as the index into this array, so the order has to
    // follow the state numbers.
    static const std::array<std::string, 4> modes = {"notSignin", "facebook", "google", "orvel"};
    return modes;
}

SignInContainer::SignInContainer(engine::UiContext& ui)
    : Node("signInPanel")
    , _ui(ui) {
    if (auto picture = ui.styles.picture("panel_signIn"))
        _background = &emplaceChild<engine::NineSlice>(*picture, PANEL_CENTRE, "background");
    _content = &emplaceChild<engine::Node>("content");
    // Added after the content so that it lies in front; beginStep() relies on this place when it
    // inserts the content of a new step.
    _spinner = &emplaceChild<LoadingSpinner>(ui.app.animator());
    _spinner->setName("panelSpinner");
}

SignInContainer::~SignInContainer() {
    // The flags are kept only while a nation picker may show them.
    if (_flagsRequested) {
        // Gives back the one request that addNationPicker() makes per panel.
        if (auto* assets = Services::assets())
            assets->releaseFolder(NationItemRenderer::FLAG_FOLDER);
    }
}

// --- building the steps

void SignInContainer::beginStep(Mode mode, const std::string& title) {
    _mode = mode;
    // The old controls may be the ones whose tap got here: they go after this dispatch.
    _content->removeFromParentLater();
    auto fresh = std::make_unique<engine::Node>("content");
    // Inserting at the spinner's index puts the new content directly before the spinner in the
    // child order, so the spinner still covers it.
    _content = &addChildAt(std::move(fresh), childIndex(*_spinner));
    // These pointers lead into the old content and would dangle once it is gone. The new step sets
    // again those it needs, and elsewhere a null means that the control is not on the current
    // step.
    _avatarButton = nullptr;
    _avatarPicture = nullptr;
    _nameInput = nullptr;
    _nationPicker = nullptr;
    _portalId = nullptr;
    _portalPassword = nullptr;

    _title = &_content->emplaceChild<engine::Label>(_ui, title, "large-dark-font-style");
    _title->setName("panelTitle");
    _title->format().align = engine::HAlign::Centre;
    _title->format().verticalAlign = engine::VAlign::Centre;
    _title->format().size = TITLE_SIZE;
    _title->format().bold = true;
    _title->setColor(engine::Color::fromRgb(TITLE_COLOUR));
    _title->setWidth(WIDTH);
    _title->setHeight(TITLE_HEIGHT);
    _title->setY(TITLE_Y);

    auto& close = _content->emplaceChild<engine::Button>(_ui);
    close.setName("closeButton");
    close.setSkins("btn_close_cross");
    close.setMinTouchSize(CLOSE_TOUCH);
    close.setPosition(WIDTH - close.size().x - CLOSE_MARGIN, CLOSE_MARGIN);
    close.onTriggered = [this] {
        onTriggeredClose();
    };
    // On iOS the first step cannot be closed: the system offers no way to quit an app.
    close.setVisible(!(mode == Mode::Language && AppSettings::isIOS && !_fromSettingView));
}

void SignInContainer::endStep(float contentBottom) {
    _height = contentBottom + BOTTOM_MARGIN;
    if (_background)
        _background->setSize(WIDTH, _height);
    _spinner->setPosition(WIDTH / 2, _height / 2);
    // The height has just changed, so the old bounds are dropped before the panel is centred by
    // them.
    invalidateBounds();
    // A panel shown as a pop-up is centred again here; one placed in another way leaves its
    // position to the onResized listener.
    if (_ui.popUps && _ui.popUps->isPopUp(*this))
        _ui.popUps->centre(*this);
    else if (onResized)
        onResized();
}

engine::Button& SignInContainer::addButton(const std::string& name, const std::string& skin,
                                           const std::string& label) {
    auto& button = _content->emplaceChild<engine::Button>(_ui, label, "");
    button.setName(name);
    button.setSkins(skin);
    return button;
}

engine::TextInput& SignInContainer::addInput(const std::string& name, const std::string& prompt, float y) {
    auto& input = _content->emplaceChild<engine::TextInput>(_ui, FIELD_WIDTH, FIELD_HEIGHT);
    input.setName(name);
    input.setPrompt(prompt);
    centreX(input, FIELD_WIDTH, y);
    return input;
}

void SignInContainer::centreX(engine::Node& node, float width, float y) {
    // The width comes from the caller because the drawn width can differ from the node's own size,
    // as with the scaled logo of the portal step.
    node.setPosition((WIDTH - width) / 2, y);
}

void SignInContainer::showSelectLanguage() {
    const TextTable& texts = Services::SYS_TXT();
    beginStep(Mode::Language, texts["SET_LANGUAGE"]);
    auto& picker = LanguagePicker::addTo(*_content, _ui, FIELD_WIDTH, PICKER_HEIGHT);
    centreX(picker, FIELD_WIDTH, CONTENT_TOP + GAP);

    auto& confirm = addButton("languageConfirm", "btn_0", texts["BTN_CONFIRM"]);
    // The picker stands at 100 + 20 = 120 and ends at 190, which puts the button at 230.
    centreX(confirm, confirm.size().x, picker.y() + PICKER_HEIGHT + 2 * GAP);
    // Holding both controls by reference works because they share one content node with this
    // handler, and beginStep() removes that node only after the tap has been dispatched.
    confirm.onTriggered = [this, &confirm, &picker] {
        // Acts once: the next step replaces this one.
        confirm.setEnabled(false);
        // With no row selected the language and the texts stay as they are, and the panel still
        // moves on.
        const int row = picker.selectedIndex();
        if (row >= 0) {
            AppSettings::sysLanguage = LanguagePicker::codeOf(row);
            // Has to come before the next step is built, since showSelectorSignIn() reads its
            // labels from this table.
            Services::setSysTxt(AppSettings::sysLanguage);
        }
        showSelectorSignIn();
    };
    endStep(confirm.y() + confirm.size().y);
}

void SignInContainer::showSelectorSignIn() {
    const TextTable& texts = Services::SYS_TXT();
    beginStep(Mode::Method, texts["LOGIN"]);
    float y = CONTENT_TOP;
    struct Method {
        const char* name;
        const char* skin;
        std::string label; // beside the picture's logo
        std::uint32_t colour;
        int state;
    };
    // One row for each provider lets the loop below build, colour and wire the buttons alike; the
    // state is what signInWith() later receives.
    const std::array<Method, 3> methods{{
        {"facebookButton", "btn_faceBook", "Facebook", 0xFFFFFF, FACEBOOK},
        {"googleButton", "btn_google", "Google", 0x5F6368, GOOGLE},
        {"portalButton", "btn_orvel", texts["PEMRA_ORVEL"], 0xFFFFFF, PORTAL},
    }};
    for (const auto& [name, skin, label, colour, state] : methods) {
        auto& button = addButton(name, skin, label);
        button.setLabelOffset(METHOD_LABEL_OFFSET);
        if (auto* text = button.labelNode()) {
            text->setColor(engine::Color::fromRgb(colour));
            text->format().bold = true;
        }
        centreX(button, button.size().x, y);
        // The state is copied into the handler, because this local array is gone by the time a tap
        // arrives.
        button.onTriggered = [this, state = state] {
            signInWith(state);
        };
        y += button.size().y + METHOD_GAP;
    }
    // Without the separator picture y stays below the last button, and the offline link simply
    // moves up.
    if (auto line = _ui.styles.picture("line_separator")) {
        auto& separator = _content->emplaceChild<engine::Image>(*line, "separator");
        centreX(separator, separator.size().x, y + GAP / 2);
        y = separator.y() + separator.size().y + GAP / 2;
    }
    auto& offline = addButton("offlineButton", "", "<u>" + texts["CRT_OFFLINE"] + "</u>");
    // The link has no skin to take a size from, so its area is set by hand.
    offline.setSize(FIELD_WIDTH, OFFLINE_HEIGHT);
    if (auto* label = offline.labelNode())
        label->setColor(engine::Color::fromRgb(OFFLINE_COLOUR));
    centreX(offline, FIELD_WIDTH, y);
    offline.onTriggered = [this] {
        signInWith(OFFLINE);
    };
    // One gap of the link's own height counts towards the bottom margin, so the panel ends 16
    // units below the link's box instead of 36.
    endStep(offline.y() + OFFLINE_HEIGHT - GAP);
}

void SignInContainer::showOVSignIn() {
    const TextTable& texts = Services::SYS_TXT();
    beginStep(Mode::Portal, texts["PO_LOGIN"]);
    float y = CONTENT_TOP;
    if (auto logo = _ui.styles.picture("orvelLogo")) {
        auto& image = _content->emplaceChild<engine::Image>(*logo, "orvelLogo");
        image.setScale(LOGO_SCALE);
        // The size is multiplied by the scale here and again for y, because size() does not
        // include the scale.
        centreX(image, image.size().x * LOGO_SCALE, y);
        y += image.size().y * LOGO_SCALE + GAP;
    }
    _portalId = &addInput("portalId", "ID", y);
    _portalId->setMaxChars(PORTAL_ID_MAX_CHARS);
    y += FIELD_HEIGHT + GAP;
    _portalPassword = &addInput("portalPassword", "Password", y);
    _portalPassword->setMaxChars(PORTAL_PASSWORD_MAX_CHARS);
    _portalPassword->setMasked(true);
    y += FIELD_HEIGHT + 2 * GAP;

    auto& login = addButton("portalLogin", "btn_0", texts["LOGIN"]);
    login.setPosition(PAIR_LEFT_X, y);
    login.onTriggered = [this] {
        logInToPortal();
    };
    auto& homepage = addButton("portalHomepage", "btn_1", texts["HOMEPAGE"]);
    homepage.setPosition(PAIR_RIGHT_X, y);
    homepage.onTriggered = [] {
        if (auto* device = Services::device())
            (void)device->openUrl(NetSettings::URL_OV_HOME());
    };
    endStep(y + login.size().y);
}

void SignInContainer::showOffLineSignIn() {
    // No new content is built: the notice lies over the method step, and onTriggeredClose() treats
    // this mode the same way as Method.
    _mode = Mode::Offline;
    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog* notice = PopUpDialog::show(_ui, texts["INFO"], texts["INFO_OFFLINE"]);
    if (!notice)
        return;
    // The dialog is opened through the UI context and not as a child of the panel, so its
    // callbacks are tied to the panel's lifetime before they use it.
    notice->setConfirmCallback(lifetime().guard([this] { showSetProfile(); }));
    // The method step still shows; the state stays offline until another method is chosen.
    notice->setCancelCallback(lifetime().guard([this] { _mode = Mode::Method; }));
}

void SignInContainer::showSetProfile() {
    const TextTable& texts = Services::SYS_TXT();
    beginStep(Mode::Profile, texts["CRT_PROFILE"]);
    // Stays false until saveFromSettings() has stored the changes.
    _confirmed = false;
    _avatarButton = &addButton("avatarButton", "btn_customize", "");
    centreX(*_avatarButton, _avatarButton->size().x, CONTENT_TOP);
    _avatarButton->onTriggered = [this] {
        openAvatarCreation();
    };
    float y = _avatarButton->y() + _avatarButton->size().y + GAP;
    addNameInput(y);
    y += FIELD_HEIGHT + GAP;
    addNationPicker(y);
    y += PICKER_HEIGHT + 2 * GAP;
    auto& confirm = addButton("profileConfirm", "btn_0", texts[_fromSettingView ? "BTN_CONFIRM" : "CREATE"]);
    centreX(confirm, confirm.size().x, y);
    confirm.onTriggered = [this] {
        confirmProfile();
    };
    // Drawn at once when the avatar is already customised. It has to follow the creation of
    // _avatarButton, which receives the picture, and it also leaves the avatar scaled down,
    // stopped and masked.
    if (CacheData::completedCustomizeAvt)
        showProfilePicture();
    endStep(y + confirm.size().y);
}

void SignInContainer::addNameInput(float y) {
    _nameInput = &addInput("nameInput", Services::SYS_TXT()["NAME"], y);
    // Two limits work together: the input counts characters, and limitNameBytes() then counts
    // encoded bytes after each edit.
    _nameInput->setMaxChars(NAME_MAX_CHARS);
    _nameInput->setAllowedRanges(nameCharacters());
    // A name brought by the provider stands as it came until the learner edits it.
    if (CacheData::username)
        _nameInput->setText(*CacheData::username, engine::Notify::No);
    _nameInput->onChange = [this] {
        limitNameBytes();
    };
}

void SignInContainer::limitNameBytes() {
    // Takes whole characters off the end until the encoded length fits, so the cut cannot leave
    // half a UTF-8 sequence behind.
    std::string name = _nameInput->text();
    const std::string typed = name;
    while (_eucKr.byteLength(name) > NAME_MAX_BYTES)
        name = withoutLastCharacter(std::move(name));
    // Written back only after a cut, which leaves an accepted text alone, and without notice, so
    // this handler is not entered again.
    if (name != typed)
        _nameInput->setText(std::move(name), engine::Notify::No);
}

void SignInContainer::addNationPicker(float y) {
    auto& picker = _content->emplaceChild<engine::Picker>(_ui, FIELD_WIDTH, PICKER_HEIGHT);
    _nationPicker = &picker;
    picker.setName("nationPicker");
    picker.setPrompt(Services::SYS_TXT()["NATION"]);
    std::vector<engine::ListItem> rows;
    for (const NationInfo& nation : NationCode::INFO())
        rows.push_back({nation.eng, nation.code});
    picker.setItems(std::move(rows));
    picker.setListHeight(PICKER_LIST_HEIGHT);
    // The factory holds the UI context rather than the panel, so making a row does not depend on
    // the panel's state.
    picker.setListRenderer([&ui = _ui] { return std::make_unique<NationItemRenderer>(ui); },
                           NationItemRenderer::HEIGHT);
    // The cached index counts from 1 and the picker's rows from 0: a cached 5 selects row 4, and
    // the change handler turns row 4 back into 5.
    picker.setSelectedIndex(CacheData::userNationIndex - 1);
    picker.onChange = [](int index, engine::ChangeCause) {
        CacheData::userNationIndex = index + 1;
    };
    centreX(picker, FIELD_WIDTH, y);
    // The flags load while the learner looks at the step; rows drawn before show the names alone.
    auto* assets = Services::assets();
    // The folder is requested once per panel, even when the profile step is built several times;
    // the destructor releases it.
    if (!assets || _flagsRequested)
        return;
    _flagsRequested = true;
    assets->requireFolder(NationItemRenderer::FLAG_FOLDER, lifetime().guard([this](const auto&) {
        // By the time the flags arrive the step may have been replaced, which clears
        // _nationPicker, or the list may be closed; then there is nothing to redraw.
        if (_nationPicker && _nationPicker->openList())
            _nationPicker->openList()->refreshItems();
    }));
}

// --- the profile picture

void SignInContainer::showProfilePicture() {
    auto* avatar = Services::avatar();
    if (!avatar || !_avatarButton)
        return;
    auto made = ProfilePicture::make(*avatar);
    // Set before the result is checked, so the button changes its look even when the picture could
    // not be made.
    _avatarButton->setSkins("btn_customize_s");
    if (!made)
        return; // the ring stays empty; the learner can still go on
    // An earlier picture is taken off first, or each return from the avatar screen would add
    // another image to the button.
    if (_avatarPicture)
        (void)_avatarButton->removeChild(*_avatarPicture);
    _avatarPicture = &_avatarButton->emplaceChild<engine::Image>(made->texture, "avatarPicture");
    _avatarPicture->setTouchable(false);
    _avatarPicture->setPosition(PICTURE_IN_BUTTON.x, PICTURE_IN_BUTTON.y);
    // Kept for storing later: confirmProfile() writes these bytes before a registration, and
    // saveFromSettings() adds them to its update.
    CacheData::profileImageByteArray = std::move(made->png);
    _previousProfileTexture = CacheData::profileTexture;
    CacheData::profileTexture = made->texture;
}

void SignInContainer::removeProfilePicture() {
    if (auto* avatar = Services::avatar())
        ProfilePicture::removeMask(*avatar);
    if (_avatarButton && _avatarPicture) {
        // This can run during a tap on the very button that holds the picture, so the removal
        // waits, while the pointer is cleared at once.
        _avatarPicture->removeFromParentLater();
        _avatarPicture = nullptr;
    }
}

void SignInContainer::openAvatarCreation() {
    // Typing alone does not reach the cache, so the name is kept here; addNameInput() reads it
    // back if the profile step is built again.
    if (_nameInput)
        CacheData::username = _nameInput->text();
    // Comes before the event so that listeners receive the avatar without the circle. Only the
    // mask goes; the small scale set by ProfilePicture::make() remains.
    removeProfilePicture();
    dispatchEvent(ON_TRIGGERD_AVT);
}

// --- choosing a method

void SignInContainer::signInWith(int state) {
    // Stored before the branch because the later steps read it: registerAccount() picks its route
    // by it, and complete() writes it into the account.
    CacheData::currentSignInState = state;
    switch (state) {
    case FACEBOOK:
    case GOOGLE: {
        // Without a network service the tap has no further effect and the method step stays.
        if (!Services::hasNet())
            return;
        auto onSuccess =
            lifetime().guard([this](const std::string& id, const std::optional<std::string>& name) {
                providerSignedIn(id, name);
            });
        auto onFail = lifetime().guard([this] { providerFailed(); });
        if (state == FACEBOOK)
            Services::net().loginFacebook(std::move(onSuccess), std::move(onFail));
        else
            Services::net().signInGoogle(std::move(onSuccess), std::move(onFail));
        return;
    }
    case PORTAL:
        showOVSignIn();
        return;
    case OFFLINE:
        showOffLineSignIn();
        return;
    default:
        return;
    }
}

void SignInContainer::providerSignedIn(const std::string& id, const std::optional<std::string>& name) {
    // A late answer after the learner moved on to another step is not this sign-in any more.
    if (_done || _mode != Mode::Method)
        return;
    CacheData::userId = id;
    // A missing or empty name from the provider leaves the cached one in place.
    if (name && !name->empty())
        CacheData::username = *name;
    lookUpAccount(id);
}

void SignInContainer::providerFailed() {
    if (_done || _mode != Mode::Method)
        return;
    CacheData::currentSignInState = NOT_SIGNED_IN;
    showInfo("INFO_CONN");
}

void SignInContainer::logInToPortal() {
    const std::string& id = _portalId->text();
    if (id.empty() || _portalPassword->text().empty()) {
        showInfo("INFO_ID_PW");
        return;
    }
    // Kept because the reply only tells whether the login was accepted; portalAnswered() looks the
    // account up by this value.
    CacheData::userId = id;
    // The learner may still type or go back meanwhile; the password is used for this request only.
    showSpinner(Blocking::No);
    Services::net().loginByOrvelId(
        id, _portalPassword->text(),
        lifetime().guard([this](engine::Result<PortalLogin> reply) { portalAnswered(reply); }));
}

void SignInContainer::portalAnswered(const engine::Result<PortalLogin>& reply) {
    // Comes before the check for a stale reply, since the spinner has to stop even when the answer
    // is no longer wanted.
    hideSpinner();
    // Closed meanwhile: the learner has moved on and this login is not wanted any more.
    if (_done || _mode != Mode::Portal)
        return;
    // Two failures are told apart: no usable reply gives the connection notice, while a reply that
    // refuses the login gives the one about ID and password.
    if (!reply) {
        showInfo("INFO_CONN");
        return;
    }
    if (!reply->accepted) {
        showInfo("INFO_ID_PW");
        return;
    }
    lookUpAccount(CacheData::userId.value_or(""));
}

// --- the account

void SignInContainer::lookUpAccount(const std::string& id) {
    // With the content blocked, onTriggeredClose() ignores the close button as well. The step
    // therefore cannot be left by a tap before the reply, and accountLookedUp() does without a
    // check of the mode.
    showSpinner(Blocking::Yes);
    Services::net().getUser(id, lifetime().guard([this](engine::Result<std::optional<UserRecord>> reply) {
        accountLookedUp(std::move(reply));
    }));
}

void SignInContainer::accountLookedUp(engine::Result<std::optional<UserRecord>> reply) {
    hideSpinner();
    // The reply has two layers. An error means that the lookup itself failed and the learner can
    // try again; an empty optional means that no such user exists, which leads to the profile
    // step; a record restores the account.
    if (!reply) {
        showInfo("INFO_CONN");
        return;
    }
    if (!*reply) {
        showSetProfile();
        return;
    }
    restore(**reply);
}

void SignInContainer::restore(const UserRecord& record) {
    // A known user skips the profile step: the record fills the cache, the avatar is rebuilt from
    // its code, and complete() receives the values that only the server knows.
    CacheData::registeredUser = true;
    CacheData::userNationIndex = record.unation;
    CacheData::username = record.uname;
    // The texts stay in the language of the first step until the next start.
    AppSettings::sysLanguage = record.ulang;
    SignedInAccount account;
    account.uniqId = record.uniqId;
    account.gold = record.gold;
    account.gemStone = record.gem;
    account.reward = record.reward;
    account.item = record.item;
    if (auto* avatar = Services::avatar()) {
        (void)avatar->init(AvatarContainer::parseCode(record.avtCode));
        // A picture that cannot be made does not stop the sign-in; the cached texture and the
        // account's picture field are then left as they were.
        if (auto made = ProfilePicture::make(*avatar)) {
            if (!made->png.empty())
                account.picProfile = made->png;
            _previousProfileTexture = CacheData::profileTexture;
            CacheData::profileTexture = made->texture;
        }
    }
    complete(std::move(account));
}

void SignInContainer::confirmProfile() {
    // The checks run in order, and the first that fails shows its notice and ends the attempt, so
    // the learner sees one message at a time.
    if (!CacheData::completedCustomizeAvt) {
        showInfo("INFO_AVT");
        return;
    }
    if (_nameInput->length() < NAME_MIN_CHARS) {
        showInfo("INFO_NAME");
        return;
    }
    if (CacheData::userNationIndex < 0) {
        showInfo("INFO_NATION");
        return;
    }
    auto* avatar = Services::avatar();
    const std::vector<int> code = avatar ? avatar->getCurrentAvatarTypes() : std::vector<int>{};
    CacheData::userNationIndex = _nationPicker->selectedIndex() + 1;
    // The picker updates its cached index on each change, but the name input does not touch the
    // cache, so the final text is taken over here for both routes below.
    CacheData::username = _nameInput->text();
    if (_fromSettingView) {
        saveFromSettings(code);
        return;
    }
    // The registration uploads the stored picture.
    if (CacheData::profileImageByteArray && !CacheData::profileImageByteArray->empty()) {
        // A failed write ends the attempt before the server is asked, so no account is registered
        // without its picture in store; the learner can confirm again.
        if (auto stored = LocalSaveData::setPicProfile(*CacheData::profileImageByteArray); !stored) {
            showInfo(LocalSaveData::WRITE_FAILED_TEXT);
            return;
        }
    }
    registerAccount();
}

void SignInContainer::saveFromSettings(const std::vector<int>& code) {
    if (auto* avatar = Services::avatar())
        ProfilePicture::removeMask(*avatar);
    LocalSaveData::Update update;
    // The changes are gathered in one update and written by a single commit(), which leaves one
    // result to check for the whole profile.
    update.setNationIndex(CacheData::userNationIndex)
        .setAvatarTypes(code)
        .setUsername(CacheData::username.value_or(""))
        .setLanguage(AppSettings::sysLanguage);
    // Without new bytes the picture is left out of the update.
    if (const auto& png = CacheData::profileImageByteArray; png && !png->empty())
        update.setPicProfile(*png);
    if (auto stored = update.commit(); !stored) {
        showInfo(LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    // Set before the event so that it already holds when listeners run. closeFromSettings() sends
    // the same event with the flag false, which tells saved changes from discarded ones.
    _confirmed = true;
    dispatchEvent(ON_CLOSE);
}

void SignInContainer::registerAccount() {
    const int state = CacheData::currentSignInState;
    // An offline account needs no server: it takes the fixed offline id and goes straight to
    // storing.
    if (state == OFFLINE) {
        SignedInAccount account;
        account.uniqId = NetManager::OFFLINE_UNIQ_ID;
        complete(std::move(account));
        return;
    }
    // The range check also protects the index into TXT_LOGIN_MODE() below. A state outside it, or
    // a missing network service, ends here without a notice.
    if (state < FACEBOOK || state > PORTAL || !Services::hasNet())
        return;
    auto* avatar = Services::avatar();
    const std::string code = avatar ? AvatarContainer::codeText(avatar->getCurrentAvatarTypes()) : "";
    showSpinner(Blocking::Yes);
    Services::net().registerUser(
        CacheData::userId.value_or(""), CacheData::username.value_or(""), AppSettings::sysLanguage,
        CacheData::userNationIndex, code, TXT_LOGIN_MODE()[static_cast<std::size_t>(state)],
        lifetime().guard([this](engine::Result<Registration> reply) { registered(std::move(reply)); }));
}

void SignInContainer::registered(engine::Result<Registration> reply) {
    if (!reply) {
        hideSpinner();
        showInfo("INFO_CONN");
        return;
    }
    // On success the spinner stays up and the content stays blocked until complete() has stored
    // the account.
    SignedInAccount account;
    account.uniqId = reply->uniqId;
    account.reward = std::move(reply->reward);
    account.item = std::move(reply->item);
    complete(std::move(account));
}

void SignInContainer::complete(SignedInAccount account) {
    // The offline, new and restored accounts all end here. The callers have filled in the id and
    // what the server sent; this adds the state, name, nation, language and avatar from the
    // running app.
    auto* avatar = Services::avatar();
    if (avatar)
        ProfilePicture::removeMask(*avatar);
    account.signInState = CacheData::currentSignInState;
    account.username = CacheData::username.value_or("");
    account.nationIndex = CacheData::userNationIndex;
    account.language = AppSettings::sysLanguage;
    account.avatarTypes = avatar ? avatar->getCurrentAvatarTypes() : std::vector<int>{};
    // Storing comes before any sign of success. If it fails, the user id, _done and the success
    // event are left alone, and the content becomes usable again for another try.
    if (auto stored = AccountRecord::store(account); !stored) {
        hideSpinner();
        showInfo(LocalSaveData::WRITE_FAILED_TEXT);
        return;
    }
    NetManager::UNIQ_ID = account.uniqId;
    hideSpinner();
    CacheData::completedCustomizeAvt = true;
    // From here on the close button and late provider or portal replies are ignored.
    _done = true;
    // hideSpinner() has just made the content touchable again, so it is switched off here; with
    // _done set, a later hideSpinner() leaves it off.
    _content->setTouchable(false);
    // The replies come after the panel's work is done, maybe after it has gone; they only write
    // their own entries of the record.
    if (account.signInState != OFFLINE && Services::hasNet()) {
        Services::net().getUserProgress([](engine::Result<UserProgress> progress) {
            if (progress)
                (void)AccountRecord::applyProgress(*progress);
        });
        Services::net().getUserGameData([](engine::Result<GameData> data) {
            if (data)
                (void)AccountRecord::applyGameData(*data);
        });
    }
    dispatchEvent(SUCCESS_SIGNIN);
}

// --- closing

void SignInContainer::onTriggeredClose() {
    // Nothing moves while the panel waits for the server, nor once its work is done.
    if ((_waiting && !_content->isTouchable()) || _done)
        return;
    if (_fromSettingView) {
        closeFromSettings();
        return;
    }
    // The close button mostly acts as a step back: from the portal to the methods, and from the
    // methods to the language.
    switch (_mode) {
    case Mode::Language:
    case Mode::Profile:
        // An offline learner has no account to abandon and returns to the choice of methods, with
        // the state reset. In the other states a question about leaving is shown instead.
        if (CacheData::currentSignInState == OFFLINE) {
            CacheData::currentSignInState = NOT_SIGNED_IN;
            // Has to run before the next step is built, because beginStep() clears the pointers to
            // the button and its picture.
            removeProfilePicture();
            showSelectorSignIn();
        } else {
            PopUpDialog::showExitQuestion(_ui, "WARN_CANCEL_SIGN");
        }
        return;
    case Mode::Method:
    case Mode::Offline:
        showSelectLanguage();
        return;
    case Mode::Portal:
        showSelectorSignIn();
        return;
    case Mode::None:
        return;
    }
}

void SignInContainer::closeFromSettings() {
    // Nothing of the pop-up stays: the avatar, the picture, and the name and nation it edited.
    if (auto* avatar = Services::avatar()) {
        ProfilePicture::removeMask(*avatar);
        // The stored parts replace the edited ones; when none are stored, the figure keeps its
        // present look.
        if (auto stored = LocalSaveData::avatarTypes())
            avatar->setAllTo(*stored);
    }
    CacheData::profileTexture = _previousProfileTexture;
    // confirmProfile(), the picker and openAvatarCreation() write edits straight into the cache,
    // so discarding them means reading the saved values again.
    CacheData::username = LocalSaveData::username();
    CacheData::userNationIndex = LocalSaveData::nationIndex();
    _confirmed = false;
    dispatchEvent(ON_CLOSE);
}

// --- waiting and telling

void SignInContainer::showSpinner(Blocking blocking) {
    // This flag and the content's touchability are read together in onTriggeredClose().
    // Blocking::Yes holds the panel still, while Blocking::No leaves the fields and the close
    // button working, as during the portal login.
    _waiting = true;
    _content->setTouchable(blocking == Blocking::No);
    _spinner->show();
}

void SignInContainer::hideSpinner() {
    _waiting = false;
    _spinner->hide();
    // Once complete() has finished, the controls have to stay off, so the content is enabled again
    // only before that.
    if (!_done)
        _content->setTouchable(true);
}

void SignInContainer::showInfo(const std::string& textKey) {
    PopUpDialog::showNotice(_ui, textKey);
}

} // namespace app
