// ToastManager: the strip of short notices at the top of the stage. A new notice replaces the
// one shown (there is no queue) and the strip hides itself a few seconds after the last call.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "src/app/ToastSink.h"

namespace engine {
struct UiContext;
}

namespace app {

class ToastManager final : public engine::Node, public ToastSink {
public:
    static constexpr float BAR_HEIGHT = 72.0f;
    static constexpr float FIRST_BAR_Y = 10.0f;
    static constexpr float ICON_SIZE = 45.0f;
    static constexpr float ICON_X = 22.0f;
    static constexpr float ICON_GAP = 5.0f;
    static constexpr double SLIDE_SECONDS = 0.4;
    static constexpr double STAGGER_SECONDS = 0.2;
    static constexpr double FADE_SECONDS = 0.3;

    ToastManager(engine::UiContext& ui, float stageWidth);

    void showItem(const std::vector<ToastEntry>& data, double duration = DEFAULT_SECONDS) override;

    [[nodiscard]] std::size_t barCount() const { return _bars->numChildren(); }
    [[nodiscard]] std::string describe() const override { return "ToastManager"; }

private:
    void addBar(const ToastEntry& entry, std::size_t index);

    engine::UiContext& _ui;
    float _width;
    engine::Node* _bars = nullptr;
    engine::AnimationHandle _fade;
    engine::AnimationHandle _hide;
};

} // namespace app
