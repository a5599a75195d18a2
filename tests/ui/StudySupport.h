// What the study screen's flows share: a returning learner on the real package, the SQLite save
// record and a stand-in server, who reaches a chapter by taps from the main menu, and the swipes
// along the study screen's pages.
#pragma once

#include "tests/ui/AppFixture.h"

#include <string>
#include <vector>

namespace app {
class StudyView;
}

namespace app::testing {

struct StudyScreenFixture : AppFixture {
    // A woman in the national dress, with a background scene.
    static const std::vector<int>& AVATAR();

    // A returning learner with an offline account: signed in, with AVATAR(); the first start's
    // defaults are written already, so the progress or avatar a test stores before boot stands.
    void SetUp() override;

    // Lessons beyond the stored ones count as never practised.
    void setProgress(std::vector<std::vector<int>> progress);
    void bootToMenu(engine::DeviceProfile profile = engine::defaultDeviceProfile());
    void tapAndSettle(const std::string& name, const char* expected);
    void openChapterList(int lesson);
    // Taps the chapter's plate; the study screen then loads behind its goal cover.
    void tapChapter(int chapter);
    void waitForChapterFolder();
    // From the main menu, until the chapter's pages are built.
    void openChapter(int lesson, int chapter);
    [[nodiscard]] StudyView* study() const;
    // One swipe of the page row per page: positive goes on, negative goes back.
    void swipe(int pages);
    [[nodiscard]] std::string labelOf(const std::string& name);
};

} // namespace app::testing
