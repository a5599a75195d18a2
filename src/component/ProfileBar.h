// ProfileBar: the learner's picture and name in a small bar that floats above every screen at the
// top left. Built once per run; screens slide it in and out and listen for its tap.
#pragma once

#include "engine/display/Node.h"

#include <string>

namespace engine {
class Button;
class Image;
class Label;
struct UiContext;
} // namespace engine

namespace app {

class ProfileBar final : public engine::Node {
public:
    // Dispatched (without bubbling past the bar's listeners' interest) when the picture is tapped.
    static constexpr const char* TAB = "tabProfileBar";
    static constexpr float SHOWN_X = 12.0f;
    static constexpr float HIDDEN_X = -300.0f;
    static constexpr double SLIDE_SECONDS = 0.3;
    static constexpr float PICTURE_SIZE = 82.0f;
    static constexpr const char* BUTTON_SKIN = "profile_button";

    explicit ProfileBar(engine::UiContext& ui);

    // Builds the button, the picture and the name from the run's state on the first call; later
    // calls do nothing.
    void init();
    [[nodiscard]] bool isBuilt() const { return _button != nullptr; }
    // Makes the bar visible and slides it in to SHOWN_X.
    void show();
    // Slides the bar out to HIDDEN_X.
    void hide();
    // Takes a new name, and the run's profile picture if it has changed.
    void refresh(const std::string& name);

    [[nodiscard]] engine::Button* button() const { return _button; }
    [[nodiscard]] std::string describe() const override { return "ProfileBar"; }

private:
    void slideTo(float x);
    void takePicture();

    engine::UiContext& _ui;
    engine::Button* _button = nullptr;
    engine::Image* _picture = nullptr;
    engine::Label* _name = nullptr;
};

} // namespace app
