// CacheData: the in-memory state of the run shared by the screens. Not persisted: what must
// survive a screen being disposed under another lives here.
#pragma once

#include "src/content/StudyContent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

namespace app {

class CacheData {
public:
    static bool isLogged;
    static bool registeredUser;
    static int currentLesson;    // 0-4
    static int currentChapter;   // from 0 within the lesson
    static int currentGameStage; // 0-9
    static int currentSignInState;
    static int currentPageNum; // grammar page the game's grammar view shows; -1 for none
    static std::optional<GrammarEntry> grammarDataForGame;
    static bool isGameRetry;
    static bool customizingAvatar;
    static bool completedCustomizeAvt;
    static bool popFromSubView;
    static std::optional<std::string> curLoadedGrmAtlasName;
    static std::shared_ptr<const engine::Texture> profileTexture;
    static std::optional<std::vector<std::uint8_t>> profileImageByteArray;
    static std::optional<std::string> userId;
    static std::optional<std::string> username;
    static int userNationIndex; // -1 for none
    static std::string recentContentText;

    static void resetForTests();
};

} // namespace app
