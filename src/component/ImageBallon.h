// ImageBallon: the thought balloon - two small bubbles on the side of the figure that thinks and a
// big bubble holding a picture. The conversation page shows a line's pictures in it; the quiz
// game shows its bonus gold.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"

#include <string>
#include <vector>

namespace engine {
class Image;
struct UiContext;
} // namespace engine

namespace app {

class ImageBallon final : public engine::Node {
public:
    // Which figure thinks: the small bubbles lead to it.
    enum class Direction { Left, Right };

    static constexpr double SMALL_FADE_SECONDS = 0.2; // each small bubble, one after the other
    static constexpr double BIG_FADE_SECONDS = 0.3;
    static constexpr double PICTURE_FADE_SECONDS = 0.1; // during the big bubble's last 0.1 s
    static constexpr double CHANGE_DELAY_SECONDS = 1.0; // the second picture replaces the first
    static constexpr double CHANGE_FADE_SECONDS = 0.8;  // out, and in again
    static constexpr float GOLD_SCALE = 1.5f;
    static constexpr const char* GOLD_PICTURE = "bunusGold";
    // The big bubble's size; the picture is centred in it.
    static constexpr float BIG_WIDTH = 280.0f;
    static constexpr float BIG_HEIGHT = 200.0f;

    explicit ImageBallon(engine::UiContext& ui);

    // Stops a picture change still running and shows the first picture; with two or more, the
    // second replaces it after a second, fading out and in. Further names are not shown. A name
    // the store lacks leaves the balloon empty.
    void setImages(const std::vector<std::string>& names);
    // Plays the appearance from that side, both sides' parts starting transparent again.
    void show(Direction direction);
    // Stops the picture change and makes every part transparent at once.
    void hide();
    // The game's bonus: the gold, at 1.5 times its size, as the content.
    void setGoldImage();

    // The picture shown now (empty for none), and whether any part can be seen.
    [[nodiscard]] const std::string& pictureName() const { return _pictureName; }
    [[nodiscard]] engine::Image& picture() const { return *_picture; }
    [[nodiscard]] bool isShowing() const;

    [[nodiscard]] std::string describe() const override { return "ImageBallon"; }

private:
    engine::Image* addPart(const char* picture, float x, float y);
    void showPicture(const std::string& name, float scale);
    void resetParts();

    engine::UiContext& _ui;
    engine::Image* _smallLeft[2] = {nullptr, nullptr};  // nearest the learner first
    engine::Image* _smallRight[2] = {nullptr, nullptr}; // nearest the partner first
    engine::Image* _big = nullptr;
    engine::Node* _content = nullptr;  // fades in with the balloon
    engine::Image* _picture = nullptr; // fades out and in for a change
    std::string _pictureName;
    engine::AnimationHandle _appearance;
    engine::AnimationHandle _change;
};

} // namespace app
