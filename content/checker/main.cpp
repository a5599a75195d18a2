// ov-grammar-content-check: assembles the authored lesson sources into the package's json folder,
// or checks an assembled json folder and lists every problem with file, lesson, chapter and index.
#include "content/checker/ContentPackage.h"
#include "content/checker/Dictionary.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Returns the exit status for a bad command line, 2, which callers pass straight on. Status 1 is
// kept for failures and found problems, 0 for success.
int usage() {
    std::fprintf(stderr,
                 "usage: ov-grammar-content-check --assemble SRC_DIR OUT_DIR\n"
                 "       ov-grammar-content-check check [--partial] [--package DIR] [--plan DIR]\n"
                 "                                      [--dictionary PREFIX] JSON_DIR\n"
                 "  --partial     lessons absent from every file are noted, not reported\n"
                 "  --package     folder holding conversation/LessonL/ChapterC (default: JSON_DIR/..)\n"
                 "  --plan        folder holding curriculum.md and depth-checked.txt (default for a source\n"
                 "                folder: its parent, when it holds curriculum.md)\n"
                 "  --dictionary  the Korean hunspell dictionary without .aff/.dic (default: %s)\n",
                 content::DEFAULT_DICTIONARY);
    return 2;
}

// `first` is the index of the first argument to parse, so the word "check" can be left out.
// Options and the folder may come in either order, and a repeated option overrides the earlier
// value.
int check(int argc, char** argv, int first) {
    content::CheckOptions options;
    std::filesystem::path jsonDir;
    bool packageGiven = false;
    std::filesystem::path planDir;
    std::filesystem::path dictionary = content::DEFAULT_DICTIONARY;
    for (int i = first; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--partial") {
            options.allowMissingLessons = true;
        } else if (arg == "--package" && i + 1 < argc) {
            options.packageDir = argv[++i];
            packageGiven = true;
        } else if (arg == "--plan" && i + 1 < argc) {
            planDir = argv[++i];
        } else if (arg == "--dictionary" && i + 1 < argc) {
            dictionary = argv[++i];
        } else if (jsonDir.empty()) {
            // Once the folder is set, another argument that matches no option ends in usage().
            jsonDir = arg;
        } else {
            return usage();
        }
    }
    if (jsonDir.empty()) {
        return usage();
    }
    // The parent folder supplies defaults below, so the path must be absolute and end in a name.
    // With "content/json/" run from /w, normalising keeps the last slash and parent_path() would
    // give /w/content/json itself; dropping the slash first makes it /w/content.
    auto folder = std::filesystem::absolute(jsonDir).lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path(); // a trailing "/"
    }
    if (!packageGiven) {
        options.packageDir = folder.parent_path();
    }
    const bool sources = content::isSourceFolder(jsonDir);
    // Only a source folder finds its plan by itself; an assembled json folder gets the depth rules
    // only when --plan is given.
    if (planDir.empty() && sources && std::filesystem::exists(folder.parent_path() / "curriculum.md")) {
        planDir = folder.parent_path();
    }
    // With no plan folder, options.depth keeps its default. A plan that was asked for or found but
    // cannot be loaded stops the run before any lesson is checked.
    if (!planDir.empty()) {
        auto plan = content::loadDepthPlan(planDir, dictionary);
        if (!plan) {
            std::fprintf(stderr, "course plan: %s\n", plan.error().message.c_str());
            return 1;
        }
        options.depth = std::move(plan.value());
    }
    const auto report =
        sources ? content::checkSources(jsonDir, options) : content::checkPackage(jsonDir, options);
    // Notes are printed but leave the exit status alone; only problems turn it into 1.
    for (const auto& note : report.notes) {
        std::printf("note: %s\n", note.c_str());
    }
    for (const auto& problem : report.problems) {
        std::printf("%s\n", content::formatProblem(problem).c_str());
    }
    if (!report.problems.empty()) {
        std::printf("%zu problems\n", report.problems.size());
        return 1;
    }
    std::printf("content ok\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // --assemble counts only as the first argument and takes exactly two folders, hence argc 4
    // with the program name.
    if (argc >= 2 && std::string_view(argv[1]) == "--assemble") {
        if (argc != 4) {
            return usage();
        }
        if (auto done = content::assemblePackage(argv[2], argv[3]); !done) {
            std::fprintf(stderr, "content assembly failed: %s\n", done.error().message.c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 2 && std::string_view(argv[1]) == "check") {
        return check(argc, argv, 2);
    }
    // Without a leading "check", parsing starts at the first argument, so "JSON_DIR" alone means
    // the same as "check JSON_DIR".
    if (argc >= 2) {
        return check(argc, argv, 1);
    }
    return usage();
}
