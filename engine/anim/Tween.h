// Tween: moves float properties from the values they have when it starts to end values over a
// duration; sequencing lives in Timeline.h.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/anim/Ease.h"

#include <functional>
#include <vector>

namespace engine {

struct TweenOptions {
    Seconds delay{0.0};
    Ease ease = Ease::Linear;
    int repeat = 0;    // plays after the first one; -1 repeats forever
    bool yoyo = false; // with repeat: every second play runs backwards
    // Initial values of the Tween's callbacks of the same names.
    std::function<void()> onStart{};
    std::function<void()> onUpdate{};
    std::function<void()> onComplete{};
};

class Tween final : public Animation {
public:
    Tween(AnimationKey, TweenTarget target, Seconds duration, TweenOptions options);

    // Any number of properties; each start value is read when the tween starts, after its delay.
    Tween& to(std::function<float()> get, std::function<void(float)> set, float end);
    // Ends `delta` away from the value read at the start ("up 280 from where it stands").
    Tween& by(std::function<float()> get, std::function<void(float)> set, float delta);

    [[nodiscard]] Seconds duration() const { return Seconds{_duration}; }

    std::function<void()> onStart{};    // once, when the start values have been read
    std::function<void()> onUpdate{};   // after every change of the values
    std::function<void()> onComplete{}; // once, after the end values are set; never with repeat -1

private:
    struct Property {
        std::function<float()> get;
        std::function<void(float)> set;
        float goal = 0.0f;
        bool relative = false;
        bool captured = false;
        float start = 0.0f;
        float end = 0.0f;
    };

    [[nodiscard]] double totalTime() const override;
    void render(double localTime, bool forward) override;
    void complete() override;

    [[nodiscard]] double progressAt(double localTime) const;
    static void capture(Property& property);

    double _duration = 0.0;
    Ease _ease = Ease::Linear;
    int _repeat = 0;
    bool _yoyo = false;
    bool _begun = false; // start values read and onStart called
    std::vector<Property> _properties;
};

} // namespace engine
