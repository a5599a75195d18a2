/*
 * Carries a desktop sign-in from the name prompt to a reported event. A sign-in needs setUp called
 * and a prompt set beforehand; otherwise it ends as failed. Every outcome is posted to the queue
 * instead of being reported directly, and the callbacks, which capture this, are wrapped by the
 * lifetime guard.
 */
#include "src/net/DesktopSignInService.h"

#include "engine/core/UiTaskQueue.h"

#include <cstdint>

namespace app {
namespace {

// Returns a view into the argument, so the caller's text must outlive it.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    const auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// FNV-1a: small, stable across builds and platforms, and enough to keep desktop names apart.
std::uint64_t hashOf(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

const char* providerName(SignInProvider provider) {
    switch (provider) {
    case SignInProvider::Facebook:
        return "facebook";
    case SignInProvider::Google:
        return "google";
    }
    return "";
}

std::string DesktopSignInService::accountId(SignInProvider provider, std::string_view name) {
    static constexpr char HEX[] = "0123456789abcdef";
    // The provider is part of the hashed key, and trimming makes " Ann " and "Ann" one account;
    // case still counts.
    const std::string key = std::string(providerName(provider)) + ":" + std::string(trimmed(name));
    std::uint64_t hash = hashOf(key);
    std::string digits(16, '0');
    // Fills from the right, lowest four bits first, so leading zeros stay: 0x2f gives fourteen
    // zeros and "2f".
    for (int i = 15; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = HEX[hash & 0xF];
        hash >>= 4;
    }
    return "desktop-" + std::string(providerName(provider)) + "-" + digits;
}

engine::Status DesktopSignInService::setUp(const SignInIds&) {
    _isSetUp = true;
    return {};
}

void DesktopSignInService::signIn() {
    if (!_isSetUp || !_prompt) {
        _queue.post(_lifetime.guard([this] { report({SignInEvent::Kind::Failed, {}}); }));
        return;
    }
    _prompt(_lifetime.guard([this](std::optional<std::string> name) { answer(std::move(name)); }));
}

void DesktopSignInService::answer(std::optional<std::string> name) {
    SignInEvent event;
    if (!name) {
        event.kind = SignInEvent::Kind::Cancelled;
    } else if (const std::string_view shown = trimmed(*name); shown.empty()) {
        // Nothing typed is a refusal, as a provider refuses an empty account.
        event.kind = SignInEvent::Kind::Failed;
    } else {
        event.kind = SignInEvent::Kind::SignedIn;
        // The name is copied because shown only views the parameter, which is gone when the posted
        // task runs.
        event.account = {accountId(_provider, shown), std::string(shown)};
    }
    // The pop-up may answer inside the prompt call; the outcome still arrives later.
    _queue.post(_lifetime.guard([this, event] { report(event); }));
}

} // namespace app
