// ViewControl: the one navigation stack of the application. Screens raise named events; the
// table here says which screen each event pushes, replaces or pops.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/ScreenNavigator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class ViewControl final : public engine::Node {
public:
    static constexpr const char* SHOW_COMM_VIEW = "showCommView";
    static constexpr const char* SHOW_BOARD_VIEW = "showBoardView";
    static constexpr const char* SHOW_INTRODUCTION_VIEW = "showIntroductionView";
    static constexpr const char* SHOW_CUSTOMIZE_VIEW = "showCustomizeView";
    static constexpr const char* SHOW_CUSTOMIZE_DECO_VIEW = "showCustomizeDecoView";
    static constexpr const char* SHOW_PROFILE_VIEW = "showProfileView";
    static constexpr const char* SHOW_MESSAGE_VIEW = "showMessageView";
    static constexpr const char* SHOW_STATUS_VIEW = "showStatusView";
    static constexpr const char* SHOW_LESSON_LIST_VIEW = "showLessonListView";
    static constexpr const char* SHOW_CHAPTER_LIST_VIEW = "showChapterListView";
    static constexpr const char* SHOW_STUDY_VIEW = "showStudyView";
    static constexpr const char* SHOW_CONVERSATION_VIEW = "showConversationView";
    static constexpr const char* SHOW_GRAMMAR_VIEW = "showGrammarView";
    static constexpr const char* SHOW_PRACTICE_VIEW = "showPracticeView";
    static constexpr const char* SHOW_OPEN_ITEMBOX_VIEW = "showOpenItemBoxView";
    static constexpr const char* SHOW_GAME_STAGE_VIEW = "showGameStageView";
    static constexpr const char* SHOW_GAME_VIEW = "showGameView";
    static constexpr const char* SHOW_SETTING_VIEW = "showSettingView";
    static constexpr const char* COMPLETE = "complete";

    // One row of the navigation table: the events a screen may raise and where they lead.
    struct Row {
        std::string screen;
        std::vector<std::pair<std::string, engine::Route>> events;
    };
    [[nodiscard]] static const std::vector<Row>& TABLE();

    // Makes a screen of a registered id; screens that later work builds come in here.
    using ScreenFactory = std::function<std::unique_ptr<engine::Screen>(const std::string& id)>;

    ViewControl(engine::UiContext& ui, float width, float height, ScreenFactory factory = nullptr);

    // Replaces the factory; a factory that returns null for an id leaves that screen to the table.
    void setScreenFactory(ScreenFactory factory) { _factory = std::move(factory); }
    // The stand-in of a screen that is not built yet: a button per push of its row, and back.
    [[nodiscard]] static std::unique_ptr<engine::Screen> makePlaceholder(engine::UiContext& ui,
                                                                         const std::string& id);

    // Shows the root screen, the intro screen.
    void start();
    // When the intro screen is active, asks it to show its title; otherwise nothing.
    void showTitle();

    [[nodiscard]] engine::ScreenNavigator& navigator() { return *_navigator; }
    [[nodiscard]] const std::string& activeScreenId() const { return _navigator->activeScreenId(); }

    [[nodiscard]] std::string describe() const override { return "ViewControl"; }

private:
    std::unique_ptr<engine::Screen> makeScreen(const std::string& id);

    engine::UiContext& _ui;
    engine::ScreenNavigator* _navigator = nullptr;
    ScreenFactory _factory;
};

} // namespace app
