// MainView: the hub the learner returns to. The avatar stands in the middle under four large
// buttons, the settings button sits top right and the profile bar top left; opening the menu, and
// every return to the foreground, counts attendance and grants the day's reward.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Screen.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Node;
struct UiContext;
} // namespace engine

namespace app {

class MainView final : public engine::Screen {
public:
    // Rows of the large buttons, as parts of the stage height (their centres).
    static constexpr float FIRST_ROW = 0.27f;
    static constexpr float SECOND_ROW = 0.48f;
    static constexpr float COLUMN_GAP = 12.0f;
    static constexpr float PRESSED_SCALE = 0.98f;
    static constexpr float TABLET_BUTTON_SCALE = 0.85f;
    static constexpr float TABLET_AVATAR_SCALE = 0.8f;
    static constexpr float SETTING_MARGIN = 16.0f;
    // The avatar stands this far above the bottom, and enters from (and leaves to) this far lower
    // at half its scale.
    static constexpr float AVATAR_BOTTOM_GAP = 140.0f;
    static constexpr float AVATAR_DROP = 300.0f;
    static constexpr double AVATAR_MOVE_SECONDS = 0.3;
    // The cloud band's top lies this far above the bottom; the landscape sits this far lower.
    static constexpr float CLOUD_FROM_BOTTOM = 330.0f;
    static constexpr float LANDSCAPE_OFFSET = 280.0f;

    // The community button's text is the same in every language.
    static constexpr const char* COMMUNITY_TEXT = "소통하기";

    explicit MainView(engine::UiContext& ui);

    // The scale of the large buttons: 1, or TABLET_BUTTON_SCALE on tablets. Their pictures are at
    // most 210 high, so the rows, 0.21 of the stage height apart, never touch (179 on a tablet).
    [[nodiscard]] static float largeButtonScale();
    ~MainView() override;

    // The avatar's entrance has ended and the first reward check has run.
    [[nodiscard]] bool hasEntered() const { return _entered; }

    [[nodiscard]] std::string describe() const override { return "MainView"; }

private:
    void addSettingButton();
    void showProfileBar();
    void addLargeButtons();
    void showScenery();
    engine::Button& addLargeButton(const std::string& name, const std::string& skin, const std::string& text);
    // `row`: the centre as a part of the stage height.
    static void placeLargeButton(engine::Button& button, float centreX, float row, float scale);
    void placeAvatar();
    void enterAvatar();
    void entranceEnded();
    // The avatar slides down and shrinks; the menu is being left.
    void leaveAvatar();
    void leaveTo(const std::string& event, bool avatarLeaves, bool hideScenery);
    void askToQuit();

    engine::UiContext& _ui;
    float _avatarScale = 1.0f;
    float _avatarY = 0.0f;
    bool _entered = false;
    bool _leaving = false;
    std::uint64_t _profileBarListener = 0;
    engine::WeakLifetime _profileBarAlive;
};

} // namespace app
