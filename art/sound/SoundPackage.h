// SoundPackage: puts every clip the content implies, and the music, into the package's sound/
// folder. A real recording under the recordings folder wins; otherwise the clip comes from the
// cache, made once per text and voice. Clips nothing asks for any more are removed.
#pragma once

#include "art/sound/SoundClips.h"
#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace art {

struct PackageOptions {
    std::filesystem::path recordingsDir;
    std::filesystem::path cacheDir;
    std::filesystem::path packageDir; // the installation folder; clips go to its sound/
    unsigned jobs = 0;                // 0: one per core
};

struct PackageReport {
    std::size_t synthesised = 0; // clips made this run
    std::size_t recorded = 0;    // clips taken from real recordings
    std::size_t written = 0;     // package files written or replaced
    std::size_t removed = 0;     // package files no clip names any more
};

struct ClipDifferences {
    std::vector<std::string> missing; // named by the content, absent or empty in the package
    std::vector<std::string> extra;   // in the package, named by nothing
};

class SoundPackage {
public:
    [[nodiscard]] static engine::Result<PackageReport> write(const std::vector<SoundClip>& clips,
                                                             const PackageOptions& options);
    // Recordings whose file name matches no clip (a misspelt take), sorted.
    static std::vector<std::string> unusedRecordings(const std::vector<SoundClip>& clips,
                                                     const std::filesystem::path& recordingsDir);
    // Both lists sorted; the music counts as an expected clip.
    static ClipDifferences compare(const std::vector<SoundClip>& clips,
                                   const std::filesystem::path& packageDir);
};

} // namespace art
