/*
 * Shows a score as centred text above a bar whose filled part is the full fill picture cut off by
 * a clip rectangle, so the picture is not stretched. The layout is done once in the constructor;
 * showing another score takes a new ScoreBar.
 */
#include "src/component/ScoreBar.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "src/component/PracticeKit.h"
#include "src/utils/TextColours.h"

#include <algorithm>

namespace app {

namespace {

// The fill of the bar picture runs from x 8 to x 412.
constexpr float FILL_START = 8.0f;
constexpr float FILL_LENGTH = 404.0f;
constexpr std::uint32_t SCORE_TEXT = text_colours::SCORE;
constexpr float SCORE_SIZE = 40.0f;

} // namespace

ScoreBar::ScoreBar(engine::UiContext& ui, int score)
    : Node("scoreBar") {
    setTouchable(false);
    // Clamped before use so that text and bar agree: a score of 130 reads and draws as 100.
    score = std::clamp(score, 0, 100);
    auto& text = emplaceChild<engine::Label>(ui, scoreText(score), "large-dark-font-style");
    text.setName("score");
    text.format().size = SCORE_SIZE;
    text.format().color = engine::Color::fromRgb(SCORE_TEXT);
    text.format().align = engine::HAlign::Centre;
    text.format().verticalAlign = engine::VAlign::Centre;
    text.setWidth(WIDTH);
    text.setHeight(TEXT_HEIGHT);

    if (auto* bar = practice::addPicture(*this, ui, "prt_scoreBar", "bar"))
        bar->setY(TEXT_HEIGHT);
    auto& fill = emplaceChild<engine::Node>("fill");
    fill.setY(TEXT_HEIGHT);
    // The clip starts at the picture's left edge and so includes the 8 units before the fill. A
    // score of 0 clips at 8, 50 at 8 + 202 = 210 and 100 at 412.
    fill.setClipRect(
        engine::Rect{0, 0, FILL_START + FILL_LENGTH * static_cast<float>(score) / 100.0f, BAR_HEIGHT});
    practice::addPicture(fill, ui, "prt_scoreFill");
}

} // namespace app
