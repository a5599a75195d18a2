// DelayedCall: runs a callback once its delay has passed; in a timeline, each time play reaches it.
#pragma once

#include "engine/anim/Animation.h"

#include <functional>

namespace engine {

class DelayedCall final : public Animation {
public:
    DelayedCall(AnimationKey, Seconds delay, std::function<void()> callback,
                std::optional<TweenTarget> target);

private:
    [[nodiscard]] double totalTime() const override { return 0.0; }
    void render(double localTime, bool forward) override {}
    void complete() override;

    std::function<void()> _callback;
};

} // namespace engine
