// SignInService: one outside sign-in provider (Facebook or Google). On a device it wraps the
// platform's SDK; DesktopSignInService stands in on desktops, FakeSignInService in tests.
#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <optional>
#include <string>

namespace app {

enum class SignInProvider { Facebook, Google };

struct SignInIds {
    std::string facebookAppId;
    std::string googleClientIdIos;
    std::string googleClientIdAndroid; // the Android server client id
};

struct SignInAccount {
    std::string id;
    std::optional<std::string> name; // Google accounts without a profile have none
};

// What the provider reports, whenever it happens: after signIn() or on its own (a sign-out).
struct SignInEvent {
    enum class Kind { SignedIn, SignedOut, Cancelled, Failed };
    Kind kind = Kind::Failed;
    SignInAccount account; // SignedIn only
};

class SignInService {
public:
    virtual ~SignInService() = default;

    [[nodiscard]] virtual SignInProvider provider() const = 0;
    // Readies the provider and starts listening; its events go to onEvent from then on.
    virtual engine::Status setUp(const SignInIds& ids) = 0;
    // False when the device cannot sign in with this provider at all.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // Starts one sign-in (reusing a session the provider already holds); the outcome arrives
    // later through onEvent, on the UI thread, never inside this call.
    virtual void signIn() = 0;

    std::function<void(const SignInEvent&)> onEvent;

protected:
    void report(const SignInEvent& event) {
        if (onEvent)
            onEvent(event);
    }
};

[[nodiscard]] const char* providerName(SignInProvider provider); // "facebook", "google"

} // namespace app
