/*
 * Lays out one conversation line as a pressable bubble with a Korean label, an optional
 * translation label and optional buttons beside it. The constructor measures the wrapped texts to
 * fix the bubble's width; after that only the height changes, through setVisibleHeight(). Taps are
 * sent out as events carrying the sequence number, and the balloon does not unfold itself: its
 * owner calls expand() or callapse(), which bring the toggle into step and run one height
 * animation at a time. The static helpers choose and parse the texts without needing a balloon.
 */
#include "src/view/study/SpeechBalloon.h"

#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "src/content/ContentMarkup.h"
#include "src/content/StudyContent.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

namespace {

// The bubble pictures keep their corners in a fixed frame (picture units).
constexpr engine::Rect BUBBLE_CENTRE{35, 30, 431, 22};
constexpr const char* TEXT_STYLE = "darkFontStyles";
constexpr float TEXT_SIZE = 24.0f;
constexpr float TRANSLATION_SIZE = 22.0f;
constexpr const char* TOGGLE_FOLDED = "btn_trans_s";
constexpr const char* TOGGLE_UNFOLDED = "btn_trans_n";
constexpr const char* INFO_UP = "btn_info_n";
constexpr const char* INFO_DOWN = "btn_info_s";
constexpr float BUTTON_SIZE = 54.0f; // the toggle's and the info button's pictures
// The bubble's body ends this far above its bottom edge; below it only the tail.
constexpr float TAIL_HEIGHT = 8.0f;
constexpr std::string_view UNDERLINE_OPEN = "<u>";
constexpr std::string_view UNDERLINE_CLOSE = "</u>";

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. A Korean
// syllable takes three bytes, such as EA B0 80, and only EA is counted, so the result is 1.
std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Drops everything from "<" through the next ">". A "<" that is never closed drops the rest of the
// text, and a ">" standing alone is dropped too.
std::string withoutTags(std::string_view text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            plain += c;
    }
    return plain;
}

std::shared_ptr<engine::TextFormat> textFormat(const engine::StyleRegistry& styles, float size) {
    auto shared = styles.format(TEXT_STYLE);
    // Copies the registry's format, because changing the size and alignment on the shared one
    // would restyle every other text using it. An unknown style falls back to the default format.
    auto format = std::make_shared<engine::TextFormat>(shared ? *shared : engine::TextFormat{});
    format->size = size;
    format->align = engine::HAlign::Left;
    format->verticalAlign = engine::VAlign::Top;
    return format;
}

} // namespace

// The bubble: a button whose face holds the stretched picture and the texts, so that all of it
// shrinks together while pressed; its height follows the balloon's visible height.
class SpeechBalloon::Bubble final : public engine::Button {
public:
    Bubble(engine::UiContext& ui, Mode mode)
        : Button(ui) {
        setName("speechBubble");
        // The mode's number picks the picture: a learner's line uses "speechBubble0_n", a
        // partner's "speechBubble1_n". When the picture is not found, _picture stays null and the
        // bubble shows only its texts.
        const std::string picture = "speechBubble" + std::to_string(static_cast<int>(mode)) + "_n";
        if (auto region = ui.styles.picture(picture))
            _picture = &_face->emplaceChild<engine::NineSlice>(*region, BUBBLE_CENTRE, "bubblePicture");
        setPressedScale(PRESSED_SCALE);
    }

    // The texts go in front of the picture.
    template <typename T, typename... Args>
    T& addToFace(Args&&... args) {
        return _face->emplaceChild<T>(std::forward<Args>(args)...);
    }

    void resize(float width, float height) {
        // Stored before the refresh, since layoutFace() takes the button's size from it.
        _bubbleSize = {width, height};
        refresh();
    }

    [[nodiscard]] std::string describe() const override { return "SpeechBubble"; }

protected:
    void layoutFace() override {
        _size = _bubbleSize;
        invalidateBounds();
        if (_picture)
            _picture->setSize(_size.x, _size.y);
        // Pivot and position are both the centre, so the pressed face shrinks towards its middle
        // instead of its top left corner, and lies exactly over the button at scale 1.
        _face->setPivot(_size.x / 2, _size.y / 2);
        _face->setPosition(_size.x / 2, _size.y / 2);
        _face->setScale(_pressed && _touchInside ? _pressedScale : 1.0f);
    }

private:
    engine::NineSlice* _picture = nullptr;
    engine::Vec2 _bubbleSize;
};

SpeechBalloon::SpeechBalloon(engine::UiContext& ui, std::string ani, std::string korean,
                             std::string translation, Mode mode, std::vector<std::string> images,
                             std::string alt, LearnerGender gender)
    : Node("speechBalloon")
    , _ui(ui)
    , _ani(std::move(ani))
    , _dlg(std::move(korean))
    , _mode(mode)
    , _images(std::move(images))
    , _alt(std::move(alt)) {
    const bool withInfo = namesInfo();
    const bool withToggle = !translation.empty();
    // Long lines wrap earlier when the buttons beside them need the room.
    const float buttons =
        (withToggle || withInfo ? BUTTON_GAP + BUTTON_SIZE : 0.0f) + (withInfo ? INFO_OFFSET : 0.0f);
    // With a toggle alone the buttons take 56, leaving 630 - 56 - 40 - 20 = 514, so the limit of
    // 480 holds. An info button raises that to 112 and the text wraps at 458.
    const float wrap = std::min(TEXT_WIDTH, ROW_WIDTH - buttons - TAIL_SIDE - TEXT_SIDE);
    const float textX = mode == Mode::Learner ? TAIL_SIDE : TEXT_SIDE;

    _bubble = &emplaceChild<Bubble>(ui, mode);
    _korean =
        &_bubble->addToFace<engine::Label>(koreanText(_dlg, _alt, gender), textFormat(ui.styles, TEXT_SIZE));
    _korean->setName("koreanText");
    _korean->setWordWrap(engine::WordWrap::Yes);
    _korean->setWidth(wrap);
    _korean->setPosition(textX, TEXT_TOP);
    float textWidth = _korean->textWidth();
    if (withToggle) {
        _translation =
            &_bubble->addToFace<engine::Label>(std::string(), textFormat(ui.styles, TRANSLATION_SIZE));
        _translation->setName("translationText");
        // Set as plain text here rather than through the constructor, so that characters such as
        // "<" in a translation are not read as markup.
        _translation->setText(std::move(translation), engine::Markup::Plain);
        _translation->setWordWrap(engine::WordWrap::Yes);
        _translation->setWidth(wrap);
        _translation->setPosition(textX, TEXT_TOP + _korean->textHeight() + TRANSLATION_GAP);
        _translation->setAlpha(TRANSLATION_ALPHA);
        _translation->setVisible(false);
        // The bubble is as wide as the wider text, so unfolding only changes its height.
        textWidth = std::max(textWidth, _translation->textWidth());
    }
    // Rounded up so that the bubble is never narrower than its text: a text 200.3 wide gives 201 +
    // 40 + 20 = 261. It must be known before setVisibleHeight(), which passes it to the bubble.
    _bubbleWidth = std::ceil(textWidth) + TAIL_SIDE + TEXT_SIDE;
    setVisibleHeight(foldedHeight());
    // The sequence number is read at the press, so setSequence() may follow construction.
    _bubble->onTriggered = [this] {
        dispatchEvent(engine::Event{SELECT, _sequence});
    };
    if (withToggle || withInfo)
        addButtons(ui);
    // addButtons() makes the toggle even for a line with only an info button; hiding it keeps the
    // info button at its usual distance from the bubble.
    if (!withToggle && _toggle)
        _toggle->setVisible(false);
}

void SpeechBalloon::addButtons(engine::UiContext& ui) {
    // Beside the bubble on the side away from its tail's edge: right of a learner's, left of a partner's.
    const float side = _mode == Mode::Learner ? 1.0f : -1.0f;
    // Positions count from the bubble's left edge. Beside a learner's bubble 261 wide the toggle
    // stands at 263 and the info button at 319; beside a partner's they stand at -56 and -112,
    // outside the balloon's origin.
    const float toggleX = _mode == Mode::Learner ? _bubbleWidth + BUTTON_GAP : -BUTTON_GAP - BUTTON_SIZE;
    // Centred on the folded body without its tail: a text 30 high gives a folded height of 72, so
    // y is (72 - 8 - 54) / 2 = 5. The buttons keep this place while the bubble unfolds.
    const float y = std::round((foldedHeight() - TAIL_HEIGHT - BUTTON_SIZE) / 2);
    _toggle = &emplaceChild<engine::ToggleButton>(ui);
    _toggle->setName("translationToggle");
    _toggle->setSkins(TOGGLE_FOLDED);
    _toggle->setSelectedSkins(TOGGLE_UNFOLDED);
    _toggle->setPosition(toggleX, y);
    _toggle->onChange = [this](engine::ToggleButton& toggle, engine::ChangeCause cause) {
        // Only the learner's taps are reported. A change made by code would otherwise come back to
        // the page as a new request.
        if (cause != engine::ChangeCause::Tap)
            return;
        dispatchEvent(engine::Event{CHANGE, Change{_sequence, toggle.isSelected()}});
    };
    if (!namesInfo())
        return;
    _info = &emplaceChild<engine::Button>(ui);
    _info->setName("infoButton");
    _info->setSkins(INFO_UP, INFO_DOWN);
    _info->setPosition(toggleX + side * INFO_OFFSET, y);
    _info->onTriggered = [this] {
        dispatchEvent(engine::Event{ON_INFO, _sequence});
    };
}

// The main text decides, whichever variant is shown.
bool SpeechBalloon::namesInfo() const {
    return _dlg.find(UNDERLINE_OPEN) != std::string::npos;
}

std::string SpeechBalloon::koreanText(std::string_view dlg, std::string_view alt, LearnerGender gender) {
    // Counts characters, not bytes: a single Korean syllable is three bytes long and would pass a
    // test on the byte length.
    const std::string_view shown = gender == LearnerGender::Female && characterCount(alt) > 1 ? alt : dlg;
    return ContentMarkup::convertColors(shown, KEY_COLOR, KEY_COLOR);
}

std::string SpeechBalloon::translationText(const TranslationLine& line, LearnerGender gender) {
    return gender == LearnerGender::Female && !line.alt.empty() ? line.alt : line.dlg;
}

std::string SpeechBalloon::underlinedWords(std::string_view dlg) {
    const std::size_t open = dlg.find(UNDERLINE_OPEN);
    if (open == std::string_view::npos)
        return {};
    const std::size_t start = open + UNDERLINE_OPEN.size();
    const std::size_t close = dlg.find(UNDERLINE_CLOSE, start);
    // In "Go to <u>Seoul</u>" the span starts at 9 and closes at 14, giving the five characters
    // "Seoul". Without a closing tag it runs to the end of the line. Other tags inside the span
    // are removed.
    return withoutTags(dlg.substr(start, close == std::string_view::npos ? close : close - start));
}

// The result points into `records`, so it is valid only while that vector lives unchanged.
const InfoRecord* SpeechBalloon::infoFor(std::string_view dlg, const std::vector<InfoRecord>& records) {
    if (records.empty())
        return nullptr;
    const std::string words = underlinedWords(dlg);
    auto match = std::find_if(records.begin(), records.end(), [&](const InfoRecord& record) {
        // The check for empty words keeps a line without an underlined span from matching a record
        // with an empty title; such a line gets the first record.
        return !words.empty() && record.title == words;
    });
    return match != records.end() ? &*match : &records.front();
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and a comma at the end adds an empty name.
// Only an empty value gives no names.
std::vector<std::string> SpeechBalloon::pictureNames(std::string_view img) {
    std::vector<std::string> names;
    if (img.empty())
        return names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = img.find(',', start);
        names.emplace_back(img.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return names;
        start = comma + 1;
    }
}

engine::Button& SpeechBalloon::bubble() const {
    return *_bubble;
}

float SpeechBalloon::foldedHeight() const {
    return TEXT_TOP + _korean->textHeight() + FOLDED_BOTTOM;
}

float SpeechBalloon::unfoldedHeight() const {
    if (!_translation)
        return foldedHeight();
    return foldedHeight() + TRANSLATION_GAP + _translation->textHeight();
}

// The state is set before animateTo(), which fades the translation only while _unfolded is true.
// The toggle is changed without notifying, so no event is sent. The text starts from full
// transparency even if it was already showing.
engine::AnimationHandle SpeechBalloon::expand() {
    _unfolded = true;
    if (_toggle)
        _toggle->setSelected(true, engine::ChangeCause::Code, engine::Notify::No);
    if (_translation) {
        _translation->setVisible(true);
        _translation->setAlpha(0.0f);
    }
    return animateTo(unfoldedHeight(), TRANSLATION_ALPHA);
}

engine::AnimationHandle SpeechBalloon::callapse() {
    _unfolded = false;
    if (_toggle)
        _toggle->setSelected(false, engine::ChangeCause::Code, engine::Notify::No);
    // The text disappears at once and only the height is animated, so it does not hang below the
    // shrinking bubble.
    if (_translation)
        _translation->setVisible(false);
    return animateTo(foldedHeight(), 0.0f);
}

engine::AnimationHandle SpeechBalloon::animateTo(float height, float translationAlpha) {
    // Two running animations would both write the height. The new one reads the current height, so
    // reversing halfway continues from there.
    _unfolding.kill();
    // Tied to the balloon's lifetime, since the callbacks below use the balloon and its label.
    auto& tween = _ui.app.animator().tween({this, lifetime().weak()}, engine::Seconds{UNFOLD_SECONDS},
                                           {.ease = engine::Ease::QuadOut});
    tween.to([this] { return _visibleHeight; }, [this](float h) { setVisibleHeight(h); }, height);
    if (_translation && _unfolded) {
        engine::Label* translation = _translation;
        tween.to([translation] { return translation->alpha(); },
                 [translation](float a) { translation->setAlpha(a); }, translationAlpha);
    }
    _unfolding = tween.handle();
    return _unfolding;
}

// Keeps the reported height and the drawn bubble equal; every height change goes through here.
void SpeechBalloon::setVisibleHeight(float height) {
    _visibleHeight = height;
    _bubble->resize(_bubbleWidth, height);
}

} // namespace app
