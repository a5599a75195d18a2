// ShotCheck: what every picture of the tour is checked for: the engine's screen checks (texts
// cut off or off their picture, touch controls overlapping or too small, faint texts), and the
// interface texts: a key shown instead of its text, a text of another interface language than
// the one the screen is shown in (the Korean texts the screens fix are not in the text tables,
// so they never count).
#pragma once

#include "engine/core/Pixels.h"

#include <string>
#include <vector>

namespace engine::testing {
class UiDriver;
}

namespace app {

enum class TouchSizes { Unchecked, Checked };

// Each finding as one line: "<check>: <what>".
// `screenId` is the navigator's top screen (its fixed texts are left alone).
[[nodiscard]] std::vector<std::string> checkShot(engine::testing::UiDriver& ui, const engine::Pixels& shot,
                                                 const std::string& screenId, TouchSizes sizes);

// The interface texts alone, for a screen shown in `language`: texts of other languages' tables
// and keys in place of texts, but not the texts `screenId` fixes whatever the language.
[[nodiscard]] std::vector<std::string> checkInterfaceTexts(const std::vector<std::string>& texts,
                                                           const std::string& language,
                                                           const std::string& screenId);

} // namespace app
