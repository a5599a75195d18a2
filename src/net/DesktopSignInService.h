// DesktopSignInService: stands in for Facebook or Google sign-in on a desktop. It asks the
// learner for a display name (the display supplies the pop-up) and yields an id that is the same
// every time for that provider and name, so a desktop learner can be restored.
#pragma once

#include "engine/core/Lifetime.h"
#include "src/net/SignInService.h"

namespace engine {
class UiTaskQueue;
}

namespace app {

class DesktopSignInService final : public SignInService {
public:
    // Shows the pop-up and later calls the answer with the name, or with none when the learner
    // closed it.
    using NamePrompt = std::function<void(std::function<void(std::optional<std::string>)> answer)>;

    DesktopSignInService(SignInProvider provider, engine::UiTaskQueue& queue)
        : _provider(provider)
        , _queue(queue) {}

    [[nodiscard]] SignInProvider provider() const override { return _provider; }
    engine::Status setUp(const SignInIds& ids) override;
    [[nodiscard]] bool isAvailable() const override { return true; }
    void signIn() override;

    // Without a prompt (headless) a sign-in fails.
    void setNamePrompt(NamePrompt prompt) { _prompt = std::move(prompt); }

    // "desktop-facebook-" and 16 hexadecimal digits of a hash of the trimmed name.
    [[nodiscard]] static std::string accountId(SignInProvider provider, std::string_view name);

private:
    void answer(std::optional<std::string> name);

    SignInProvider _provider;
    engine::UiTaskQueue& _queue;
    NamePrompt _prompt;
    bool _isSetUp = false;
    engine::Lifetime _lifetime;
};

} // namespace app
