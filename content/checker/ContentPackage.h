// ContentPackage: assembling the authored per-lesson sources into the files the application loads,
// and checking those files as a whole (every rule of ContentRules, across files and lessons).
#pragma once

#include "content/checker/ContentRules.h"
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
};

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
