// UiContext: what every control reaches - the running application (animator, touches, text
// focus), the style registry and, for controls that open lists, the pop-up manager.
#pragma once

namespace engine {

class Application;
class StyleRegistry;
class PopUpManager;

// Must outlive every control made with it.
struct UiContext {
    Application& app;
    StyleRegistry& styles;
    PopUpManager* popUps = nullptr;
};

// Says why a selection changed: listeners often act only on the learner's own taps.
enum class ChangeCause { Tap, Code };

enum class Notify { No, Yes };

struct Insets {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;

    [[nodiscard]] static constexpr Insets all(float v) { return {v, v, v, v}; }
};

} // namespace engine
