// SummaryColumns: today's gold, the study days and the consecutive days in three columns titled
// "금화", "학습일" and "연속일", as the profile screen's status page and the status screen's
// first page show them.
#pragma once

#include "engine/display/Node.h"

#include <array>
#include <string>

namespace engine {
class Label;
struct UiContext;
} // namespace engine

namespace app {

class SummaryColumns final : public engine::Node {
public:
    static constexpr std::array<const char*, 3> TITLES{"금화", "학습일", "연속일"};
    static constexpr float TITLE_SIZE = 22.0f;
    static constexpr float VALUE_SIZE = 38.0f;
    static constexpr float VALUE_TOP = 34.0f;
    static constexpr float HEIGHT = 86.0f;

    // Three columns across `width`; values in the order of TITLES.
    SummaryColumns(engine::UiContext& ui, float width, const std::array<int, 3>& values);

    // The value of column 0-2 ("goldToday", "studyDays", "consecutiveDays").
    [[nodiscard]] engine::Label& value(int column) const {
        return *_values.at(static_cast<std::size_t>(column));
    }

    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, _width, HEIGHT}; }
    [[nodiscard]] std::string describe() const override { return "SummaryColumns"; }

private:
    float _width;
    std::array<engine::Label*, 3> _values{};
};

} // namespace app
