// SpeechBalloon: one line of the chapter's conversation - its Korean text in a bubble that plays
// the line when pressed, the translation it unfolds under it, the translation toggle and, for a
// line that names a place or thing, the info button. It tells the page by bubbling events.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "src/utils/TextColours.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class Label;
class ToggleButton;
struct UiContext;
} // namespace engine

namespace app {

struct InfoRecord;
struct TranslationLine;

// The learner's avatar decides which variant of a line is shown and heard.
enum class LearnerGender { Male, Female };

class SpeechBalloon final : public engine::Node {
public:
    // The learner's own line (bubble on the left) or the partner's (on the right); the number
    // is part of the bubble picture's name.
    enum class Mode { Learner = 0, Partner = 1 };

    // Events, bubbling: the bubble pressed (payload: the sequence number), the translation
    // toggled (payload: Change), the info button pressed (payload: the sequence number).
    static constexpr const char* SELECT = "select";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* ON_INFO = "onInfo";
    struct Change {
        int sequence = 0;
        bool unfolded = false;
    };

    static constexpr std::uint32_t KEY_COLOR = text_colours::BALLOON_KEY;
    static constexpr float TEXT_WIDTH = 480.0f; // the Korean text wraps here
    static constexpr float TEXT_TOP = 20.0f;
    static constexpr float TEXT_SIDE = 20.0f;     // right of a learner's text, left of a partner's
    static constexpr float TAIL_SIDE = 40.0f;     // on the side of the bubble's tail
    static constexpr float FOLDED_BOTTOM = 22.0f; // under the last text, the tail's room included
    static constexpr float TRANSLATION_GAP = 6.0f;
    static constexpr float TRANSLATION_ALPHA = 0.8f;
    static constexpr float PRESSED_SCALE = 0.98f;
    static constexpr double UNFOLD_SECONDS = 0.3;
    static constexpr float BUTTON_GAP = 2.0f;   // between the bubble and its toggle
    static constexpr float INFO_OFFSET = 56.0f; // the info button stands this much further out
    // The widest a balloon may be with its buttons, so that they stay on a 640-wide stage with
    // its 10-unit margin.
    static constexpr float ROW_WIDTH = 630.0f;

    // `korean` and `alt` are the line's "dlg" and "alt" as written; `gender` chooses the one
    // shown. `translation` is the plain text to unfold (none: no toggle).
    SpeechBalloon(engine::UiContext& ui, std::string ani, std::string korean, std::string translation,
                  Mode mode, std::vector<std::string> images, std::string alt, LearnerGender gender);

    // The Korean text a learner sees: "alt" for a female learner when it is longer than one
    // character, else "dlg"; key spans in the key colour.
    [[nodiscard]] static std::string koreanText(std::string_view dlg, std::string_view alt,
                                                LearnerGender gender);
    // A translation record's text for the learner: its "alt" for a female learner when there is
    // one, else its "dlg".
    [[nodiscard]] static std::string translationText(const TranslationLine& line, LearnerGender gender);
    // The words of the line's first underlined span, without markup; empty for none.
    [[nodiscard]] static std::string underlinedWords(std::string_view dlg);
    // The record about those words; the first record when no title matches, null when there are none.
    [[nodiscard]] static const InfoRecord* infoFor(std::string_view dlg,
                                                   const std::vector<InfoRecord>& records);
    // Pictures of an "img" value, split at "," and taken as written.
    [[nodiscard]] static std::vector<std::string> pictureNames(std::string_view img);

    void setSequence(int sequence) { _sequence = sequence; }
    [[nodiscard]] int sequence() const { return _sequence; }
    [[nodiscard]] Mode mode() const { return _mode; }
    [[nodiscard]] const std::string& animationName() const { return _ani; }
    [[nodiscard]] const std::vector<std::string>& images() const { return _images; }
    [[nodiscard]] const std::string& koreanSource() const { return _dlg; }
    [[nodiscard]] const std::string& altText() const { return _alt; }
    [[nodiscard]] bool hasInfo() const { return _info != nullptr; }
    [[nodiscard]] bool isUnfolded() const { return _unfolded; }

    // Shows the translation and grows the bubble to its unfolded height over 0.3 s;
    // callapse() hides it and shrinks the bubble back. Each returns the running animation.
    engine::AnimationHandle expand();
    engine::AnimationHandle callapse();

    // The bubble's height now, growing and shrinking with the animations.
    [[nodiscard]] float getVisibleHeight() const { return _visibleHeight; }
    [[nodiscard]] float foldedHeight() const;
    [[nodiscard]] float unfoldedHeight() const;
    [[nodiscard]] float bubbleWidth() const { return _bubbleWidth; }

    [[nodiscard]] engine::Button& bubble() const;
    [[nodiscard]] engine::ToggleButton* translationToggle() const { return _toggle; }
    [[nodiscard]] engine::Button* infoButton() const { return _info; }
    [[nodiscard]] engine::Label& koreanLabel() const { return *_korean; }
    [[nodiscard]] engine::Label* translationLabel() const { return _translation; }

    [[nodiscard]] std::string describe() const override { return "SpeechBalloon"; }

private:
    class Bubble;

    void addButtons(engine::UiContext& ui);
    [[nodiscard]] bool namesInfo() const;
    engine::AnimationHandle animateTo(float height, float translationAlpha);
    void setVisibleHeight(float height);

    engine::UiContext& _ui;
    std::string _ani;
    std::string _dlg;
    Mode _mode;
    std::vector<std::string> _images;
    std::string _alt;
    int _sequence = 0;
    bool _unfolded = false;
    float _bubbleWidth = 0.0f;
    float _visibleHeight = 0.0f;
    Bubble* _bubble = nullptr;
    engine::Label* _korean = nullptr;
    engine::Label* _translation = nullptr;
    engine::ToggleButton* _toggle = nullptr;
    engine::Button* _info = nullptr;
    engine::AnimationHandle _unfolding;
};

} // namespace app
