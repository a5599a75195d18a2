/*
 * Checks how lesson sources are assembled into a package and how packages and sources are then
 * checked for problems. Each test builds a small source tree in its own temporary folder, usually
 * assembles it into out/json, and looks for expected entries in the report. Most tests damage or
 * add one file between steps, so the order of writing, assembling and checking matters. The
 * fixture deliberately fills lesson 1 alone and leaves most of its files as empty arrays, so
 * reports also contain unrelated problems and the tests search for particular ones instead of
 * expecting a clean report.
 */
#include "content/checker/ContentPackage.h"

#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct ContentPackageTest : ::testing::Test {
    fs::path root;

    void SetUp() override {
        // The random number keeps runs that share the temporary folder apart, since TearDown
        // deletes the whole tree.
        root = fs::temp_directory_path() / ("ov-content-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "src" / "lesson1");
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const fs::path& path, const std::string& text) const {
        fs::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the code under test opens the file.
        std::ofstream(path) << text;
    }

    // Lesson 1 with one conversation line that names the picture "hanok".
    void writeLessonOne() const {
        const auto lesson = root / "src" / "lesson1";
        for (auto name : {"grammar", "conversation_en", "conversation_zh", "conversation_es", "practice0",
                          "practice1", "practice2"}) {
            write(lesson / (std::string(name) + ".json"), "[]");
        }
        write(lesson / "conversation_main.json",
              R"([{"ch":1,"spk":"주인","dlg":"어서 오세요.","alt":"","ani":"hello2","img":"hanok"}])");
        write(root / "src" / "info_conv.json",
              R"([{"code":1,"title":"북촌","desc":"한옥 마을","source":""}])");
    }

    // File and lesson must match exactly, while the message needs only to contain the text. Lesson
    // 0 stands for a problem with the file as a whole, such as a missing or unreadable one.
    bool hasProblem(const CheckReport& report, std::string_view file, int lesson,
                    std::string_view text) const {
        for (const auto& problem : report.problems) {
            if (problem.file == file && problem.lesson == lesson &&
                problem.message.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ContentPackageTest, AssemblesLessonKeyedFiles) {
    writeLessonOne();
    ASSERT_TRUE(assemblePackage(root / "src", root / "out" / "json").ok());
    json main = json::parse(std::ifstream(root / "out" / "json" / "conversation_main.json"));
    ASSERT_TRUE(main.contains("ls1"));
    EXPECT_FALSE(main.contains("ls2")) << "a lesson without a folder is left out";
    EXPECT_EQ(main["ls1"][0]["spk"], "주인");
    EXPECT_TRUE(fs::exists(root / "out" / "json" / "grammar_1.json"));
    EXPECT_FALSE(fs::exists(root / "out" / "json" / "grammar_2.json"));
    EXPECT_TRUE(fs::exists(root / "out" / "json" / "info_conv.json"));
}

TEST_F(ContentPackageTest, MissingLessonsAreProblemsUnlessPartial) {
    writeLessonOne();
    ASSERT_TRUE(assemblePackage(root / "src", root / "out" / "json").ok());

    // The same package is checked twice. By default an absent lesson is a problem; with
    // allowMissingLessons it becomes a note, one for each of lessons 2 to 5 and one for the level
    // test, which makes five.
    auto strict = checkPackage(root / "out" / "json", CheckOptions{});
    EXPECT_TRUE(hasProblem(strict, "grammar_2.json", 2, "the lesson is missing"));
    EXPECT_TRUE(hasProblem(strict, "practice2.json", 5, "the lesson is missing"));
    EXPECT_TRUE(hasProblem(strict, "level_test.json", 0, "the file is missing"));

    CheckOptions partialOptions;
    partialOptions.allowMissingLessons = true;
    auto partial = checkPackage(root / "out" / "json", partialOptions);
    EXPECT_FALSE(hasProblem(partial, "grammar_2.json", 2, "missing"));
    EXPECT_FALSE(hasProblem(partial, "level_test.json", 0, "missing"));
    EXPECT_EQ(partial.notes.size(), 5u) << "lessons 2 to 5 and the level test";
    EXPECT_TRUE(hasProblem(partial, "grammar_1.json", 1, "chapter has no records"))
        << "lesson 1 is still checked";
}

TEST_F(ContentPackageTest, BrokenJsonIsNamed) {
    writeLessonOne();
    // The array is cut off in the middle, so assembling must fail and name the source file with
    // its lesson folder.
    write(root / "src" / "lesson1" / "practice1.json", "[{\"ch\":1,");
    auto assembled = assemblePackage(root / "src", root / "out" / "json");
    ASSERT_FALSE(assembled.ok());
    EXPECT_NE(assembled.error().message.find("lesson1/practice1.json"), std::string::npos)
        << assembled.error().message;

    // The source is repaired first, because the second half needs an assembled package whose own
    // file can then be broken.
    write(root / "src" / "lesson1" / "practice1.json", "[]");
    ASSERT_TRUE(assemblePackage(root / "src", root / "out" / "json").ok());
    write(root / "out" / "json" / "practice2.json", "{\"ls1\": [");
    CheckOptions options;
    options.allowMissingLessons = true;
    auto report = checkPackage(root / "out" / "json", options);
    EXPECT_TRUE(hasProblem(report, "practice2.json", 0, "does not parse"));
}

TEST_F(ContentPackageTest, PicturesAreCheckedOnlyWhereChapterFoldersExist) {
    writeLessonOne();
    ASSERT_TRUE(assemblePackage(root / "src", root / "out" / "json").ok());
    // packageDir is the folder above json, where the conversation folder with the chapter pictures
    // is looked for.
    CheckOptions options{.allowMissingLessons = true, .packageDir = root / "out", .depth = {}};

    auto beforeArt = checkPackage(root / "out" / "json", options);
    EXPECT_FALSE(hasProblem(beforeArt, "conversation_main.json", 1, "picture"));
    // Without chapter folders the picture is neither accepted nor reported: the last note says it
    // was not verified.
    EXPECT_NE(beforeArt.notes.back().find("not verified"), std::string::npos);

    const auto folder = root / "out" / "conversation" / "Lesson1" / "Chapter1";
    // Now the folder for lesson 1, chapter 1 exists but its atlas lacks hanok, so the same
    // conversation line becomes a problem.
    write(folder / "atlas_study.json", R"({"regions":[{"name":"lesson_01_01"}]})");
    auto missing = checkPackage(root / "out" / "json", options);
    EXPECT_TRUE(hasProblem(missing, "conversation_main.json", 1, "picture \"hanok\""));

    // The second atlas in the same folder supplies the name, so the check has to combine the
    // regions of both descriptors.
    write(folder / "atlas_study_1.json", R"({"regions":[{"name":"hanok"}]})");
    auto found = checkPackage(root / "out" / "json", options);
    EXPECT_FALSE(hasProblem(found, "conversation_main.json", 1, "picture"));
}

TEST_F(ContentPackageTest, SourcesAreCheckedUnderTheirOwnNames) {
    writeLessonOne();
    // The text has one blank in braces where the check expects two. The problem must carry the
    // source path lesson1/practice2.json, not the package name practice2.json.
    write(root / "src" / "lesson1" / "practice2.json", R"([{"ch":1,"a":"A: {하나}\nB: 둘","ex":"#하나"}])");
    ASSERT_TRUE(isSourceFolder(root / "src"));
    CheckOptions options;
    options.allowMissingLessons = true;
    auto report = checkSources(root / "src", options);
    EXPECT_TRUE(hasProblem(report, "lesson1/practice2.json", 1, "1 blanks, expected 2"));
    EXPECT_TRUE(hasProblem(report, "lesson1/grammar.json", 1, "chapter has no records"));

    ASSERT_TRUE(assemblePackage(root / "src", root / "out" / "json").ok());
    // The assembled folder holds files such as grammar_1.json side by side instead of lesson
    // folders, and must not be taken for a source folder.
    EXPECT_FALSE(isSourceFolder(root / "out" / "json"));
}

} // namespace
} // namespace content
