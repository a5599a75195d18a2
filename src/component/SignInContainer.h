// SignInContainer: the sign-in panel. Leads a new learner through the interface language, the
// sign-in method (Facebook, Google, the portal, or an offline account) and the profile (name,
// nation, avatar); registers the learner, or restores an account the server knows, and fills the
// save record. Its profile step also serves the settings screen, as a pop-up.
#pragma once

#include "engine/display/Node.h"
#include "engine/display/Texture.h"
#include "engine/platform/EucKr.h"
#include "src/net/Replies.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class NineSlice;
class Picker;
class TextInput;
struct UiContext;
} // namespace engine

namespace app {

class LoadingSpinner;
struct SignedInAccount;

class SignInContainer final : public engine::Node {
public:
    // Events to the owner (not bubbling past its interest).
    static constexpr const char* SUCCESS_SIGNIN = "successSignin";
    static constexpr const char* ON_CLOSE = "onClose";
    static constexpr const char* ON_TRIGGERD_AVT = "onTriggredAvatar";

    // Indexed by the sign-in state; the entry is the registration's login_mode.
    static const std::array<std::string, 4>& TXT_LOGIN_MODE();

    // The sign-in states of CacheData::currentSignInState.
    static constexpr int NOT_SIGNED_IN = 0;
    static constexpr int FACEBOOK = 1;
    static constexpr int GOOGLE = 2;
    static constexpr int PORTAL = 3;
    static constexpr int OFFLINE = 4;

    // The step shown; Offline passes at once to Profile once its notice is confirmed.
    enum class Mode { None = -1, Language = 0, Method = 1, Portal = 2, Offline = 3, Profile = 4 };

    static constexpr float WIDTH = 560.0f;
    static constexpr std::size_t NAME_MAX_CHARS = 16;
    static constexpr std::size_t NAME_MAX_BYTES = 16; // in EUC-KR
    static constexpr std::size_t NAME_MIN_CHARS = 2;
    static constexpr std::size_t PORTAL_ID_MAX_CHARS = 50;
    static constexpr std::size_t PORTAL_PASSWORD_MAX_CHARS = 24;

    explicit SignInContainer(engine::UiContext& ui);
    ~SignInContainer() override;

    void showSelectLanguage();
    void showSelectorSignIn();
    void showOVSignIn();
    // The offline notice; its confirm shows the profile step.
    void showOffLineSignIn();
    void showSetProfile();
    // The close button and the owner's back key.
    void onTriggeredClose();

    // Set by the settings screen before showSetProfile(): the profile step edits the account.
    void setFromSettingView(bool fromSettingView) { _fromSettingView = fromSettingView; }
    [[nodiscard]] bool fromSettingView() const { return _fromSettingView; }
    // The settings' profile step was confirmed (its values stored); false after its close action.
    [[nodiscard]] bool isConfirmed() const { return _confirmed; }

    [[nodiscard]] Mode currentMode() const { return _mode; }
    // The panel waits for the server; while it blocks, it takes no touches.
    [[nodiscard]] bool isWaiting() const { return _waiting; }
    // The sign-in has finished; the panel no longer acts.
    [[nodiscard]] bool isDone() const { return _done; }

    // Runs when the panel's size changed (a new step), so a panel that is not a pop-up can be
    // placed again; a pop-up is centred by its manager.
    std::function<void()> onResized;

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, WIDTH, _height}; }
    [[nodiscard]] std::string describe() const override { return "SignInContainer"; }

private:
    enum class Blocking { No, Yes };

    // Empties the panel and starts a step with its title.
    void beginStep(Mode mode, const std::string& title);
    void endStep(float contentBottom);
    engine::Button& addButton(const std::string& name, const std::string& skin, const std::string& label);
    engine::TextInput& addInput(const std::string& name, const std::string& prompt, float y);
    void centreX(engine::Node& node, float width, float y);

    void confirmLanguage();
    void signInWith(int state);
    void providerSignedIn(const std::string& id, const std::optional<std::string>& name);
    void providerFailed();
    void logInToPortal();
    void portalAnswered(const engine::Result<PortalLogin>& reply);
    void lookUpAccount(const std::string& id);
    void accountLookedUp(engine::Result<std::optional<UserRecord>> reply);
    void restore(const UserRecord& record);

    void addNameInput(float y);
    void limitNameBytes();
    void addNationPicker(float y);
    void showProfilePicture();
    void removeProfilePicture();
    void openAvatarCreation();
    void confirmProfile();
    void saveFromSettings(const std::vector<int>& code);
    void registerAccount();
    void registered(engine::Result<Registration> reply);
    void complete(SignedInAccount account);
    void closeFromSettings();

    void showSpinner(Blocking blocking);
    void hideSpinner();
    void showInfo(const std::string& textKey);

    engine::UiContext& _ui;
    engine::EucKr _eucKr;
    engine::NineSlice* _background = nullptr;
    engine::Node* _content = nullptr; // the step's controls
    LoadingSpinner* _spinner = nullptr;
    engine::Label* _title = nullptr;
    engine::Button* _avatarButton = nullptr;
    engine::Image* _avatarPicture = nullptr;
    engine::TextInput* _nameInput = nullptr;
    engine::Picker* _nationPicker = nullptr;
    engine::TextInput* _portalId = nullptr;
    engine::TextInput* _portalPassword = nullptr;
    engine::TexturePtr _previousProfileTexture;
    Mode _mode = Mode::None;
    float _height = 0.0f;
    bool _fromSettingView = false;
    bool _confirmed = false;
    bool _waiting = false;
    bool _done = false;
    bool _flagsRequested = false;
};

} // namespace app
