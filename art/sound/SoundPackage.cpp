/*
 * Brings a package's sound folder in line with a clip list. SoundPackage::write first picks one
 * source file per clip, then makes the cache files that do not exist yet, copies every source into
 * the package, and last deletes package and cache files that no clip uses. Each stage starts only
 * when the one before it had no failure, so an error returns before anything unnamed is deleted.
 * Cache files are named by key and package files by clip name, which lets several clips share one
 * cached sound. unusedRecordings and compare apply the same naming rule but only look at the
 * folders.
 */
#include "art/sound/SoundPackage.h"

#include "art/generator/ParallelFor.h"
#include "art/sound/MusicLoop.h"
#include "art/sound/SpeechSynthesizer.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using engine::Error;
using engine::Result;
using engine::Status;

namespace art {

namespace {

constexpr const char* CLIP_EXTENSION = ".mp3";

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Sizes are compared first, so files of different length are told apart without being read. A
// target that does not exist yet makes file_size fail and counts as different, which leads install
// to copy.
bool sameBytes(const fs::path& a, const fs::path& b) {
    std::error_code error;
    auto sizeA = fs::file_size(a, error);
    if (error) {
        return false;
    }
    auto sizeB = fs::file_size(b, error);
    return !error && sizeA == sizeB && readBytes(a) == readBytes(b);
}

// Leaves an identical file alone, so an unchanged build touches nothing.
Result<bool> install(const fs::path& source, const fs::path& target) {
    if (sameBytes(source, target)) {
        return false;
    }
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    // The copy goes to a neighbour in the same folder and is then renamed, so the final name never
    // shows a half-written clip. A folder that could not be created shows up as the error of
    // copy_file, which overwrites the earlier code.
    fs::path partial = target.string() + ".part";
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, error);
    if (!error) {
        fs::rename(partial, target, error);
    }
    if (error) {
        fs::remove(partial);
        return Error{target.string() + ": cannot be written (" + error.message() + ")"};
    }
    return true;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// What lands at sound/<name>.mp3 and how to make it when it is not there yet.
struct Source {
    std::string name;
    // Either the recording itself or the cache file; the cache file may not exist until the
    // synthesis stage of write has run.
    fs::path file;
    bool recorded = false;
    std::string key; // cache key when synthesised
    // Null marks the music, which is rendered instead of spoken. Otherwise it points into the
    // caller's clip list.
    const SoundClip* clip = nullptr;
};

fs::path soundDir(const fs::path& packageDir) {
    return packageDir / "sound";
}

// The result is sorted and free of duplicates, and compare depends on that order for its
// set_difference.
std::set<std::string> expectedNames(const std::vector<SoundClip>& clips) {
    std::set<std::string> names{MUSIC_CLIP_NAME};
    for (const SoundClip& clip : clips) {
        names.insert(clip.name);
    }
    return names;
}

// Every file below root, relative to it; a clip's file is named as the clip plus ".mp3".
std::vector<fs::path> filesBelow(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code error;
    // A root that does not exist is treated as an empty folder, not as an error.
    if (!fs::is_directory(root, error)) {
        return files;
    }
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (error) {
            break;
        }
        if (it->is_regular_file()) {
            files.push_back(fs::relative(it->path(), root));
        }
    }
    return files;
}

// Call it only for paths that passed isClipFile, since the last four characters are cut without a
// look. generic_string gives forward slashes on every platform, as clip names have them.
std::string clipName(const fs::path& relative) {
    std::string name = relative.generic_string();
    return name.substr(0, name.size() - std::string_view(CLIP_EXTENSION).size());
}

bool isClipFile(const fs::path& relative) {
    return relative.extension() == CLIP_EXTENSION;
}

// Files with other extensions stay. A ".part" file left by an interrupted install is deleted too
// but not counted, because it never was a package clip.
std::size_t removeUnnamed(const std::set<std::string>& names, const fs::path& packageDir) {
    std::size_t removed = 0;
    std::error_code error;
    for (const fs::path& relative : filesBelow(soundDir(packageDir))) {
        bool leftover = relative.extension() == ".part";
        if (leftover || (isClipFile(relative) && !names.count(clipName(relative)))) {
            removed += fs::remove(soundDir(packageDir) / relative, error) && !leftover ? 1 : 0;
        }
    }
    // Deepest folders first, so emptied parents go too.
    std::vector<fs::path> folders;
    // The folders are collected before any is removed, so the iterator does not walk a tree that
    // changes under it.
    for (auto it = fs::recursive_directory_iterator(soundDir(packageDir), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_directory()) {
            folders.push_back(it->path());
        }
    }
    // Depth is the number of path components: "sound/grm/ls1" has three and is tried before
    // "sound/grm" with two, which may have become empty by then.
    std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const fs::path& folder : folders) {
        if (fs::is_empty(folder, error)) {
            fs::remove(folder, error);
        }
    }
    return removed;
}

// Cached clips that no current clip uses; the cache would otherwise grow with every edit.
void removeUnusedCache(const fs::path& cacheDir, const std::set<std::string>& usedKeys) {
    std::error_code error;
    // The walk is not recursive, so the "work" folder inside the cache is left alone. A cached
    // file's stem is its key.
    for (const fs::directory_entry& entry : fs::directory_iterator(cacheDir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == CLIP_EXTENSION &&
            !usedKeys.count(entry.path().stem().string())) {
            fs::remove(entry.path(), error);
        }
    }
}

Status makeMusic(const fs::path& target, const fs::path& workStem) {
    return Mp3Encoder::encode(MusicLoop::render(), MusicLoop::KILOBITS_PER_SECOND, target, workStem);
}

} // namespace

Result<PackageReport> SoundPackage::write(const std::vector<SoundClip>& clips,
                                          const PackageOptions& options) {
    // Creating "work" also creates the cache folder above it, where the finished clips go.
    fs::path workDir = options.cacheDir / "work";
    for (const fs::path& folder : {workDir, soundDir(options.packageDir)}) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) {
            return Error{folder.string() + ": cannot be created (" + error.message() + ")"};
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one.
    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());

    PackageReport report;
    std::vector<Source> sources;
    sources.reserve(clips.size() + 1);
    std::set<std::string> usedKeys;
    auto addSource = [&](const std::string& name, std::string key, const SoundClip* clip) {
        fs::path recording = options.recordingsDir / (name + CLIP_EXTENSION);
        // A recorded clip keeps its synthesised take in the cache, so taking the recording out
        // again costs nothing.
        usedKeys.insert(key);
        // An empty recordingsDir turns recordings off; without the first test the name would be
        // looked up relative to the working directory.
        if (!options.recordingsDir.empty() && isRegularFile(recording)) {
            sources.push_back({name, recording, true, {}, clip});
            ++report.recorded;
            return;
        }
        sources.push_back({name, options.cacheDir / (key + CLIP_EXTENSION), false, key, clip});
    };
    addSource(MUSIC_CLIP_NAME, MusicLoop::cacheKey(), nullptr);
    for (const SoundClip& clip : clips) {
        addSource(clip.name, SpeechSynthesizer::cacheKey(clip), &clip);
    }

    // One synthesis per cache key: clips with the same words and voice share it.
    std::map<std::string, const Source*> toMake;
    for (const Source& source : sources) {
        if (!source.recorded && !isRegularFile(source.file)) {
            // emplace keeps the first source of a key. Two jobs with one key would write the same
            // cache and work files at the same time. The pointers stay valid because nothing is
            // added to sources after this.
            toMake.emplace(source.key, &source);
        }
    }
    std::vector<const Source*> work;
    // parallelFor hands out indexes, so the map's entries are laid out in a vector.
    for (const auto& entry : toMake) {
        work.push_back(entry.second);
    }
    std::mutex errorsLock;
    std::vector<std::string> errors;
    auto fail = [&](const std::string& message) {
        // Called from several worker threads at once, in both parallel stages.
        std::lock_guard<std::mutex> lock(errorsLock);
        errors.push_back(message);
    };
    parallelFor(work.size(), jobs, [&](std::size_t i) {
        const Source& source = *work[i];
        // Keys are unique within work, so no two jobs share temporary files.
        fs::path stem = workDir / source.key;
        Status made = source.clip ? SpeechSynthesizer::synthesize(*source.clip, source.file, stem)
                                  : makeMusic(source.file, stem);
        if (!made) {
            fail(made.error().message);
        }
    });
    // A job reports at most one failure, so the difference is the number of clips made.
    report.synthesised = work.size() - errors.size();
    if (!errors.empty()) {
        // Sorting makes the reported message independent of the order in which threads finished.
        std::sort(errors.begin(), errors.end());
        return Error{std::to_string(errors.size()) + " clips could not be made; first: " + errors.front()};
    }

    std::atomic<std::size_t> written{0};
    parallelFor(sources.size(), jobs, [&](std::size_t i) {
        const Source& source = sources[i];
        // Clips with the same key copy from one cache file here, each to its own name. The result
        // is false when the package already held the same bytes, so written counts real changes
        // only.
        Result<bool> installed =
            install(source.file, soundDir(options.packageDir) / (source.name + CLIP_EXTENSION));
        if (!installed) {
            fail(installed.error().message);
        } else if (*installed) {
            ++written;
        }
    });
    report.written = written;
    if (!errors.empty()) {
        return Error{errors.front()};
    }
    report.removed = removeUnnamed(expectedNames(clips), options.packageDir);
    removeUnusedCache(options.cacheDir, usedKeys);
    return report;
}

// The music's name is among the expected ones, so a recording that replaces it is not listed.
std::vector<std::string> SoundPackage::unusedRecordings(const std::vector<SoundClip>& clips,
                                                        const fs::path& recordingsDir) {
    std::set<std::string> expected = expectedNames(clips);
    std::vector<std::string> unused;
    for (const fs::path& relative : filesBelow(recordingsDir)) {
        if (isClipFile(relative) && !expected.count(clipName(relative))) {
            unused.push_back(clipName(relative));
        }
    }
    std::sort(unused.begin(), unused.end());
    return unused;
}

ClipDifferences SoundPackage::compare(const std::vector<SoundClip>& clips, const fs::path& packageDir) {
    std::set<std::string> expected = expectedNames(clips);
    std::set<std::string> present;
    ClipDifferences differences;
    std::error_code error;
    for (const fs::path& relative : filesBelow(soundDir(packageDir))) {
        if (!isClipFile(relative)) {
            continue;
        }
        std::string name = clipName(relative);
        if (!expected.count(name)) {
            // An empty file with an expected name is not added to present, so it ends up in
            // missing and not in extra.
            differences.extra.push_back(name);
        } else if (fs::file_size(soundDir(packageDir) / relative, error) > 0 && !error) {
            present.insert(name);
        }
    }
    std::set_difference(expected.begin(), expected.end(), present.begin(), present.end(),
                        std::back_inserter(differences.missing));
    // Directory order is unspecified, so extra needs sorting; missing comes out sorted from the
    // two sets.
    std::sort(differences.extra.begin(), differences.extra.end());
    return differences;
}

} // namespace art
