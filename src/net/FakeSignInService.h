// FakeSignInService: the test double of a sign-in provider. Each signIn() reports the outcome
// the test chose, through the UI queue; emit() reports an event the provider sends on its own.
#pragma once

#include "engine/core/Lifetime.h"
#include "src/net/SignInService.h"

namespace engine {
class UiTaskQueue;
}

namespace app {

class FakeSignInService final : public SignInService {
public:
    enum class Outcome { Succeed, Fail, Cancel };

    FakeSignInService(SignInProvider provider, engine::UiTaskQueue& queue)
        : _provider(provider)
        , _queue(queue) {}

    [[nodiscard]] SignInProvider provider() const override { return _provider; }
    engine::Status setUp(const SignInIds& ids) override;
    [[nodiscard]] bool isAvailable() const override { return _isAvailable; }
    void signIn() override;

    void setOutcome(Outcome outcome, SignInAccount account = {}) {
        _outcome = outcome;
        _account = std::move(account);
    }
    void setAvailable(bool available) { _isAvailable = available; }
    void setSetUpError(std::optional<std::string> message) { _setUpError = std::move(message); }
    void emit(const SignInEvent& event);

    [[nodiscard]] int setUpCount() const { return _setUpCount; }
    [[nodiscard]] int signInCount() const { return _signInCount; }
    [[nodiscard]] const SignInIds& idsGiven() const { return _ids; }

private:
    SignInProvider _provider;
    engine::UiTaskQueue& _queue;
    Outcome _outcome = Outcome::Succeed;
    SignInAccount _account{"fake-account", "Fake Learner"};
    bool _isAvailable = true;
    std::optional<std::string> _setUpError;
    SignInIds _ids;
    int _setUpCount = 0;
    int _signInCount = 0;
    engine::Lifetime _lifetime;
};

} // namespace app
