// PracticeKit: what the practice pages and the level test draw alike: pictures by name, the
// dotted separator under a question, and the measures of a question column.
#pragma once

#include "src/utils/TextColours.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Image;
class Node;
struct UiContext;
} // namespace engine

namespace app::practice {

// The width of a question, and of the row the word-block line is measured in.
inline constexpr float ITEM_WIDTH = 565.0f;
// The highlight of instructions and of the learner's answers.
inline constexpr std::uint32_t KEY_COLOR = text_colours::KEY_BLUE;
inline constexpr std::uint32_t DARK_TEXT = 0x333333;
// Space between the parts of a question.
inline constexpr float PART_GAP = 18.0f;

// The picture as a child of `parent`, or null when the package lacks it.
// The picture as a child of `parent`, or null when the package lacks it.
engine::Image* addPicture(engine::Node& parent, engine::UiContext& ui, std::string_view picture,
                          std::string name = {});
// A row of dots about `width` long (the dot picture repeats every 40 units); empty when the
// package lacks the picture.
engine::Node& addDottedLine(engine::Node& parent, engine::UiContext& ui, float width);

} // namespace app::practice
