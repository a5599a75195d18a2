// LessonListView: the map of the five lessons, each a button at its city with a name plate and a
// progress plate ("3 / 8"). Lesson 1 is always open; a later lesson opens once the one before is
// studied, and until then it is grey and does not react. At the top right, the "복습" button with
// the number of mistakes due for review today leads to a review round; it is hidden when none is.
#pragma once

#include "engine/ui/Screen.h"

#include <array>
#include <string>

namespace engine {
class Button;
struct UiContext;
} // namespace engine

namespace app {

class LessonListView final : public engine::Screen {
public:
    static constexpr int LESSON_COUNT = 5;
    static constexpr const char* TITLE = "Lesson List";
    // The map's size and its band: 125 below the top to 40 above the bottom.
    static constexpr float MAP_HEIGHT = 954.0f;
    static constexpr float BAND_TOP = 125.0f;
    static constexpr float BAND_BOTTOM_GAP = 40.0f;
    // Lesson anchors in map units; a button's top-left corner lies 92 left of and 109 above its
    // anchor. The line from each anchor to the next is turned by these angles.
    static constexpr std::array<std::array<float, 2>, LESSON_COUNT> ANCHORS{
        {{152, 109}, {502, 280}, {148, 456}, {502, 605}, {260, 826}}};
    static constexpr std::array<float, LESSON_COUNT - 1> LINE_DEGREES{30, 150, 25, 140};
    static constexpr float BUTTON_OFFSET_X = 92.0f;
    static constexpr float BUTTON_OFFSET_Y = 109.0f;

    explicit LessonListView(engine::UiContext& ui);

    // Where the map stands and how large: centred in a taller band, scaled down to a lower one.
    struct MapPlacement {
        float x = 0.0f;
        float y = 0.0f;
        float scale = 1.0f;
    };
    [[nodiscard]] static MapPlacement placeMap(float stageWidth, float stageHeight, float mapWidth);
    // Lesson 1 always; lesson i once lesson i - 1 is studied.
    [[nodiscard]] static bool isLessonOpen(int lesson);

    // The review button; null when nothing is due.
    [[nodiscard]] engine::Button* reviewButton() const { return _review; }

    [[nodiscard]] std::string describe() const override { return "LessonListView"; }

private:
    void addLesson(engine::Node& map, int lesson);
    void addReviewButton();
    void openLesson(int lesson);
    void leave(const char* event);

    engine::UiContext& _ui;
    engine::Button* _review = nullptr;
    bool _leaving = false;
};

} // namespace app
