// ContentPackage: assembling the authored per-lesson sources into the files the application loads,
// and checking those files as a whole (every rule of ContentRules, across files and lessons).
#pragma once

#include "content/checker/DepthRules.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// Source layout: SRC/lessonN/{grammar, conversation_main, conversation_en, conversation_zh,
// conversation_es, practice0, practice1, practice2}.json, each the lesson's array, plus
// SRC/info_conv.json and, once written, SRC/level_test.json. Writes grammar_N.json and the
// lesson-keyed objects ("ls1".."ls5") into OUT. Lessons without a folder are left out, so the
// check reports them. Fails on a source that does not parse.
[[nodiscard]] engine::Status assemblePackage(const std::filesystem::path& sourceDir,
                                             const std::filesystem::path& outDir);

struct CheckOptions {
    // Lessons still being written: a lesson absent from every file is a note, not a problem.
    bool allowMissingLessons = false;
    // Where the chapter picture folders ("conversation/LessonL/ChapterC") live; empty skips the check.
    std::filesystem::path packageDir;
    // The course plan and the lessons held to it; absent: only the format rules apply.
    std::optional<DepthPlan> depth;
};

// The plan in `planDir` (curriculum.md, depth-checked.txt, dictionary-allow.txt) and the Korean
// dictionary at `dictionaryPrefix` (.aff/.dic). Without depth-checked.txt every lesson and the
// level test are held to the plan. A dictionary that cannot be opened is kept as a reason, reported
// only if a checked lesson needs it; an unreadable plan fails.
[[nodiscard]] engine::Result<DepthPlan> loadDepthPlan(const std::filesystem::path& planDir,
                                                      const std::filesystem::path& dictionaryPrefix);

// Reads depth-checked.txt: lesson numbers and "level_test", one a line, "#" starts a comment.
[[nodiscard]] engine::Status readDepthList(std::string_view text, DepthPlan& plan);

struct CheckReport {
    Problems problems;
    std::vector<std::string> notes;
};

[[nodiscard]] CheckReport checkPackage(const std::filesystem::path& jsonDir, const CheckOptions& options);

// Checks the authored sources (the layout of assemblePackage) by assembling them into a scratch
// folder; problems name the source files ("lesson1/practice0.json"). An assembly failure is
// reported as one problem.
[[nodiscard]] CheckReport checkSources(const std::filesystem::path& sourceDir, const CheckOptions& options);

// Whether `dir` holds authored sources rather than assembled files.
[[nodiscard]] bool isSourceFolder(const std::filesystem::path& dir);

// Picture names held by one chapter folder: atlas regions of every "atlas_study*" descriptor
// and loose pictures.
[[nodiscard]] std::set<std::string> picturesInFolder(const std::filesystem::path& folder);

} // namespace content
