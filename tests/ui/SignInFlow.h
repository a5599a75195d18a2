// The sign-in panel as a learner taps through it, on the real application: the package, a SQLite
// save record, the stand-in server on loopback and the desktop's Facebook and Google stand-ins.
// Shared by the sign-in, avatar-creation and settings flows.
#pragma once

#include "src/component/SignInContainer.h"
#include "tests/ui/AppFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class Button;
}

namespace app::testing {

// A nation code as the server sends it, a number or its text; 0 for anything else.
[[nodiscard]] int nationCodeOf(const nlohmann::json& value);

struct SignInFlow : AppFixture {
    // A fresh desktop with everything real; skips without a built package. `beforeServer` runs
    // while the server is not up yet (to add portal accounts to its data).
    void startFresh(engine::DeviceProfile profile = engine::defaultDeviceProfile(),
                    const std::function<void()>& beforeServer = nullptr);

    // For the next case of a table: the application, its server and its save record go, and the
    // fixture is as a new test finds it.
    void startOver();

    // The panel on the intro; null once the intro is not the active screen.
    [[nodiscard]] SignInContainer* shownPanel();
    // The same, for a test that knows it shows (a missing panel fails the test with an exception).
    [[nodiscard]] SignInContainer& panel();
    [[nodiscard]] SignInContainer::Mode mode() { return panel().currentMode(); }

    // Taps through the real touch path, then lets `settle` seconds pass.
    void tap(std::string_view name, double settle = 0.6);
    void tapButtonLabelled(std::string_view label, double settle = 0.6);
    // Focuses the field and types into it.
    void typeInto(std::string_view field, std::string_view text);
    // Runs frames until `done` holds (server replies arrive in wall time).
    void waitFor(const std::function<bool()>& done);

    // The content text of the dialog on top, and its title; empty when no dialog is open.
    [[nodiscard]] std::string dialogText();
    [[nodiscard]] std::string dialogTitle();
    // Confirms the one-button notice on top, after checking its text is the interface text `key`.
    void expectNotice(std::string_view key);

    // The language step's confirm, as it stands.
    void passLanguage() { tap("languageConfirm"); }
    // From the method step: the offline notice and its confirm.
    void chooseOffline();
    // From the method step: the provider's button, its name pop-up answered, and the look-up.
    void signInWith(std::string_view button, std::string_view name);
    // From the profile step: avatar creation opened and closed at once.
    void makeAvatar();
    // Opens the picker of that name and taps its row `index`.
    void pickRow(std::string_view picker, std::size_t index);
    // Opens the nation picker and taps the row of `code`.
    void pickNation(int code) { pickRow("nationPicker", static_cast<std::size_t>(code - 1)); }
    // Name, nation and avatar: everything the profile step asks for.
    void fillProfile(std::string_view name, int code);

    // The stand-in server's answer to getUser for a sign-in id, as the client would read it.
    [[nodiscard]] nlohmann::json serverUser(const std::string& signInId);
    // The stand-in server's reply to a learner request (getRewardLog, getUserItemLog, ...).
    [[nodiscard]] nlohmann::json serverAsk(const std::string& path, const std::string& uniqId);
};

} // namespace app::testing
