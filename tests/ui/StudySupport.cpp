/*
 * Drives the real app from boot to an open chapter for the study screen tests. SetUp stores a
 * returning learner, a test may then save its progress, and the helpers build on each other:
 * openChapter goes through openChapterList and tapChapter, and both end in tapAndSettle, which
 * checks the screen reached. A failed ASSERT ends just the helper it is in, so the calling test
 * carries on.
 */
#include "tests/ui/StudySupport.h"

#include "engine/assets/AssetStore.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/net/NetManager.h"
#include "src/view/StudyView.h"

#include <algorithm>
#include <cstdlib>

namespace app::testing {

const std::vector<int>& StudyScreenFixture::AVATAR() {
    static const std::vector<int> code{1, 2, 0, 3, 1, 4, 0, 2, -1, -1, -1, -1, 3};
    return code;
}

void StudyScreenFixture::SetUp() {
    AppFixture::SetUp();
    useRealServices();
    // A skip or fatal failure in the calls above returns from those calls alone, so it is checked
    // here before anything is saved.
    if (IsSkipped() || HasFatalFailure())
        return;
    storeReturningLearner(AVATAR());
}

void StudyScreenFixture::setProgress(std::vector<std::vector<int>> progress) {
    // Tests may give just the part they need. {{80}} becomes 80 and seven -1 for lesson 1, and -1
    // throughout the other four.
    progress.resize(5);
    for (std::size_t lesson = 0; lesson < progress.size(); ++lesson)
        progress[lesson].resize(SubTitles::data()[lesson].size(), -1);
    ASSERT_TRUE(LocalSaveData::setProgressStudy(progress));
}

void StudyScreenFixture::bootToMenu(engine::DeviceProfile profile) {
    bootToMainMenu(profile);
}

void StudyScreenFixture::tapAndSettle(const std::string& name, const char* expected) {
    ASSERT_TRUE(ui().tap(name)) << name;
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), expected);
}

void StudyScreenFixture::openChapterList(int lesson) {
    tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
    tapAndSettle("lesson" + std::to_string(lesson + 1), ViewID::CHAPTER_LIST_VIEW);
}

void StudyScreenFixture::tapChapter(int chapter) {
    auto* list = dynamic_cast<engine::ScrollContainer*>(ui().find("chapterList"));
    ASSERT_NE(list, nullptr);
    auto* row = ui().find("chapter" + std::to_string(chapter + 1));
    ASSERT_NE(row, nullptr);
    // Brings the row to 10 below the list's top edge so that it can be tapped; the first rows stop
    // at 0.
    list->setScrollPosition({0, std::max(0.0f, row->y() - 10)});
    ui().advance(0.05);
    tapAndSettle(row->name(), ViewID::STUDY_VIEW);
}

void StudyScreenFixture::waitForChapterFolder() {
    auto loaded = ui().pumpUntil([] { return !Services::assets()->isLoading(); });
    ASSERT_TRUE(loaded) << loaded.error().message;
}

void StudyScreenFixture::openChapter(int lesson, int chapter) {
    openChapterList(lesson);
    tapChapter(chapter);
    waitForChapterFolder();
    // Outlasts the minimum loading time, after which the pages exist.
    ui().advance(1.3);
    ASSERT_TRUE(study() && study()->hasPages());
}

StudyView* StudyScreenFixture::study() const {
    return dynamic_cast<StudyView*>(Root::viewControl()->navigator().activeScreen());
}

void StudyScreenFixture::swipe(int pages) {
    // Across the scene, clear of the conversation's list, which scrolls up and down itself.
    const float y = static_cast<float>(AppSettings::height) * 0.5f;
    for (int i = 0; i < std::abs(pages); ++i) {
        if (pages > 0)
            ui().drag({560, y}, {80, y}, engine::Seconds{0.25});
        else
            ui().drag({80, y}, {560, y}, engine::Seconds{0.25});
        ui().advance(0.5);
    }
}

std::string StudyScreenFixture::labelOf(const std::string& name) {
    auto* label = dynamic_cast<engine::Label*>(ui().find(name));
    // A missing label yields a text naming it, so the comparison fails readably instead of
    // crashing.
    return label ? label->plainText() : "<no " + name + ">";
}

} // namespace app::testing
