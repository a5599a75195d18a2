// The desktop shell: its flags, and its screenshot tour of the application on the built
// installation folder, where every step writes its picture under a stable name.
#include "src/ViewControl.h"
#include "src/app/ViewID.h"
#include "src/shell/AppShell.h"
#include "src/shell/ShellOptions.h"
#include "src/shell/tour/ShotCheck.h"
#include "src/shell/tour/Tour.h"
#include "tests/server/ServerProcess.h"
#include "tests/ui/AppFixture.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

namespace app::testing {
namespace {

// A finding without its figures (sizes, colours, ratios), which differ a little between the
// GL and the software renderer.
std::string withoutFigures(const std::string& finding) {
    // Removes six-digit upper-case colours and whole or decimal numbers, so "12.5 wide on #F4F0E6"
    // becomes " wide on ". Digits inside a name go too. The listed and the new findings must both
    // pass through here, or they could not be compared.
    static const std::regex figures("#[0-9A-F]{6}|[0-9]+(\\.[0-9]+)?");
    return std::regex_replace(finding, figures, "");
}

// The faults the checks find today that are not fixed yet, one per line as the tour prints them;
// a new finding fails the tour.
std::set<std::string> knownFindings() {
    // Empty lines and lines that start with "#" are left out. Entries that differ only in their
    // figures become one. If the file cannot be opened the set is empty, and each finding then
    // counts as new.
    std::set<std::string> known;
    std::ifstream in(OV_TOUR_KNOWN_FINDINGS);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            known.insert(withoutFigures(line));
    return known;
}

// Runs the whole tour once and checks its record four ways: the screens reached, the findings, the
// size of each picture, and the names in order. It is a plain test without AppFixture, so it looks
// up the built folder and starts the server itself. Without a built folder it is skipped before
// either temp folder is made.
TEST(AppTour, WritesEveryShotUnderItsStableName) {
    const char* package = std::getenv("OV_PACKAGE_DIR");
    if (!package || !std::filesystem::exists(std::filesystem::path(package) / "atlas"))
        GTEST_SKIP() << "no built installation folder";
    // Has to live until the end of the test, because the sizes of the written pictures are read
    // from it below.
    TempFolder shots;
    // The boards' parts write their sample posts into a stand-in server of their own.
    TempFolder serverData;
    std::string why;
    // serverData is declared before the server, so the server object is destroyed first and the
    // folder is removed after it.
    auto server = server::testing::ServerProcess::start({"--data", serverData.path.string()}, &why);
    ASSERT_NE(server, nullptr) << why;
    TourOptions options;
    // The port is known only once the server has started.
    options.serverUrl = "http://127.0.0.1:" + std::to_string(server->port());
    auto record = runTour(shots.path, engine::defaultDeviceProfile(), package, options);
    // A tour that ends in an error has no record to read, so the test stops here. The checks that
    // follow use EXPECT and report all their differences in one run.
    ASSERT_TRUE(record) << record.error().message;

    // Every screen of the navigation table is reached (by taps: the tour has no other way).
    std::set<std::string> seen(record->screens.begin(), record->screens.end());
    // The menu's table names it, but no screen is built for it and nothing raises its event.
    seen.insert(ViewID::INTRODUCTION_VIEW);
    // Both sides of the table are required: the screen a row describes and the screens its events
    // lead to. A screen that appears only as the target of an event must therefore be in the tour
    // too.
    for (const auto& row : ViewControl::TABLE()) {
        EXPECT_TRUE(seen.contains(row.screen)) << row.screen << " is not in the tour";
        // An event whose route has an empty screen leads to no screen, so nothing is required for
        // it.
        for (const auto& [event, route] : row.events)
            if (!route.screen.empty()) {
                EXPECT_TRUE(seen.contains(route.screen))
                    << route.screen << " (" << event << ") is not in the tour";
            }
    }
    // The comparison goes one way. A finding that is not listed fails the test, while a listed one
    // that no longer turns up does not.
    const auto known = knownFindings();
    for (const auto& finding : record->findings)
        EXPECT_TRUE(known.contains(withoutFigures(finding))) << "new: " << finding;

    // Collects bare file names in the order the tour wrote them; the temp folder's random path
    // would never match a fixed list.
    std::vector<std::string> names;
    for (const auto& path : record->written) {
        // The floor catches a file that is empty or was cut off soon after its start. It is
        // exclusive: a file of exactly 10,000 bytes fails.
        EXPECT_GT(std::filesystem::file_size(path), 10'000u) << path;
        names.push_back(std::filesystem::path(path).filename().string());
    }
    // Whole vectors are compared, so the order of the steps counts as much as their names. A step
    // that is added, dropped, renamed, moved or written twice fails here until the list follows.
    // The tablet pictures stand at the point where the tour takes them, not in a group of their
    // own.
    EXPECT_EQ(names, (std::vector<std::string>{"introView-logo.png",
                                               "introView-title.png",
                                               "introView-language.png",
                                               "introView-method.png",
                                               "introView-portal.png",
                                               "introView-offline.png",
                                               "customizeAvtView-gender.png",
                                               "customizeAvtView-hair.png",
                                               "customizeAvtView-face.png",
                                               "customizeAvtView-cloth.png",
                                               "customizeAvtView-confirm.png",
                                               "introView-profile.png",
                                               "introView-levelTestOffer.png",
                                               "customizeAvtView-hair-tablet.png",
                                               "introView-profile-tablet.png",
                                               "mainView.png",
                                               "mainView-exit.png",
                                               "mainView-background.png",
                                               "mainView-background-rise.png",
                                               "mainView-dialog.png",
                                               "mainView-dialog-confirm.png",
                                               "mainView-toast.png",
                                               "mainView-loading.png",
                                               "mainView-spinner.png",
                                               "mainView-tablet.png",
                                               "settingView.png",
                                               "settingView-profile.png",
                                               "lessonListView.png",
                                               "lessonListView-progress.png",
                                               "chapterListView.png",
                                               "chapterListView-reward.png",
                                               "studyView-loading.png",
                                               "studyView-grammar.png",
                                               "studyView-compare.png",
                                               "lessonListView-tablet.png",
                                               "studyView-grammar-tablet.png",
                                               "practiceView-choice.png",
                                               "practiceView-blocks.png",
                                               "practiceView-fillin.png",
                                               "practiceView-result.png",
                                               "practiceView-review.png",
                                               "practiceView-blocks-tablet.png",
                                               "levelTest.png",
                                               "levelTest-result.png",
                                               "studyView-conversation.png",
                                               "studyView-conversation-unfolded.png",
                                               "studyView-conversation-info.png",
                                               "studyView-conversation-male.png",
                                               "studyView-conversation-tablet.png",
                                               "communicationView.png",
                                               "boardView-question.png",
                                               "boardView-filter.png",
                                               "boardView-write.png",
                                               "boardView-detail.png",
                                               "boardView-question-tablet.png",
                                               "studyView-question.png",
                                               "messageView.png",
                                               "profileView.png",
                                               "profileView-status.png",
                                               "statusView-today.png",
                                               "statusView-week.png",
                                               "statusView-total.png",
                                               "profileView-tablet.png",
                                               "statusView-week-tablet.png",
                                               "customizeDecoView-head.png",
                                               "customizeDecoView-locked.png",
                                               "customizeDecoView-buy.png",
                                               "customizeDecoView-bg.png",
                                               "customizeDecoView-head-tablet.png",
                                               "openItemBoxView.png",
                                               "openItemBoxView-opened.png",
                                               "openItemBoxView-duplicate.png",
                                               "gameStageView.png",
                                               "gameStageView-dialog.png",
                                               "gameStageView-locked.png",
                                               "gameView-countdown.png",
                                               "gameView-question.png",
                                               "gameView-lost.png",
                                               "gameView-grammar.png",
                                               "gameView-won.png",
                                               "gameView-question-tablet.png",
                                               "lessonListView-review.png",
                                               "reviewView.png",
                                               "reviewView-answer.png",
                                               "lessonListView-review-tablet.png",
                                               "reviewView-tablet.png",
                                               "reviewView-answer-tablet.png"}));
}

// Each row gives the texts on a screen, the language in use, the screen's id and how many findings
// must result. Several rows differ in one respect only: the same "설정" passes on the settings
// screen and counts on the profile screen, so an exemption belongs to a text and a screen
// together.
TEST(TourTexts, FindsKeysAndOtherLanguagesButNotTheScreensFixedTexts) {
    struct Case {
        std::vector<std::string> shown;
        std::string language;
        std::string screen;
        // The exact number of findings, not just whether there are some.
        std::size_t findings;
    };
    // Korean letters on an English screen are not enough for a finding. "프로필" counts there because
    // it is an interface text, while the lesson sentence in the last row passes. A key such as
    // "BTN_CONFIRM" counts in the Korean interface too, where Korean texts pass.
    const Case cases[] = {
        {{"설정", "프로필"}, "ko", ViewID::SETTING_VIEW, 0},
        {{"Profile"}, "en", ViewID::SETTING_VIEW, 0},
        {{"프로필"}, "en", ViewID::PROFILE_VIEW, 1},          // a Korean table text on an English screen
        {{"설정"}, "en", ViewID::SETTING_VIEW, 0},            // the settings title is fixed in Korean
        {{"설정"}, "en", ViewID::PROFILE_VIEW, 1},            // ... on that screen only
        {{"Lesson List"}, "zh", ViewID::LESSON_LIST_VIEW, 0}, // fixed in English
        {{"BTN_CONFIRM"}, "ko", ViewID::MAIN_VIEW, 1},        // a key instead of its text
        {{"한옥에서 자는 건 처음이에요."}, "en", ViewID::STUDY_VIEW, 0}, // content, not interface
    };
    // A failing row does not stop the others. The message names a row by its first text, so each
    // row needs at least one.
    for (const Case& c : cases)
        EXPECT_EQ(checkInterfaceTexts(c.shown, c.language, c.screen).size(), c.findings)
            << c.shown.front() << " in " << c.language << " on " << c.screen;
}

} // namespace
} // namespace app::testing

namespace app::testing {
namespace {

// Gives the parser argument lists without a program name and compares four fields of the result.
// The second argument stands for the value of OV_SERVER_URL, and nullptr for the variable being
// unset.
TEST(ShellFlags, TheApplicationIsTheDefaultAndTheOthersStayReachable) {
    struct Case {
        std::vector<const char*> args;
        bool demo;
        bool gallery;
        bool headless;
        // Holds no value when "--save" is absent, which is different from an empty folder name.
        std::optional<std::string> saveDir;
    };
    // "--shots" and "--exit-at" turn headless on by themselves: the last two rows expect it
    // without "--headless". "--demo" and "--gallery" do not, so the second row stays with a
    // window. The empty list gives the application itself, with each of the flags off.
    const Case cases[] = {
        {{}, false, false, false, std::nullopt},
        {{"--demo"}, true, false, false, std::nullopt},
        {{"--gallery", "--headless"}, false, true, true, std::nullopt},
        {{"--save", "/tmp/record", "--shots", "out"}, false, false, true, "/tmp/record"},
        {{"--exit-at", "title"}, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = parseShellOptions(c.args, nullptr);
        // The result is dereferenced below, so a list that does not parse ends the test here.
        ASSERT_TRUE(parsed) << parsed.error().message;
        EXPECT_EQ(parsed->demo, c.demo);
        EXPECT_EQ(parsed->gallery, c.gallery);
        EXPECT_EQ(parsed->headless, c.headless);
        // Compares two optionals: an absent folder equals only an absent folder, and two present
        // ones are compared by their text.
        EXPECT_EQ(parsed->saveDir, c.saveDir);
    }
    // A flag that ends the list without its value makes the whole parse fail; it is not dropped
    // silently.
    EXPECT_FALSE(parseShellOptions(std::vector<const char*>{"--save"}, nullptr)) << "--save needs a folder";
    // "title" is accepted in the table above and "menu" is not, so the value is checked while
    // parsing and a wrong one does not wait until the run.
    EXPECT_FALSE(parseShellOptions(std::vector<const char*>{"--exit-at", "menu"}, nullptr))
        << "only the points a benchmark can wait for";
    // Both sources are given and differ, so the result shows which of them was taken. With equal
    // addresses the check would pass either way.
    auto server = parseShellOptions(std::vector<const char*>{"--server", "http://127.0.0.1:9"}, "http://env");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->serverUrl, "http://127.0.0.1:9") << "the flag wins over OV_SERVER_URL";
}

} // namespace
} // namespace app::testing
