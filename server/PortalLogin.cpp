#include "server/PortalLogin.h"

#include <nlohmann/json.hpp>
#include <sodium.h>

namespace server {
namespace {

using nlohmann::json;

constexpr std::size_t MAX_PORTAL_ID_CHARS = 50;
constexpr std::size_t MAX_PORTAL_PASSWORD_BYTES = 128;

// A refused login is an answer, not an HTTP error: the app reads resultCode.
Reply wrongPassword() {
    return ok(json{{key::RESULT_CODE, 1}, {"message", "wrong ID or password"}});
}

bool verify(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace

Checked<PortalLogin::Credentials> PortalLogin::check(const HttpRequest& request) {
    if (request.method != "POST")
        return refused(405, "portal login takes POST");
    const std::string_view rest = std::string_view(request.target).substr(PORTAL_PREFIX.size());
    const std::size_t slash = rest.find('/');
    const std::size_t suffix = rest.rfind('/');
    if (slash == std::string_view::npos || slash == suffix || rest.substr(suffix) != path::PORTAL_LOGIN_END)
        return refused(404, "expected ID/password/json");
    // A path segment keeps its "+": only the form encoding makes it a space.
    auto id = percentDecode(rest.substr(0, slash), Plus::IsPlus);
    auto password = percentDecode(rest.substr(slash + 1, suffix - slash - 1), Plus::IsPlus);
    if (!id || !password)
        return badRequest(Error{"portal login: bad percent-encoding"});
    return Credentials{std::move(*id), std::move(*password)};
}

std::optional<Reply> PortalLogin::admit(const Credentials& credentials, const std::string& clientAddress) {
    const Clock::Time now = _clock.now();
    auto waitId = _byId.wait(credentials.id, now);
    auto waitAddress = _byAddress.wait(clientAddress, now);
    if (!waitId && !waitAddress)
        return std::nullopt;
    return tooManyRequests(
        std::max(waitId.value_or(std::chrono::seconds(0)), waitAddress.value_or(std::chrono::seconds(0))));
}

const std::string& PortalLogin::dummyHash() {
    // Made on the first login, not at start: every hash costs the time and memory of a login.
    std::call_once(_dummyMade, [this] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        char hash[crypto_pwhash_STRBYTES] = {};
        if (crypto_pwhash_str(hash, reinterpret_cast<const char*>(secret), sizeof secret,
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0)
            _dummyHash = hash;
    });
    return _dummyHash;
}

Reply PortalLogin::login(Credentials credentials, const std::string& clientAddress) {
    struct Wipe {
        std::string& secret;
        ~Wipe() { sodium_memzero(secret.data(), secret.size()); }
    } wipe{credentials.password};
    const auto idChars = countText(credentials.id, Lines::Single);
    const bool plausible = idChars && *idChars >= 1 && *idChars <= MAX_PORTAL_ID_CHARS &&
                           !credentials.password.empty() &&
                           credentials.password.size() <= MAX_PORTAL_PASSWORD_BYTES;
    if (!plausible)
        return wrongPassword();
    auto hash = _store.portalPasswordHash(credentials.id);
    if (!hash)
        return storageFailure(hash.error());
    // An unknown ID costs the same hash check as a known one, so timing tells them not apart.
    const bool known = hash->has_value();
    const bool matches = verify(known ? **hash : dummyHash(), credentials.password) && known;
    const Clock::Time now = _clock.now();
    if (!matches) {
        _byId.failed(credentials.id, now);
        _byAddress.failed(clientAddress, now);
        return wrongPassword();
    }
    // The address keeps its record: one's own account must not clear guesses at others'.
    _byId.succeeded(credentials.id);
    return ok(json{{key::RESULT_CODE, 0}, {"id", credentials.id}});
}

} // namespace server
