// SignInNamePrompt: the page of the desktop's stand-in sign-in providers. It asks for the name the
// provider would give (a dialog with one text field) and answers with it, or with none when the
// learner cancels.
#pragma once

#include "src/net/DesktopSignInService.h"

namespace app {

class SignInNamePrompt {
public:
    SignInNamePrompt() = delete;

    // The prompt a DesktopSignInService of `provider` shows, on the running application's pop-ups.
    [[nodiscard]] static DesktopSignInService::NamePrompt forProvider(SignInProvider provider);
};

} // namespace app
