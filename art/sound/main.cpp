// ov-grammar-sounds: writes the recordings into the package (the build runs it), or with --list
// prints the clips the content names that the package lacks, and the package's clips nothing names.
#include "art/sound/SoundClips.h"
#include "art/sound/SoundPackage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns the command line into one Options value, has the content read into a list of clips, then
// either compares that list with the package or writes the package from it. Both paths also look
// for recordings that match no clip. The exit status is 2 for a bad command line, 1 for a failure
// or a difference found by --list, and 0 otherwise.
struct Options {
    bool list = false;
    std::string content, package, recordings, cache;
    unsigned jobs = 0;
};

void printUsage() {
    std::fprintf(stderr,
                 "usage: ov-grammar-sounds --content DIR --package DIR --cache DIR [--recordings DIR] "
                 "[--jobs N]\n"
                 "       ov-grammar-sounds --list --content DIR --package DIR\n");
}

// Stops at the first option it can't use; a repeated option keeps its last value. False without a
// message of its own means that a required folder was not given.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i onto the value it takes, so the loop doesn't read that value as an option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string number;
        bool ok = true;
        if (arg == "--list") {
            options.list = true;
        } else if (arg == "--content") {
            ok = value(options.content);
        } else if (arg == "--package") {
            ok = value(options.package);
        } else if (arg == "--recordings") {
            ok = value(options.recordings);
        } else if (arg == "--cache") {
            ok = value(options.cache);
        } else if (arg == "--jobs" && value(number)) {
            // A --jobs with nothing after it fails the condition above and ends in the error
            // branch.
            options.jobs = static_cast<unsigned>(std::strtoul(number.c_str(), nullptr, 10));
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "ov-grammar-sounds: unknown or incomplete option %s\n", arg.c_str());
            return false;
        }
    }
    // Writing needs a cache folder, listing doesn't; --recordings is optional for both.
    return !options.content.empty() && !options.package.empty() && (options.list || !options.cache.empty());
}

// Without a recordings folder the result is empty, so both callers can ask without checking first.
std::vector<std::string> unusedRecordings(const std::vector<art::SoundClip>& clips, const Options& options) {
    if (options.recordings.empty()) {
        return {};
    }
    return art::SoundPackage::unusedRecordings(clips, options.recordings);
}

int listDifferences(const std::vector<art::SoundClip>& clips, const Options& options) {
    art::ClipDifferences differences = art::SoundPackage::compare(clips, options.package);
    std::vector<std::string> unused = unusedRecordings(clips, options);
    for (const std::string& name : differences.missing) {
        std::printf("missing %s\n", name.c_str());
    }
    for (const std::string& name : differences.extra) {
        std::printf("extra %s\n", name.c_str());
    }
    for (const std::string& name : unused) {
        std::printf("unused-recording %s\n", name.c_str());
    }
    std::fprintf(stderr,
                 "%zu clips named by the content, %zu missing, %zu extra, %zu recordings name no clip\n",
                 clips.size() + 1, differences.missing.size(), differences.extra.size(), unused.size());
    // One unused recording is enough for status 1, even when package and content agree.
    return differences.missing.empty() && differences.extra.empty() && unused.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        printUsage();
        return 2;
    }
    auto clips = art::SoundClips::fromContent(options.content);
    if (!clips) {
        std::fprintf(stderr, "ov-grammar-sounds: %s\n", clips.error().message.c_str());
        return 1;
    }
    if (options.list) {
        return listDifferences(*clips, options);
    }
    // The braces fill fields by position, in a different order from Options; the first three are
    // all strings, so swapping two would still compile.
    auto report =
        art::SoundPackage::write(*clips, {options.recordings, options.cache, options.package, options.jobs});
    if (!report) {
        std::fprintf(stderr, "ov-grammar-sounds: %s\n", report.error().message.c_str());
        return 1;
    }
    // A misspelt take would otherwise sit unnoticed while the synthesised clip plays.
    for (const std::string& name : unusedRecordings(*clips, options)) {
        // The status stays 0 here, whereas --list returns 1 for the same finding.
        std::fprintf(stderr, "ov-grammar-sounds: warning: recording %s.mp3 names no clip\n", name.c_str());
    }
    std::printf("sounds: %zu clips, %zu synthesised, %zu from recordings, %zu written, %zu removed\n",
                clips->size() + 1, report->synthesised, report->recorded, report->written, report->removed);
    return 0;
}
