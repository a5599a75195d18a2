// ViewID: the names of the application's screens on the navigation stack; ViewEvent: the events
// screens raise to move along it (ViewControl's table says where each leads).
#pragma once

namespace app {

// Gives screens and navigation events one fixed spelling each, so that a mistyped constant fails
// to compile where a mistyped literal would not. Both structs hold nothing but static constexpr
// strings; no object of them is needed, and the header can be included in many files because such
// members are implicitly inline. The constants are plain const char pointers, so == between two of
// them compares addresses; comparing the text needs a std::string or std::string_view on one side.
struct ViewID {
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
    static constexpr const char* PRACTICE_VIEW = "practiceView";
    static constexpr const char* OPEN_ITEM_BOX_VIEW = "openItemBoxView";
    static constexpr const char* GAME_STAGE_VIEW = "gameStageView";
    static constexpr const char* GAME_VIEW = "gameView";
    static constexpr const char* SETTING_VIEW = "settingView";
    static constexpr const char* REVIEW_VIEW = "reviewView";
};

// An event name cannot be turned into a screen name by dropping "show": "showCommView" stands
// beside "communicationView", and "showCustomizeView" beside "customizeAvtView". The intro and the
// main menu have no show event of their own here.
struct ViewEvent {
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
    // The constant writes ITEMBOX as one word, unlike ViewID::OPEN_ITEM_BOX_VIEW, but the string
    // keeps the same "ItemBox" spelling.
    static constexpr const char* SHOW_OPEN_ITEMBOX_VIEW = "showOpenItemBoxView";
    static constexpr const char* SHOW_GAME_STAGE_VIEW = "showGameStageView";
    static constexpr const char* SHOW_GAME_VIEW = "showGameView";
    static constexpr const char* SHOW_SETTING_VIEW = "showSettingView";
    static constexpr const char* SHOW_REVIEW_VIEW = "showReviewView";
    // Goes back (and, from the intro, on to the main menu).
    static constexpr const char* COMPLETE = "complete";
};

} // namespace app
