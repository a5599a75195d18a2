// MusicLoop: the game's background music, a short light tune rendered sample by sample. Notes that
// ring past the end are folded back onto the start, so the loop has no seam.
#pragma once

#include "art/sound/Mp3Encoder.h"

#include <string>

namespace art {

class MusicLoop {
public:
    static constexpr int SAMPLE_RATE = 22050;
    static constexpr int KILOBITS_PER_SECOND = 48;

    static Pcm render();
    // Changes when the tune or its sound changes.
    static std::string cacheKey();
};

} // namespace art
