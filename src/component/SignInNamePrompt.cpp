/*
 * Builds the callback that asks the learner for a name in a pop-up with one text field. The dialog
 * owns the field, and its two buttons share a single answer function. Confirm passes on the typed
 * text; cancel passes on no name.
 */
#include "src/component/SignInNamePrompt.h"

#include "engine/ui/TextInput.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/component/PopUpDialog.h"

#include <memory>

namespace app {

namespace {

constexpr float FIELD_WIDTH = 460.0f;
constexpr float FIELD_HEIGHT = 64.0f;

const char* titleOf(SignInProvider provider) {
    switch (provider) {
    case SignInProvider::Facebook:
        return "Facebook";
    case SignInProvider::Google:
        return "Google";
    }
    return "";
}

} // namespace

DesktopSignInService::NamePrompt SignInNamePrompt::forProvider(SignInProvider provider) {
    return [provider](std::function<void(std::optional<std::string>)> answer) {
        engine::UiContext* ui = Services::ui();
        // Without a running interface or a dialog, the answer comes at once, before this call
        // returns, so the caller is not left waiting.
        PopUpDialog* dialog = ui ? PopUpDialog::show(*ui, titleOf(provider), std::string()) : nullptr;
        if (!dialog) {
            answer(std::nullopt);
            return;
        }
        auto field = std::make_unique<engine::TextInput>(*ui, FIELD_WIDTH, FIELD_HEIGHT);
        engine::TextInput& input = *field;
        input.setName("promptName");
        input.setPrompt(Services::SYS_TXT()["NAME"]);
        dialog->setBody(std::move(field));
        // Each button answers once; the field is still there (its removal waits for the frame's end).
        auto shared = std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(answer));
        // The reference does not keep the field alive, so the weak lifetime is tested before the
        // text is read; a vanished field counts as a cancel.
        dialog->setConfirmCallback([shared, &input, alive = input.lifetime().weak()] {
            (*shared)(alive.isAlive() ? std::optional<std::string>(input.text()) : std::nullopt);
        });
        dialog->setCancelCallback([shared] { (*shared)(std::nullopt); });
    };
}

} // namespace app
