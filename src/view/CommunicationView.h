// CommunicationView: the community hub, between the main menu and the boards: the question board
// and the free board, and a small scene of four sample learners standing on the landscape.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Screen.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine {
class Button;
struct UiContext;
} // namespace engine

namespace app {

class NationFlag;

class CommunicationView final : public engine::Screen {
public:
    static constexpr const char* QUESTION_BOARD_TEXT = "질문 게시판";
    static constexpr const char* FREE_BOARD_TEXT = "자유 게시판";
    static constexpr float CLOUD_FROM_BOTTOM = 330.0f;
    static constexpr float FLY_DISTANCE = 300.0f;
    static constexpr double FIGURES_DELAY_SECONDS = 0.3;
    static constexpr double FIGURE_SECONDS = 0.5;
    static constexpr double FIGURE_STAGGER_SECONDS = 0.1;
    static constexpr float FIGURE_START_SCALE = 0.8f;
    static constexpr float FIGURE_DROP = 100.0f;
    static constexpr float FLAG_WIDTH = 29.0f;
    static constexpr float FLAG_HEIGHT = 20.0f;

    struct SampleLearner {
        const char* name;
        int nation;
        float x;                 // the figure's centre
        float heightAboveBottom; // its feet
    };
    static const std::array<SampleLearner, 4>& SAMPLE_LEARNERS();

    explicit CommunicationView(engine::UiContext& ui);
    ~CommunicationView() override;

    // The four figures exist (after their delay).
    [[nodiscard]] bool hasFigures() const { return _figuresBuilt; }
    [[nodiscard]] std::string describe() const override { return "CommunicationView"; }

private:
    void showProfileBar();
    void showScenery();
    void addTopButtons();
    void addBoardButtons();
    void flyIn(engine::Button& button, double seconds);
    void flyOut(engine::Button& button, double seconds);
    void addFigures();
    void openBoard(const char* mode);
    void openProfile();
    void goBack();

    engine::UiContext& _ui;
    engine::Button* _questionButton = nullptr;
    engine::Button* _freeButton = nullptr;
    std::array<NationFlag*, 4> _flags{};
    bool _figuresBuilt = false;
    bool _leaving = false;
    std::uint64_t _profileBarListener = 0;
    engine::WeakLifetime _profileBarAlive;
};

} // namespace app
