// ViewID: the names of the application's screens on the navigation stack.
#pragma once

namespace app {

// These strings are the keys that join the navigation table, the map of built screens and the
// checks on the active screen, so each value must be unique. They are plain character pointers:
// comparing one with a std::string compares the text, but comparing two of them with == compares
// addresses.
struct ViewID {
    // The bottom of the stack: ViewControl::start() shows it as the root screen.
    static constexpr const char* INTRO_VIEW = "introView";
    static constexpr const char* CUSTOMIZE_AVT_VIEW = "customizeAvtView";
    static constexpr const char* CUSTOMIZE_DECO_VIEW = "customizeDecoView";
    static constexpr const char* MAIN_VIEW = "mainView";
    static constexpr const char* PROFILE_VIEW = "profileView";
    static constexpr const char* MESSAGE_VIEW = "messageView";
    static constexpr const char* STATUS_VIEW = "statusView";
    static constexpr const char* COMMUNICATION_VIEW = "communicationView";
    static constexpr const char* BOARD_VIEW = "boardView";
    // Reserved: no screen is registered under these three.
    static constexpr const char* INTRODUCTION_VIEW = "introductionView";
    static constexpr const char* CONVERSATION_VIEW = "conversationView";
    static constexpr const char* GRAMMAR_VIEW = "grammarView";
    static constexpr const char* LESSON_LIST_VIEW = "lessonListView";
    static constexpr const char* CHAPTER_LIST_VIEW = "chapterListView";
    static constexpr const char* STUDY_VIEW = "studyView";
    // The one screen whose push and pop transitions differ from the navigator's defaults.
    static constexpr const char* PRACTICE_VIEW = "practiceView";
    static constexpr const char* OPEN_ITEM_BOX_VIEW = "openItemBoxView";
    static constexpr const char* GAME_STAGE_VIEW = "gameStageView";
    static constexpr const char* GAME_VIEW = "gameView";
    static constexpr const char* SETTING_VIEW = "settingView";
};

} // namespace app
