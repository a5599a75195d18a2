/*
 * Gives the shared state of the run its start values. The members are plain statics without
 * locking or change notices, so a reader sees just the value last assigned. Absence is an empty
 * optional or pointer, or -1 for the page and nation numbers.
 */
#include "src/app/CacheData.h"

namespace app {

bool CacheData::isLogged = false;
bool CacheData::registeredUser = false;
int CacheData::currentLesson = 0;
int CacheData::currentChapter = 0;
int CacheData::currentGameStage = 0;
int CacheData::currentSignInState = 0;
int CacheData::currentPageNum = -1;
std::optional<GrammarEntry> CacheData::grammarDataForGame;
bool CacheData::isGameRetry = false;
bool CacheData::customizingAvatar = false;
bool CacheData::completedCustomizeAvt = false;
bool CacheData::popFromSubView = false;
std::optional<std::string> CacheData::curLoadedGrmAtlasName;
std::shared_ptr<const engine::Texture> CacheData::profileTexture;
std::optional<std::vector<std::uint8_t>> CacheData::profileImageByteArray;
std::optional<std::string> CacheData::userId;
std::optional<std::string> CacheData::username;
int CacheData::userNationIndex = -1;
std::string CacheData::recentContentText;

// Must set each member to its start value above, or one test's state would reach the next. The
// texture itself is freed only if no other holder shares it.
void CacheData::resetForTests() {
    isLogged = false;
    registeredUser = false;
    currentLesson = 0;
    currentChapter = 0;
    currentGameStage = 0;
    currentSignInState = 0;
    currentPageNum = -1;
    grammarDataForGame.reset();
    isGameRetry = false;
    customizingAvatar = false;
    completedCustomizeAvt = false;
    popFromSubView = false;
    curLoadedGrmAtlasName.reset();
    profileTexture.reset();
    profileImageByteArray.reset();
    userId.reset();
    username.reset();
    userNationIndex = -1;
    recentContentText.clear();
}

} // namespace app
