// PortalLogin: the portal's login stand-in, POST /api/member/security/ID/PASSWORD/json. The
// password is checked against a libsodium hash: an unknown ID is checked against a dummy hash so
// it takes as long as a wrong password, repeated failures back off, and the checks run on their
// own small lane so guessers cannot starve the other requests.
#pragma once

#include "server/Clock.h"
#include "server/HttpMessage.h"
#include "server/LoginBackoff.h"
#include "server/Route.h"
#include "server/Store.h"

#include <mutex>
#include <string_view>

namespace server {

constexpr std::string_view PORTAL_PREFIX = path::PORTAL_LOGIN;

class PortalLogin {
public:
    struct Credentials {
        std::string id;
        std::string password;
    };

    PortalLogin(Store& store, const Clock& clock)
        : _store(store)
        , _clock(clock) {}

    [[nodiscard]] static bool isPortalTarget(std::string_view target) {
        return target.starts_with(PORTAL_PREFIX);
    }
    // The method and the raw target: each segment is percent-encoded on its own, and a decoded
    // "/" inside a password must not split it.
    [[nodiscard]] static Checked<Credentials> check(const HttpRequest& request);

    // Quick, for the I/O thread: a refusal while the ID or the address must wait.
    [[nodiscard]] std::optional<Reply> admit(const Credentials& credentials,
                                             const std::string& clientAddress);
    // The hash check itself; wipes the password it was given.
    [[nodiscard]] Reply login(Credentials credentials, const std::string& clientAddress);

private:
    const std::string& dummyHash();

    Store& _store;
    const Clock& _clock;
    // One account is guessed at from anywhere; one address may be a school behind one router.
    LoginBackoff _byId{5};
    LoginBackoff _byAddress{20};
    std::once_flag _dummyMade;
    std::string _dummyHash;
};

} // namespace server
