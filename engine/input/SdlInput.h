// Translation of SDL events into InputEvent: a pure function, like a platform backend.
#pragma once

#include "engine/core/StageLayout.h"
#include "engine/input/InputEvent.h"

#include <optional>

union SDL_Event;

namespace engine {

// Mouse and finger positions become stage coordinates; the mouse stands in for the one finger.
[[nodiscard]] std::optional<InputEvent> translateSdlEvent(const SDL_Event& event, const StageLayout& layout);

} // namespace engine
