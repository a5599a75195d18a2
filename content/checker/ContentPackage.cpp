/*
 * Builds the JSON files of the learning content from one folder per lesson and checks them,
 * gathering findings as problems or notes in one report. Sources are first merged by
 * assemblePackage into the layout the checker reads, and checkSources does this in a scratch
 * folder before handing over to checkPackage, so sources and a finished package pass the same
 * rules. checkPackage loads what it can into a Package, then runs the lesson, depth, level test
 * and picture rules on it, where a null lookup stands for absent content. The stricter depth rules
 * run only with a plan, which loadDepthPlan prepares beforehand.
 */
#include "content/checker/ContentPackage.h"

#include "content/checker/Dictionary.h"

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Names of the files in a lesson's source folder. "grammar" becomes a package file of its own for
// each lesson, while the other seven are merged into one file each, keyed by lesson, which is why
// loops over this list treat "grammar" apart.
constexpr std::array<std::string_view, 8> LESSON_FILES{
    "grammar",         "conversation_main", "conversation_en", "conversation_zh",
    "conversation_es", "practice0",         "practice1",       "practice2"};

// Each of these is compared with conversation_main of the same lesson.
constexpr std::array<std::string_view, 3> TRANSLATIONS{"conversation_en", "conversation_zh",
                                                       "conversation_es"};

// The error names only the file, without its folder, so that a caller can put the lesson in front
// of it. A parse exception ends here and becomes an ordinary error result.
engine::Result<json> readJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return engine::Error{path.filename().string() + ": cannot be read"};
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& error) {
        return engine::Error{path.filename().string() + ": does not parse: " + error.what()};
    }
}

engine::Status writeJson(const fs::path& path, const json& value) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // One tab per level; the last argument turns ASCII escaping off, so Korean and Chinese text
    // stays readable in the file.
    out << value.dump(1, '\t', false) << '\n';
    if (!out) {
        return engine::Error{path.string() + ": cannot be written"};
    }
    return {};
}

// Lesson 3 gives "ls3". Assembling and looking up both go through this function, so the key can
// only change for both at once, and packages already assembled would then need to be built again.
std::string lessonKey(int lesson) {
    return "ls" + std::to_string(lesson);
}

// The files of the package, parsed; a file that is absent or broken is reported once and left out.
struct Package {
    // Keyed by the file name without ".json", such as "practice0" or "grammar_3".
    std::map<std::string, json> files;

    // The pointer refers into the map, so it lives no longer than the Package.
    const json* find(const std::string& name) const {
        auto it = files.find(name);
        return it == files.end() ? nullptr : &it->second;
    }
    // Null covers three cases alike: the file was not loaded, its top level is not an object, or
    // it has no key for this lesson. Not for grammar, whose files are found whole by name.
    const json* lesson(const std::string& name, int lesson) const {
        const json* file = find(name);
        if (file == nullptr || !file->is_object()) {
            return nullptr;
        }
        auto it = file->find(lessonKey(lesson));
        return it == file->end() ? nullptr : &*it;
    }
};

// An absent file goes to the absent list without a verdict, because only the caller knows whether
// the options excuse it. A file that exists but cannot be read or parsed is a problem at once.
Package loadPackage(const fs::path& jsonDir, Problems& problems, std::vector<std::string>& absent) {
    Package package;
    std::vector<std::string> names{"conversation_main", "conversation_en", "conversation_zh",
                                   "conversation_es",   "practice0",       "practice1",
                                   "practice2",         "info_conv",       "level_test"};
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        names.push_back("grammar_" + std::to_string(lesson));
    }
    for (const auto& name : names) {
        const auto path = jsonDir / (name + ".json");
        if (!fs::exists(path)) {
            absent.push_back(name);
            continue;
        }
        auto parsed = readJson(path);
        if (!parsed) {
            // Lesson 0, chapter 0 and index -1 mark a problem of the file as a whole. checkSources
            // relies on the lesson being 0 to leave such a file name unchanged.
            problems.push_back(Problem{name + ".json", 0, 0, -1, parsed.error().message});
            continue;
        }
        package.files.emplace(name, std::move(parsed.value()));
    }
    return package;
}

// One file holding the lesson is enough. A half-written lesson therefore counts as started and has
// its missing parts reported, even when missing lessons are allowed.
bool isLessonAnywhere(const Package& package, int lesson) {
    if (package.find("grammar_" + std::to_string(lesson)) != nullptr) {
        return true;
    }
    for (auto name : LESSON_FILES) {
        if (name != "grammar" && package.lesson(std::string(name), lesson) != nullptr) {
            return true;
        }
    }
    return false;
}

// The plan's rules for one lesson, when the plan holds it.
void checkLessonDepth(const Package& package, int lesson, const DepthPlan& plan, Problems& problems) {
    // Takes the place of a null pointer, so a missing part is measured as an empty one. Being a
    // const json like the loaded values, it lets the conditionals below pass references without
    // copying whole files.
    static const json none = json::array();
    const json* grammar = package.find("grammar_" + std::to_string(lesson));
    const json* sentences = package.lesson("practice0", lesson);
    const json* blocks = package.lesson("practice1", lesson);
    const json* dialogues = package.lesson("practice2", lesson);
    checkGrammarDepth(grammar ? *grammar : none, lesson, plan.syllabus, problems);
    checkPracticeDepth(sentences ? *sentences : none, blocks ? *blocks : none, dialogues ? *dialogues : none,
                       lesson, plan.syllabus, problems);
    if (plan.words) {
        checkDistractors(sentences ? *sentences : none, blocks ? *blocks : none,
                         dialogues ? *dialogues : none, lesson, *plan.words, problems);
    } else {
        // Without the word list the distractor rule cannot run; reporting that as a problem for
        // the lesson keeps the skipped rule from looking like a pass.
        problems.push_back(
            Problem{"practice0.json", lesson, 0, -1, "distractors not checked: " + plan.wordsError});
    }
}

// A missing part is reported and the rest of the lesson is still checked, so one run shows as much
// as possible.
void checkLesson(const Package& package, int lesson, Problems& problems) {
    auto missing = [&](const std::string& file) {
        problems.push_back(Problem{file, lesson, 0, -1, "the lesson is missing"});
    };
    const json* grammar = package.find("grammar_" + std::to_string(lesson));
    if (grammar != nullptr) {
        checkGrammar(*grammar, lesson, problems);
    } else {
        missing("grammar_" + std::to_string(lesson) + ".json");
    }
    // The practice0 rule takes these pages as well as its own items. With no grammar file it gets
    // an empty GrammarPages.
    const auto pages = grammar != nullptr ? grammarPages(*grammar) : GrammarPages{};

    const json* conversation = package.lesson("conversation_main", lesson);
    if (conversation != nullptr) {
        checkConversation(*conversation, lesson, problems);
    } else {
        missing("conversation_main.json");
    }
    for (auto name : TRANSLATIONS) {
        const std::string file = std::string(name) + ".json";
        const json* translated = package.lesson(std::string(name), lesson);
        if (translated == nullptr) {
            missing(file);
        } else if (conversation != nullptr) {
            // A translation needs the main conversation to compare with; when that is missing,
            // only the translation's presence is checked.
            checkTranslation(*conversation, *translated, file, lesson, problems);
        }
    }
    using Rule = void (*)(const json&, int, Problems&);
    // Rules that share one signature and need nothing but the lesson's items. practice0 stays out
    // of the table because its rule also takes the grammar pages.
    const std::pair<const char*, Rule> practices[] = {{"practice1", checkPractice1},
                                                      {"practice2", checkPractice2}};
    if (const json* items = package.lesson("practice0", lesson)) {
        checkPractice0(*items, lesson, pages, problems);
    } else {
        missing("practice0.json");
    }
    for (const auto& [name, rule] : practices) {
        if (const json* items = package.lesson(name, lesson)) {
            rule(*items, lesson, problems);
        } else {
            missing(std::string(name) + ".json");
        }
    }
}

// Works on the picture folders under packageDir, which are separate from the JSON folder being
// checked; an empty packageDir turns the check off.
void checkPictures(const Package& package, const CheckOptions& options, CheckReport& report) {
    if (options.packageDir.empty()) {
        return;
    }
    int skipped = 0;
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const json* grammar = package.find("grammar_" + std::to_string(lesson));
        const json* conversation = package.lesson("conversation_main", lesson);
        const auto pictures =
            picturesOf(grammar ? *grammar : json(), conversation ? *conversation : json(), lesson);
        // Keeps each chapter's names so that its folder is walked once, however many pictures
        // refer to it. It starts anew for each lesson because chapter numbers repeat between
        // lessons.
        std::map<int, std::set<std::string>> folders;
        for (const auto& picture : pictures) {
            const auto folder = options.packageDir / "conversation" / ("Lesson" + std::to_string(lesson)) /
                                ("Chapter" + std::to_string(picture.chapter));
            if (!fs::is_directory(folder)) {
                // Counts pictures, not folders: three pictures in one absent folder add 3 to the
                // note.
                ++skipped;
                continue;
            }
            if (!folders.contains(picture.chapter)) {
                folders[picture.chapter] = picturesInFolder(folder);
            }
            if (!folders[picture.chapter].contains(picture.name)) {
                report.problems.push_back(
                    Problem{picture.file, lesson, picture.chapter, picture.index,
                            "picture \"" + picture.name + "\" is not in the chapter folder"});
            }
        }
    }
    if (skipped > 0) {
        report.notes.push_back(std::to_string(skipped) +
                               " picture names not verified: their chapter folders do not exist yet");
    }
}

} // namespace

// A picture can exist as a loose PNG or as a region of an atlas, and both kinds of name land in
// the same set.
std::set<std::string> picturesInFolder(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a folder that cannot be opened yields an empty set instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        const auto& path = entry.path();
        if (path.extension() == ".png") {
            // The name is the path below the folder with forward slashes and no extension:
            // "a/b.png" gives "a/b".
            auto relative = fs::relative(path, folder).replace_extension().generic_string();
            names.insert(relative);
        }
        // The rfind from position 0 is a prefix test, so only JSON files whose names begin with
        // "atlas_study" are read as atlases.
        if (path.extension() != ".json" || path.filename().string().rfind("atlas_study", 0) != 0) {
            continue;
        }
        auto atlas = readJson(path);
        // An unreadable or oddly shaped atlas adds no names and is not reported here; pictures
        // found only in it then show up as missing from the chapter folder.
        if (!atlas || !atlas->is_object() || !atlas->contains("regions") || !(*atlas)["regions"].is_array()) {
            continue;
        }
        for (const auto& region : (*atlas)["regions"]) {
            if (region.is_object() && region.contains("name") && region["name"].is_string()) {
                names.insert(region["name"].get<std::string>());
            }
        }
    }
    return names;
}

// Stops at the first error. Grammar files are written during the lesson loop and the merged ones
// after it, so a failure can leave some output behind in outDir.
engine::Status assemblePackage(const fs::path& sourceDir, const fs::path& outDir) {
    std::error_code error;
    fs::create_directories(outDir, error);
    if (error) {
        return engine::Error{outDir.string() + ": cannot be created: " + error.message()};
    }
    std::map<std::string, json> keyed;
    for (auto name : LESSON_FILES) {
        if (name != "grammar") {
            // Starting from empty objects means all seven merged files are written even if no
            // lesson supplies them. The checker then finds lessons missing rather than files.
            keyed[std::string(name)] = json::object();
        }
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        const auto folder = sourceDir / ("lesson" + std::to_string(lesson));
        if (!fs::is_directory(folder)) {
            continue;
        }
        for (auto name : LESSON_FILES) {
            const auto path = folder / (std::string(name) + ".json");
            // Absent lesson folders and files are passed over here, since judging gaps is left to
            // checkPackage.
            if (!fs::exists(path)) {
                continue;
            }
            auto parsed = readJson(path);
            if (!parsed) {
                // The message already begins with the file name, so the result reads like
                // "lesson3/practice0.json: does not parse: ...".
                return engine::Error{"lesson" + std::to_string(lesson) + "/" + parsed.error().message};
            }
            if (!parsed->is_array()) {
                return engine::Error{"lesson" + std::to_string(lesson) + "/" + std::string(name) +
                                     ".json: must be the lesson's array"};
            }
            if (name == "grammar") {
                if (auto written =
                        writeJson(outDir / ("grammar_" + std::to_string(lesson) + ".json"), *parsed);
                    !written) {
                    return written;
                }
            } else {
                keyed[std::string(name)][lessonKey(lesson)] = std::move(parsed.value());
            }
        }
    }
    for (const auto& [name, value] : keyed) {
        if (auto written = writeJson(outDir / (name + ".json"), value); !written) {
            return written;
        }
    }
    // These two belong to no lesson and are written out again without a lesson key. An absent one
    // is not created, which lets checkPackage see that it is absent.
    for (auto name : {"info_conv", "level_test"}) {
        const auto path = sourceDir / (std::string(name) + ".json");
        if (!fs::exists(path)) {
            continue;
        }
        auto parsed = readJson(path);
        if (!parsed) {
            return engine::Error{parsed.error().message};
        }
        if (auto written = writeJson(outDir / (std::string(name) + ".json"), *parsed); !written) {
            return written;
        }
    }
    return {};
}

CheckReport checkPackage(const fs::path& jsonDir, const CheckOptions& options) {
    CheckReport report;
    std::vector<std::string> absent;
    Package package = loadPackage(jsonDir, report.problems, absent);
    for (const auto& name : absent) {
        const bool isGrammar = name.rfind("grammar_", 0) == 0;
        if (isGrammar) {
            continue; // reported with its lesson
        }
        // Of the files outside the grammar set, level_test alone is excused by this option; an
        // absent info_conv or merged file stays a problem.
        if (name == "level_test" && options.allowMissingLessons) {
            report.notes.push_back("level_test.json is not written yet");
            continue;
        }
        report.problems.push_back(Problem{name + ".json", 0, 0, -1, "the file is missing"});
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        // Without allowMissingLessons, a lesson found nowhere still goes through checkLesson and
        // yields eight problems: grammar, the main conversation, three translations and three
        // practices.
        if (options.allowMissingLessons && !isLessonAnywhere(package, lesson)) {
            report.notes.push_back("lesson " + std::to_string(lesson) + " is not written yet");
            continue;
        }
        checkLesson(package, lesson, report.problems);
        if (options.depth && options.depth->lessons.contains(lesson)) {
            checkLessonDepth(package, lesson, *options.depth, report.problems);
        }
    }
    if (const json* info = package.find("info_conv")) {
        checkInfo(*info, report.problems);
    }
    if (const json* test = package.find("level_test")) {
        checkLevelTest(*test, report.problems);
        if (options.depth && options.depth->levelTest) {
            // The level test's depth rule needs nothing from the plan but the word list, so
            // without it the whole rule is replaced by one problem.
            if (options.depth->words) {
                checkLevelTestDepth(*test, *options.depth->words, report.problems);
            } else {
                report.problems.push_back(Problem{"level_test.json", 0, 0, -1,
                                                  "distractors not checked: " + options.depth->wordsError});
            }
        }
    }
    if (options.depth) {
        std::string held;
        for (int lesson : options.depth->lessons) {
            // Lessons 1, 2 and 5 become "1, 2, 5"; the note shows how far the stricter rules
            // reached, so a short report is not mistaken for full coverage.
            held += (held.empty() ? "" : ", ") + std::to_string(lesson);
        }
        report.notes.push_back("held to the course plan: lessons " + (held.empty() ? "none" : held) +
                               (options.depth->levelTest ? ", the level test" : ""));
    }
    checkPictures(package, options, report);
    return report;
}

// Adds to the plan without clearing it, and an error part way leaves the earlier entries in place;
// loadDepthPlan drops the plan in that case.
engine::Status readDepthList(std::string_view text, DepthPlan& plan) {
    std::stringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (const auto comment = line.find('#'); comment != std::string::npos) {
            // Cuts from "#" to the end of the line, so an entry may be followed by a remark.
            line.erase(comment);
        }
        std::stringstream tokens(line);
        for (std::string token; tokens >> token;) {
            if (token == "level_test") {
                // Accepts exactly one digit from 1 to LESSON_COUNT: "3" is taken as lesson 3,
                // while "0" and "03" are refused. The test and the conversion below hold only
                // while LESSON_COUNT is at most 9.
                plan.levelTest = true;
            } else if (token.size() == 1 && token[0] >= '1' && token[0] < '1' + LESSON_COUNT) {
                plan.lessons.insert(token[0] - '0');
            } else {
                return engine::Error{"depth-checked.txt: \"" + token +
                                     "\" is neither a lesson number nor level_test"};
            }
        }
    }
    return {};
}

// The curriculum is required and its errors are returned. A dictionary that fails to open is not
// fatal: the plan keeps the reason in wordsError, and the depth checks report it where the words
// were needed.
engine::Result<DepthPlan> loadDepthPlan(const fs::path& planDir, const fs::path& dictionaryPrefix) {
    auto readText = [](const fs::path& path) -> engine::Result<std::string> {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return engine::Error{path.string() + ": cannot be read"};
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    auto markdown = readText(planDir / "curriculum.md");
    if (!markdown) {
        return markdown.error();
    }
    auto syllabus = readSyllabus(*markdown);
    if (!syllabus) {
        return syllabus.error();
    }
    DepthPlan plan;
    plan.syllabus = std::move(syllabus.value());
    // An absent list and an empty one mean opposite things: with no file, every lesson and the
    // level test are held to the plan; with a file that names nothing, none are.
    if (const auto list = planDir / "depth-checked.txt"; fs::exists(list)) {
        auto text = readText(list);
        if (!text) {
            return text.error();
        }
        if (auto read = readDepthList(*text, plan); !read) {
            return read.error();
        }
    } else {
        for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
            plan.lessons.insert(lesson);
        }
        plan.levelTest = true;
    }
    if (plan.lessons.empty() && !plan.levelTest) {
        return plan; // nothing needs the dictionary, whose loading takes a moment
    }
    if (auto words = Dictionary::open(dictionaryPrefix, planDir / "dictionary-allow.txt")) {
        plan.words = std::move(words.value());
    } else {
        plan.wordsError = words.error().message;
    }
    return plan;
}

// An assembled package is recognised by conversation_main.json at its top level, which sources
// keep inside the lesson folders. Otherwise a single lesson folder is enough.
bool isSourceFolder(const fs::path& dir) {
    if (fs::exists(dir / "conversation_main.json")) {
        return false;
    }
    for (int lesson = 1; lesson <= LESSON_COUNT; ++lesson) {
        if (fs::is_directory(dir / ("lesson" + std::to_string(lesson)))) {
            return true;
        }
    }
    return false;
}

CheckReport checkSources(const fs::path& sourceDir, const CheckOptions& options) {
    // The random number keeps runs at the same time from sharing a folder. The files go one level
    // down, in "json", so the cleanup has to remove the parent.
    const auto scratch =
        fs::temp_directory_path() / ("ov-content-check-" + std::to_string(std::random_device{}())) / "json";
    CheckReport report;
    if (auto assembled = assemblePackage(sourceDir, scratch); !assembled) {
        // If assembly fails, this is the only problem reported, since there is no complete package
        // to check.
        report.problems.push_back(Problem{"(sources)", 0, 0, -1, assembled.error().message});
    } else {
        report = checkPackage(scratch, options);
    }
    std::error_code ignored;
    // Runs after both outcomes; a failed cleanup does not change the report.
    fs::remove_all(scratch.parent_path(), ignored);
    // Point each problem at the file an author edits.
    for (auto& problem : report.problems) {
        // grammar_3.json of lesson 3 becomes lesson3/grammar.json, and practice0.json becomes
        // lesson3/practice0.json. The grammar case comes first because the general one would give
        // lesson3/grammar_3.json, a name the source folders do not use. Problems with lesson 0
        // keep their file name.
        if (problem.file.rfind("grammar_", 0) == 0 && problem.lesson > 0) {
            problem.file = "lesson" + std::to_string(problem.lesson) + "/grammar.json";
        } else if (problem.lesson > 0) {
            problem.file = "lesson" + std::to_string(problem.lesson) + "/" + problem.file;
        }
    }
    return report;
}

} // namespace content
