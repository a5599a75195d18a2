// GrammarPage: one grammar point on a vertically scrolling panel - the explanation card (heading,
// description, picture, example bars with their recordings, reference line) and, drawn on demand
// below it, the comparison card. The study screen shows one per grammar entry; the game opens one
// over itself. It reads the chapter from CacheData only to name the recordings.
#pragma once

#include "engine/ui/ScrollContainer.h"
#include "src/content/StudyContent.h"
#include "src/utils/TextColours.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Label;
class Node;
} // namespace engine

namespace app {

class GrammarPage final : public engine::ScrollContainer {
public:
    // Empty space at the top of the panel, under the study screen's top bar.
    static constexpr float TOP_SPACE = 150.0f;
    static constexpr float CARD_WIDTH = 616.0f;
    static constexpr float TEXT_SIZE = 26.0f;
    static constexpr float DESCRIPTION_WRAP = 555.0f;
    static constexpr float EXAMPLE_WRAP = 510.0f;
    static constexpr float MARKED_EXAMPLE_WRAP = 492.0f;
    static constexpr float NOTE_WRAP = 500.0f;
    static constexpr float NOTE_ALPHA = 0.7f;
    // The example text stands this far right of and below its bar's corner; the mark 500 right.
    static constexpr float EXAMPLE_INSET_X = 20.0f;
    static constexpr float EXAMPLE_INSET_Y = 10.0f;
    static constexpr float MARK_X = 500.0f;
    static constexpr std::uint32_t KEY_COLOR = text_colours::KEY_BLUE;
    static constexpr std::uint32_t FOCUS_COLOR = text_colours::ORANGE;
    // The comparison card's background: strips every 35 from 25 down, then the bottom piece.
    static constexpr float STRIP_START = 25.0f;
    static constexpr float STRIP_STEP = 35.0f;
    static constexpr float SIMILAR_TITLE_MIN_WIDTH = 180.0f;
    static constexpr double COMPARISON_FADE_SECONDS = 0.3;
    static constexpr const char* INTRO_TITLE = "문법 소개";
    static constexpr const char* SIMILAR_TITLE = "비슷해요";

    // `pageIndex`: the entry's position among its chapter's entries, from 0. The panel is `width`
    // by `height`; the cards are centred in its width.
    GrammarPage(engine::UiContext& ui, GrammarEntry entry, int pageIndex, float width, float height);

    [[nodiscard]] const std::string& titleText() const { return _entry.title; }
    [[nodiscard]] bool isDrawSubContent() const { return _isDrawSubContent; }
    [[nodiscard]] int pageIndex() const { return _pageIndex; }
    [[nodiscard]] const GrammarEntry& entry() const { return _entry; }

    // Draws the comparison card, once; nothing when the entry has none ("sub_desc" empty).
    void drawMore();

    // Keeps this much room below the content at the end of the scroll, for a button that floats
    // over the panel's bottom.
    void setBottomInset(float inset);

    // Every example bar drawn so far; bar n plays example number n.
    [[nodiscard]] const std::vector<engine::Button*>& exampleBars() const { return _bars; }
    // The recording of example `number` of page `pageIndex` of a chapter, all counted from 0:
    // "grm/ls1/ch3/2/ex4".
    [[nodiscard]] static std::string clipName(int lesson, int chapter, int pageIndex, int number);

    [[nodiscard]] std::string describe() const override { return "GrammarPage"; }

private:
    // How one card draws its example bars.
    struct BarLook {
        const char* picture;
        // The picture's fixed centre; none: the corners of the explanation's bar, whatever its size.
        std::optional<engine::Rect> centre;
        float gapWithoutNote;
    };

    void drawExplanation();
    // Lays the items of `items` with the notes of `notes` into `card` from `y` down; returns the
    // position below the last one.
    float addExamples(engine::Node& card, std::string_view items, std::string_view notes, const BarLook& look,
                      float y);
    float addExample(engine::Node& card, const std::string& item, const std::string& note,
                     const BarLook& look, float y);
    // A rich text at (x, y) of `card`, wrapping at `wrap`.
    engine::Label& addText(engine::Node& card, const std::string& name, std::string text, float x, float y,
                           float wrap);
    // A picture of `card`, centred, or null when the store has none of that name.
    engine::Node* addCentredPicture(engine::Node& card, const std::string& name, float y, float scale);
    engine::Label& addReference(engine::Node& parent, const std::string& name, const std::string& text,
                                float right, float y);
    void playExample(int number) const;
    void updateScrollHeight();

    engine::UiContext& _ui;
    GrammarEntry _entry;
    int _pageIndex = 0;
    float _cardX = 0.0f;
    bool _isDrawSubContent = false;
    int _exampleNumber = 0;
    std::vector<engine::Button*> _bars;
    // The lowest point drawn so far, in the panel's content space.
    float _contentBottom = 0.0f;
    // Where the comparison card starts, below the explanation card and its reference line.
    float _comparisonTop = 0.0f;
    float _bottomInset = 0.0f;
};

} // namespace app
