// GameStageView: the subway map of the game's ten stages, four in Seoul and six in Busan, each a
// button with the medal earned so far, joined by line segments in the line colours. A stage opens
// once its lesson is practised; tapping one opens the start dialog, and starting loads the game's
// pictures behind the loading indicator before the quiz opens.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/ui/Screen.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ScrollContainer;
struct UiContext;
} // namespace engine

namespace app {

class GameStageButton;
class TitleBar;

class GameStageView final : public engine::Screen {
public:
    static constexpr int STAGE_COUNT = 10;
    static constexpr int SEOUL_STAGES = 4; // stages 1-4; Busan has 5-10
    static constexpr const char* TITLE = "게임 스테이지";
    static constexpr const char* GAMES_FOLDER = "games";
    static constexpr const char* ATLAS_NAME = "atlas_game";
    static constexpr std::uint32_t LOCKED_COLOR = 0xD0D0D0;
    static constexpr float LOADING_Y = 0.48f; // of the stage height
    static constexpr float ROW_HEIGHT = 290.0f;
    static constexpr float LEFT_COLUMN = 170.0f; // centres of the two columns
    static constexpr float RIGHT_COLUMN = 470.0f;

    struct Stage {
        const char* station; // the label under the button
        int colourGroup;
    };
    static const std::array<Stage, STAGE_COUNT>& STAGES();
    static const std::array<std::uint32_t, 6>& LINE_COLORS(); // by colour group, 0xRRGGBB

    // A stage is locked while some chapter of its lesson has no completed practice.
    [[nodiscard]] static bool isLocked(int stage);
    [[nodiscard]] static int winsOf(int stage);
    // "star_gold" from three wins on, "star_silver" at two, "star_bronze" at one, "" before.
    [[nodiscard]] static std::string medalPicture(int wins);
    // The stage's line colour, grey while it is locked.
    [[nodiscard]] static std::uint32_t colorOf(int stage);

    explicit GameStageView(engine::UiContext& ui);
    ~GameStageView() override;

    [[nodiscard]] engine::ScrollContainer& map() const { return *_map; }
    [[nodiscard]] GameStageButton* stageButton(int stage) const;
    // The game's pictures are loading.
    [[nodiscard]] bool isStarting() const { return _starting; }

    [[nodiscard]] std::string describe() const override { return "GameStageView"; }

private:
    // Lays one city's heading and stages from `y` down; returns the position below them.
    float addCity(const std::string& heading, int firstStage, int lastStage, float y);
    void addSegment(int stage, engine::Vec2 from, engine::Vec2 to, bool withDot);
    void addStation(int stage, engine::Vec2 centre);
    void openStartDialog(int stage);
    void startGame();
    void loadingStepDone();
    void leave();

    engine::UiContext& _ui;
    TitleBar* _titleBar = nullptr;
    engine::ScrollContainer* _map = nullptr;
    engine::Node* _lines = nullptr; // under every button
    std::vector<GameStageButton*> _buttons;
    engine::AnimationHandle _loadingTimer;
    int _loadingStepsLeft = 0;
    bool _starting = false;
    bool _leaving = false;
};

} // namespace app
