// The generated package holds every picture name the app asks for, in a folder that is loaded
// when it is asked for, on atlas pages the asset store accepts.
#include "art/embedded/EmbeddedPictures.h"
#include "src/utils/NationCode.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// A page as its descriptor declares it. Width and height are the JSON values, not measured ones,
// so a test can hold them against the PNG itself. The atlas name is the descriptor's file name
// without .json, which the tests match by prefix.
struct PageInfo {
    fs::path descriptor;
    std::string atlasName;
    int width = 0, height = 0;
};

// A multiset keeps duplicates, so a name held by two pages, or by a page and a loose picture,
// counts 2 and fails the tests that expect exactly 1. A set would hide that.
struct FolderContents {
    std::multiset<std::string> names; // atlas regions and loose pictures
    std::vector<PageInfo> pages;
};

// Without the environment variable the path is relative to the working directory, so the tests
// must then run from the folder that contains build/. From elsewhere readFolder finds nothing and
// the name checks fail with counts of 0.
fs::path packageDir() {
    const char* dir = std::getenv("OV_PACKAGE_DIR");
    return dir ? fs::path(dir) : fs::path("build/package");
}

// PNG width and height from the IHDR chunk.
std::pair<int, int> pngSize(const fs::path& file) {
    // If the file cannot be opened, the zeroed header stays as it is and the size comes out as 0 x
    // 0, which then fails against the descriptor's size instead of throwing.
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores its integers with the highest byte first, whatever the machine's own order: the
    // bytes 00 00 08 00 give 8 << 8 = 2048.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    // The 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come first, so the
    // width starts at byte 16 and the height at byte 20. The 24 bytes read end right after the
    // height.
    return {be32(16), be32(20)};
}

// Collects the picture names and atlas pages below a folder. Descriptors are taken at any depth;
// the flag affects loose PNG files alone, which count in subfolders when it is true and directly
// in the folder when it is false.
FolderContents readFolder(const fs::path& dir, bool recursiveLoose) {
    FolderContents contents;
    // A missing folder gives empty contents, because the directory iterator would throw on it. The
    // tests then fail on their own expectations, with the missing name in the message.
    if (!fs::exists(dir)) {
        return contents;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        fs::path relative = fs::relative(entry.path(), dir);
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            // The last argument turns parse exceptions off, so a broken file comes back as a
            // discarded value and is skipped on the next line. An object without a format key is
            // skipped too, through the empty default.
            nlohmann::json descriptor = nlohmann::json::parse(in, nullptr, false);
            if (descriptor.is_discarded() || descriptor.value("format", "") != "ov-atlas-1") {
                continue;
            }
            contents.pages.push_back({entry.path(), entry.path().stem().string(),
                                      descriptor["width"].get<int>(), descriptor["height"].get<int>()});
            for (const auto& region : descriptor["regions"]) {
                // The region name is taken as written, without the descriptor's folder. A name
                // such as popUp/wins must therefore carry its slash inside the descriptor, while a
                // loose picture gets it from its path.
                contents.names.insert(region["name"].get<std::string>());
            }
        } else if (entry.path().extension() == ".png" && (recursiveLoose || relative.parent_path().empty())) {
            // A PNG with a .json of the same stem beside it is an atlas page, not a picture to ask
            // for by name. Counting it would add names such as the atlas's own to the folder.
            bool isPage = fs::exists(fs::path(entry.path()).replace_extension(".json"));
            if (!isPage) {
                // The name is the path from the folder that was read, less the four characters of
                // ".png": popUp/wins.png becomes popUp/wins. The same file read from a different
                // starting folder would get a different name.
                std::string name = relative.string();
                contents.names.insert(name.substr(0, name.size() - 4));
            }
        }
    }
    return contents;
}

// Both ends are included: range("btn_lesson", 0, 4, "_open") gives five names, btn_lesson0_open to
// btn_lesson4_open. A start above the end gives an empty list.
std::vector<std::string> range(const std::string& prefix, int from, int to, const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        names.push_back(prefix + std::to_string(i) + suffix);
    }
    return names;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Every picture name the screens ask for from the start-up folders (the decoration items and
// the skeleton attachments are drawn elsewhere).
std::vector<std::string> startUpNames() {
    std::vector<std::string> names = {"titleBar",
                                      "btn_back",
                                      "lessonMap",
                                      "chapterLine",
                                      "chapterNameBar",
                                      "progressRate",
                                      "bgList",
                                      "lc_scoreBar",
                                      "lc_cloud",
                                      "btn_lcItem_open",
                                      "btn_review",
                                      "btn_grammarLink",
                                      "btn_lcItem_lock",
                                      "lc_lock_icon",
                                      "introCBg",
                                      "learningGoal",
                                      "topBarBg",
                                      "topBar",
                                      "btn_topCheck",
                                      "topBtn_conversation_n",
                                      "topBtn_conversation_s",
                                      "navigator_n",
                                      "navigator_s",
                                      "topBtn_question_n",
                                      "topBtn_question_s",
                                      "btn_test_n",
                                      "grm_right",
                                      "grm_wrong",
                                      "grm_similar0",
                                      "similarTitleBar",
                                      "grm_bar1",
                                      "grm_similar1",
                                      "grm_similar2",
                                      "bg",
                                      "waveLine",
                                      "blockGradation",
                                      "btn_play_n",
                                      "btn_play_s",
                                      "btn_trans_s",
                                      "btn_trans_n",
                                      "btn_info_n",
                                      "btn_info_s",
                                      "thinkBubbleLeft0",
                                      "thinkBubbleLeft1",
                                      "thinkBubbleRight0",
                                      "thinkBubbleRight1",
                                      "thinkBubbleBig",
                                      "bunusGold",
                                      "btn_close_cross",
                                      "cPictureEdge",
                                      "marking_right",
                                      "marking_wrong",
                                      "grammar_1_3(2)",
                                      "prt_txt_a",
                                      "prt_txt_b",
                                      "btn_expCheck",
                                      "stageTitle_Seoul",
                                      "stageTitle_busan",
                                      "star_gold",
                                      "star_silver",
                                      "star_bronze",
                                      "popUp/medalStrap",
                                      "popUp/wins",
                                      "gm_light0",
                                      "btn_close",
                                      "historyGold",
                                      "btn_topBack",
                                      "btn_check",
                                      "btn_genderMan",
                                      "btn_genderWoman",
                                      "specialPointIcon",
                                      "btn_purchase",
                                      "btn_lock",
                                      "btn_study",
                                      "btn_game",
                                      "btn_community",
                                      "btn_aboutOrvel",
                                      "btn_setting",
                                      "btn_decoration",
                                      "btn_gacha",
                                      "characterShadow",
                                      "navigator_solid_n",
                                      "navigator_solid_s",
                                      "btn_seeMore",
                                      "profile_circle",
                                      "lockOpen",
                                      "lock",
                                      "topMenuSelect_n",
                                      "topMenuSelect",
                                      "graphPoint",
                                      "progressCircle_s",
                                      "progressCircle_n",
                                      "gift_s",
                                      "gift_n",
                                      "scoreCircle_empty",
                                      "scoreCircle_perfect",
                                      "scoreCircle_normar",
                                      "titleName",
                                      "btn_faceBook",
                                      "btn_google",
                                      "btn_orvel",
                                      "orvelLogo",
                                      "btn_customize",
                                      "btn_customize_s",
                                      "c_AvaDuVemay",
                                      "c_Chloe",
                                      "c_Daniel",
                                      "c_Michael",
                                      "community_nameBar",
                                      "btn_writePost",
                                      "text_more",
                                      "btn_more",
                                      "btn_send",
                                      "btn_0",
                                      "btn_1",
                                      "orvelC0",
                                      "orvelC1",
                                      "orvelC2",
                                      "bg_cloud",
                                      "btn_like_n",
                                      "btn_writeComment_n",
                                      "questionNumber_n",
                                      "questionNumber_s",
                                      "check_off",
                                      "check_on",
                                      "input_text_line_0",
                                      "bookMarkList",
                                      "grammarTitleBar",
                                      "grm_bar0",
                                      "speechBubble0_n",
                                      "speechBubble1_n",
                                      "bg_popup_0",
                                      "bgPage"};
    append(names, range("btn_lesson", 0, 4, "_open"));
    // Lessons count from 0 in these names, while the chapter folders tested further down count
    // from 1. Lesson 0 adds seven names, among them lc0_ground, item0_icon and 0/bg_1.
    for (int lesson = 0; lesson < 5; ++lesson) {
        std::string l = std::to_string(lesson);
        append(names, {"lc" + l + "_ground", "lc" + l + "_character0", "lc" + l + "_character1",
                       "item" + l + "_icon", l + "/bg_1", l + "/bg_2", l + "/bg_3"});
    }
    append(names, range("exp_number", 1, 10));
    append(names, range("btn_stage_", 0, 9));
    // The stage backgrounds run from 1 to 10, but the stage buttons just above run from 0 to 9, so
    // the two ranges must not be merged into one loop.
    for (int stage = 1; stage <= 10; ++stage) {
        std::string s = "bg_" + std::to_string(stage) + "/";
        append(names, {s + "area_stage0", s + "gm_bg0", s + "gm_bg1"});
    }
    // Each tab needs two pictures, with the endings _n and _s, so the nine tabs add 18 names.
    for (const char* tab : {"gender", "hair", "face", "cloth", "head", "eyes", "breast", "back", "bg"}) {
        append(names, {std::string("top_") + tab + "_n", std::string("top_") + tab + "_s"});
    }
    append(names, range("btn_skinColor", 0, 2));
    append(names, range("btn_hairColor", 0, 4));
    append(names, range("btn_eyeColor", 0, 3));
    append(names, range("btn_face_", 0, 4));
    append(names, range("btn_Pose_", 0, 4));
    append(names, range("btn_clothM", 0, 7));
    append(names, range("btn_clothW", 0, 7));
    // The two sets differ in length: each colour has five M styles (0 to 4) and seven W styles (0
    // to 6), which makes 5 x 12 = 60 names, from btn_hairStyleM0_0 to btn_hairStyleW4_6.
    for (int c = 0; c < 5; ++c) {
        append(names, range("btn_hairStyleM" + std::to_string(c) + "_", 0, 4));
        append(names, range("btn_hairStyleW" + std::to_string(c) + "_", 0, 6));
    }
    return names;
}

// These names must be in the games folder. The folder may hold more than this list, since the test
// also walks the folder's own names when it looks for clashes with the start-up pictures.
const std::vector<std::string> GAME_NAMES = {
    "subwayLine",   "subway",          "bg_underground",  "npc_w",          "npc_m",
    "gm_btn_right", "gm_btn_wrong",    "gm_number3",      "gm_number2",     "gm_number1",
    "gm_start",     "lose/loseShadow", "lose/explainBar", "win/titleRibbon"};

// Indexed by lesson number minus one, 39 chapters in all. Each count stays below 10, which the
// chapter test relies on when it writes a "0" before the chapter number.
const int CHAPTERS_PER_LESSON[5] = {8, 7, 8, 8, 8};

// The folders are read once for the whole suite and shared through static pointers, so a test must
// treat them as read-only: a change made in one would be seen by the tests that run after it.
class PackageArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        startUp = new FolderContents(readFolder(packageDir() / "atlas", false));
        // The image folder is read with its subfolders, and its names join those of the atlas
        // folder, so a picture present in both counts 2. Its pages are not carried over:
        // startUp->pages lists the atlas folder's pages alone.
        FolderContents image = readFolder(packageDir() / "image", true);
        startUp->names.insert(image.names.begin(), image.names.end());
        games = new FolderContents(readFolder(packageDir() / "games", false));
        flags = new FolderContents(readFolder(packageDir() / "flags", false));
    }
    static void TearDownTestSuite() {
        delete startUp;
        delete games;
        delete flags;
    }
    // Inline lets the static members be defined here in the class, without a separate definition
    // outside it. They stay null until SetUpTestSuite has run.
    static inline FolderContents* startUp = nullptr;
    static inline FolderContents* games = nullptr;
    static inline FolderContents* flags = nullptr;
};

TEST_F(PackageArt, EveryStartUpPictureIsInAStartUpFolderExactlyOnce) {
    // A count of 0 means the picture is missing and a count of 2 or more that it was packed or
    // copied twice. The loop uses EXPECT, so one run lists all the bad names.
    for (const std::string& name : startUpNames()) {
        EXPECT_EQ(startUp->names.count(name), 1u) << name;
    }
}

TEST_F(PackageArt, GamePicturesAreInTheGameFolderAndNeverShadowAStartUpName) {
    for (const std::string& name : GAME_NAMES) {
        EXPECT_EQ(games->names.count(name), 1u) << name;
    }
    // This direction goes through what the folder really holds, so a game picture that is not in
    // GAME_NAMES is still caught when its name is also a start-up name.
    for (const std::string& name : games->names) {
        EXPECT_EQ(startUp->names.count(name), 0u) << name << " is in both the game and a start-up folder";
    }
}

TEST_F(PackageArt, EveryNationHasItsFlagByteForByteInTheFlagFolder) {
    // The app's own list, so a nation added there without a flag fails here.
    ASSERT_EQ(app::NationCode::INFO().size(), 195u);
    for (const app::NationInfo& nation : app::NationCode::INFO()) {
        // The picture name comes from the app's own flagName, so the test compares with the
        // spelling the app produces rather than one built here.
        EXPECT_EQ(flags->names.count(app::NationCode::flagName(nation.code)), 1u) << nation.eng;
        EXPECT_EQ(startUp->names.count(app::NationCode::flagName(nation.code)), 0u)
            << "the start loads no flag (a build folder older than the flag folder still holds "
               "package/atlas/atlas_flags_*: delete them)";
    }
    // The precomposed spelling must not sneak in through normalisation.
    EXPECT_EQ(flags->names.count("flag_C\xC3\xB4teD'Ivoire"), 0u);
}

// The main menu lays its two rows of large buttons 0.21 of the stage height apart, at 0.85 on a
// tablet (whose stage is 853 high, so 179 apart): pictures at most 210 high never touch.
TEST_F(PackageArt, TheMainMenuButtonsAreAtMost210UnitsHigh) {
    std::map<std::string, double> heights;
    // Heights are gathered from atlas regions alone. A menu button stored as a loose PNG would not
    // appear in the map and would fail the presence check below.
    for (const PageInfo& page : startUp->pages) {
        std::ifstream in(page.descriptor);
        nlohmann::json d = nlohmann::json::parse(in);
        for (const auto& r : d["regions"]) {
            // A region with frameH was trimmed before packing: h is then the packed part and
            // frameH the full picture. The full height is the one to measure, since h alone would
            // make a button with clear edges look smaller than it is.
            int pixels = r.contains("frameH") ? r["frameH"].get<int>() : r["h"].get<int>();
            // Dividing by the scale turns pixels into stage units: at scale 2 a picture 420 pixels
            // high is 210 units and passes, while one of 422 is 211 and fails.
            heights[r["name"].get<std::string>()] = pixels / d["scale"].get<double>();
        }
    }
    for (const char* name : {"btn_study", "btn_game", "btn_community", "btn_aboutOrvel"}) {
        // The presence check must stop the test first, because heights[name] inserts 0.0 for an
        // unknown name and the limit of 210 would then pass for a missing button.
        ASSERT_EQ(heights.count(name), 1u) << name;
        EXPECT_LE(heights[name], 210.0) << name;
    }
}

// Flags are drawn at most 42 x 28 (the profile's name bar); stored at the art's 2x, all 195 take
// one page.
TEST_F(PackageArt, TheFlagsFillOnePage) {
    auto flagPages = std::count_if(flags->pages.begin(), flags->pages.end(), [](const PageInfo& page) {
        // rfind with position 0 can match at the very start alone, so this is a "starts with" test
        // that does not search the rest of the name.
        return page.atlasName.rfind("atlas_flags_", 0) == 0;
    });
    EXPECT_EQ(flagPages, 1);
}

// Checks the geometry of the pages from the start-up atlas, games, flags and conversation folders:
// the declared size against the PNG, each region against the page edge and its frame, and each
// pair of regions against each other.
TEST_F(PackageArt, PagesAreWithinSizeMatchTheirPngAndHoldTheirRegions) {
    std::vector<PageInfo> pages = startUp->pages;
    pages.insert(pages.end(), games->pages.begin(), games->pages.end());
    pages.insert(pages.end(), flags->pages.begin(), flags->pages.end());
    // One read of the conversation folder reaches the pages of all the chapters below it, because
    // descriptors are collected at any depth.
    FolderContents chapter = readFolder(packageDir() / "conversation", false);
    pages.insert(pages.end(), chapter.pages.begin(), chapter.pages.end());
    // With no pages the loop below would run zero times and the test would pass without having
    // checked anything.
    ASSERT_FALSE(pages.empty());
    for (const PageInfo& page : pages) {
        SCOPED_TRACE(page.descriptor.string());
        EXPECT_LE(page.width, 2048);
        EXPECT_LE(page.height, 2048);
        // The descriptor is read again because PageInfo keeps the size alone, while the scale, the
        // page picture and the regions are needed here.
        std::ifstream in(page.descriptor);
        nlohmann::json d = nlohmann::json::parse(in);
        EXPECT_EQ(d["scale"].get<int>(), 2);
        // The page entry is a file name relative to the descriptor's own folder, so an atlas
        // folder can be moved as a whole.
        auto [pw, ph] = pngSize(page.descriptor.parent_path() / d["page"].get<std::string>());
        EXPECT_EQ(pw, page.width);
        EXPECT_EQ(ph, page.height);
        // The area a region covers on the page as it lies there, after any rotation.
        struct Box {
            int x, y, across, down;
        };
        std::vector<Box> boxes;
        for (const auto& r : d["regions"]) {
            // w and h describe the upright picture, so a rotated region swaps them on the page: a
            // 100 x 40 picture covers 40 across and 100 down. The edge and overlap checks must use
            // these swapped values.
            bool rotated = r["rotated"].get<bool>();
            int across = rotated ? r["h"].get<int>() : r["w"].get<int>();
            int down = rotated ? r["w"].get<int>() : r["h"].get<int>();
            boxes.push_back({r["x"].get<int>(), r["y"].get<int>(), across, down});
            EXPECT_GE(r["x"].get<int>(), 0);
            EXPECT_LE(r["x"].get<int>() + across, page.width) << r["name"];
            EXPECT_LE(r["y"].get<int>() + down, page.height) << r["name"];
            // frameX and frameY are zero or negative: their negation is where the packed part
            // starts inside the full frame. With frameX -5, w 90 and frameW 100 it ends at 95,
            // inside the frame. The upright w and h are used here, since the frame is not rotated.
            if (r.contains("frameW")) {
                EXPECT_LE(r["frameX"].get<int>(), 0);
                EXPECT_LE(-r["frameX"].get<int>() + r["w"].get<int>(), r["frameW"].get<int>()) << r["name"];
                EXPECT_LE(-r["frameY"].get<int>() + r["h"].get<int>(), r["frameH"].get<int>()) << r["name"];
            }
        }
        // Regions never share pixels, or one picture would bleed into another.
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            // Starting at a + 1 compares each pair once and never a region with itself. Boxes are
            // pushed in region order, so a and b also index the descriptor's regions in the
            // message.
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                const Box &p = boxes[a], &q = boxes[b];
                // Two boxes are apart when one ends at or before the start of the other on at
                // least one axis. Touching is allowed: a box at x 0 that is 10 across and another
                // at x 10 share no pixel.
                bool apart = p.x + p.across <= q.x || q.x + q.across <= p.x || p.y + p.down <= q.y ||
                             q.y + q.down <= p.y;
                EXPECT_TRUE(apart) << d["regions"][a]["name"] << " overlaps " << d["regions"][b]["name"];
            }
        }
    }
}

TEST_F(PackageArt, StartUpAtlasNamesAreNotReleasedWithTheStudyOrGameAtlas) {
    // rfind returns 0 just when the name begins with the prefix, so a start-up page passes if the
    // words are absent or stand later in its name.
    for (const PageInfo& page : startUp->pages) {
        EXPECT_NE(page.atlasName.rfind("atlas_study", 0), 0u) << page.atlasName;
        EXPECT_NE(page.atlasName.rfind("atlas_game", 0), 0u) << page.atlasName;
    }
    // The reverse rule for the games folder: a page added there under another prefix fails.
    for (const PageInfo& page : games->pages) {
        EXPECT_EQ(page.atlasName.rfind("atlas_game", 0), 0u) << page.atlasName;
    }
}

TEST_F(PackageArt, EveryChapterFolderHoldsItsBackgroundAndInfoPictureInTheStudyAtlas) {
    for (int lesson = 1; lesson <= 5; ++lesson) {
        for (int chapter = 1; chapter <= CHAPTERS_PER_LESSON[lesson - 1]; ++chapter) {
            fs::path dir = packageDir() / "conversation" / ("Lesson" + std::to_string(lesson)) /
                           ("Chapter" + std::to_string(chapter));
            SCOPED_TRACE(dir.string());
            // A missing chapter folder comes back empty, and the ASSERT after this ends the whole
            // test, so chapters after the first missing one are not reported in that run.
            FolderContents contents = readFolder(dir, false);
            ASSERT_FALSE(contents.pages.empty());
            for (const PageInfo& page : contents.pages) {
                EXPECT_EQ(page.atlasName.rfind("atlas_study", 0), 0u) << page.atlasName;
            }
            // The "01" stays the same in every lesson and the chapter number alone changes: lesson
            // 3, chapter 4 must hold lesson_01_04, not lesson_03_04.
            EXPECT_EQ(contents.names.count("lesson_01_0" + std::to_string(chapter)), 1u);
            EXPECT_EQ(contents.names.count("cPicture"), 1u);
            // Chapters are compared with the start-up and game names but not with each other,
            // because each of them holds its own cPicture.
            for (const std::string& name : contents.names) {
                EXPECT_EQ(startUp->names.count(name), 0u) << name << " shadows a start-up picture";
                EXPECT_EQ(games->names.count(name), 0u) << name << " clashes with the game atlas";
            }
        }
    }
}

TEST(EmbeddedPictures, NamedPicturesArePngAndUnknownNamesAreAbsent) {
    for (const char* name : {"BACKGROUND", "INTRO_BOTTOM", "LOGO"}) {
        auto bytes = art::embeddedPicture(name);
        // The value must be present and longer than 8 bytes before its bytes are read, so both
        // checks are ASSERTs. A PNG begins with the byte 0x89, which puts the letters at 1 to 3.
        ASSERT_TRUE(bytes.has_value()) << name;
        ASSERT_GT(bytes->size(), 8u) << name;
        EXPECT_EQ((*bytes)[1], 'P');
        EXPECT_EQ((*bytes)[2], 'N');
        EXPECT_EQ((*bytes)[3], 'G');
    }
    // The lookup must match the whole name: a trailing space is not trimmed, and orvelLogo is a
    // package picture, not an embedded one.
    EXPECT_FALSE(art::embeddedPicture("LOGO ").has_value());
    EXPECT_FALSE(art::embeddedPicture("orvelLogo").has_value());
}

} // namespace
