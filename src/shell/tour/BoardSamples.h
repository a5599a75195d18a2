// BoardSamples: the posts, replies and learners the community's tour parts show, written into the
// server the tour talks to (once: a server that holds them already is left as it is).
#pragma once

#include "engine/core/Result.h"

namespace app {

class TourContext;

// Needs a server; the run's avatar is rebuilt from the save record afterwards.
[[nodiscard]] engine::Status writeBoardSamples(TourContext& tour);
// Lets the replies in flight arrive (the blocking spinner has gone).
[[nodiscard]] engine::Status waitForServer(TourContext& tour);
// Lets the profile pictures in view arrive from the picture server (those that come at all).
void waitForPictures(TourContext& tour);

} // namespace app
