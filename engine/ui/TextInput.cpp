/*
 * Edits text as an array of code points with a caret index into it, and mirrors it in UTF-8 for
 * callers. Typed text passes through the filter and the length limit in insert, while an IME
 * composition is kept apart and only drawn at the caret until it is committed. Edits end in
 * changed, which updates the UTF-8 copy, redraws and then tells onChange. Drawing is done by
 * refresh, which recomputes labels, caret and underline from the current state. Focus belongs to
 * the application: focus and clearFocus only ask for it, and the FOCUS_IN and FOCUS_OUT listeners
 * do the work.
 */
#include "engine/ui/TextInput.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace engine {

namespace {

constexpr float PADDING = 10.0f;
constexpr float CARET_WIDTH = 2.0f;
constexpr char32_t MASK_CHARACTER = U'\u2022';
// The caret is shown, then hidden, for this long each; typing or moving it shows it again.
constexpr Seconds CARET_BLINK{0.5};

// Turns UTF-8 into code points, where the lead byte tells how many continuation bytes follow. C3
// A9 gives one extra byte: 0xC3 & 0x1F is 3, shifted left by 6 is 0xC0, and with 0x29 from the
// second byte makes U+00E9.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            ++i; // a broken byte is dropped
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // After a bad sequence only its first byte is skipped, so a valid character starting right
        // behind it is still read.
        i += ok ? extra + 1 : 1;
        if (ok)
            out.push_back(cp);
    }
    return out;
}

// The inverse of decodeUtf8, choosing one to four bytes by the size of the code point. The mask
// character U+2022 lies below 0x10000 and becomes E2 80 A2.
std::string encodeUtf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::shared_ptr<TextFormat> formatOf(const std::optional<StyledFormat>& styled) {
    return styled ? styled->forControl() : std::make_shared<TextFormat>();
}

} // namespace

TextInput::TextInput(UiContext& ui, float width, float height, std::string styleName)
    : _ui(ui)
    , _width(std::max(width, 0.0f))
    , _height(std::max(height, 0.0f)) {
    const Look& look = ui.styles.look(ControlKind::TextInput, styleName);
    _disabledBackgroundAlpha = look.disabledBackgroundAlpha;
    if (auto picture = ui.styles.picture(look.background)) {
        if (look.backgroundCentre) {
            auto& slice = emplaceChild<NineSlice>(*picture, *look.backgroundCentre, "background");
            slice.setSize(_width, _height);
            _background = &slice;
        } else {
            auto& image = emplaceChild<Image>(*picture, "background");
            image.setSize(_width, _height);
            _background = &image;
        }
        _background->setTouchable(false);
    }
    _textArea = &emplaceChild<Node>("textArea");
    _textArea->setTouchable(false);
    // At a width of 200 the clip runs from x 5 to 195, while text starts at 10 and is laid out 180
    // wide, which leaves the caret room at both ends.
    _textArea->setClipRect(Rect{PADDING / 2, 0, _width - PADDING, _height});
    _promptLabel = &_textArea->emplaceChild<Label>(std::string(), formatOf(look.prompt));
    _promptLabel->setName("prompt");
    _label = &_textArea->emplaceChild<Label>(std::string(), formatOf(look.text));
    _label->setName("text");
    _compositionLine = &_textArea->emplaceChild<Quad>(0.0f, 2.0f, Color{0, 0, 0, 1}, "composition");
    _caretQuad = &_textArea->emplaceChild<Quad>(CARET_WIDTH, 0.0f, Color{0, 0, 0, 1}, "caret");
    _caretQuad->setVisible(false);
    _lines = look.multiline ? Lines::Multiple : Lines::Single;

    addEventListener(TOUCH, [this](Event& event) {
        if (const auto* touch = event.payloadAs<TouchEvent>(); touch && touch->isTap())
            focus();
    });
    addEventListener(TEXT_INPUT, [this](Event& event) {
        if (const auto* typed = event.payloadAs<TextEvent>()) {
            // The committed text replaces the composition, so that is cleared first; otherwise the
            // redraw in insert would show both.
            _composition.clear();
            insert(decodeUtf8(typed->text));
        }
    });
    addEventListener(TEXT_EDITING, [this](Event& event) {
        if (const auto* editing = event.payloadAs<TextEvent>()) {
            // A composition stays out of _chars, so the length, the filter and onChange know
            // nothing of it until it arrives as TEXT_INPUT.
            _composition = editing->text;
            refresh();
        }
    });
    addEventListener(KEY_DOWN, [this](Event& event) {
        if (const auto* key = event.payloadAs<KeyEvent>())
            handleKey(*key);
    });
    addEventListener(FOCUS_IN, [this](Event&) { gainedFocus(); });
    addEventListener(FOCUS_OUT, [this](Event&) { lostFocus(); });
    // Comes last because refresh uses both labels, the caret and the composition line without
    // checking them for null.
    refresh();
}

TextInput::~TextInput() {
    // The touch listener on the root captures this field, so it has to go before the field does.
    stopWatching();
    // A field going away tells no one: its listeners must not run half destroyed.
    removeEventListeners(FOCUS_OUT);
    if (hasFocus())
        _ui.app.setTextFocus(nullptr);
}

// The comparison is made on decoded characters, so text that differs only in broken bytes counts
// as unchanged and calls nothing. Otherwise the caret goes to the end, and _text is encoded again
// from the decoded characters, without those bytes.
void TextInput::setText(std::string text, Notify notify) {
    std::u32string chars = decodeUtf8(text);
    if (chars == _chars)
        return;
    _chars = std::move(chars);
    _caret = _chars.size();
    _text = encodeUtf8(_chars);
    refresh();
    if (notify == Notify::Yes && onChange)
        onChange();
}

void TextInput::setSize(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    if (width == _width && height == _height)
        return;
    _width = width;
    _height = height;
    // The background is an Image, a NineSlice or null; a null pointer fails both casts, so a field
    // without a picture skips this.
    if (auto* image = dynamic_cast<Image*>(_background))
        image->setSize(_width, _height);
    else if (auto* slice = dynamic_cast<NineSlice*>(_background))
        slice->setSize(_width, _height);
    _textArea->setClipRect(Rect{PADDING / 2, 0, _width - PADDING, _height});
    notifyResized();
    refresh();
}

void TextInput::setPrompt(std::string prompt) {
    _promptLabel->setText(std::move(prompt), Markup::Plain);
    refresh();
}

void TextInput::setMasked(bool masked) {
    _masked = masked;
    refresh();
}

void TextInput::setLines(Lines lines) {
    _lines = lines;
    refresh();
}

void TextInput::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // The focus goes before the redraw, since refresh keeps the background at full alpha as long
    // as the field has the focus.
    if (!enabled)
        clearFocus();
    refresh();
}

bool TextInput::hasFocus() const {
    return _ui.app.textFocus() == this;
}

void TextInput::focus() {
    if (!_enabled)
        return;
    _ui.app.setTextFocus(this);
}

void TextInput::clearFocus() {
    if (hasFocus())
        _ui.app.setTextFocus(nullptr);
}

void TextInput::gainedFocus() {
    _caret = _chars.size();
    Rect area = bounds(nullptr);
    Vec2 topLeft = _ui.app.layout().toDevice({area.x, area.y});
    Vec2 bottomRight = _ui.app.layout().toDevice({area.right(), area.bottom()});
    // Tells the IME where to put its candidate window.
    SDL_Rect rect{static_cast<int>(topLeft.x), static_cast<int>(topLeft.y),
                  static_cast<int>(bottomRight.x - topLeft.x), static_cast<int>(bottomRight.y - topLeft.y)};
    SDL_SetTextInputRect(&rect);
    watchOutsideTouches();
    refresh();
    // A listener or callback may destroy the field, so its lifetime is checked before the member
    // onFocusIn is touched.
    auto alive = lifetime().weak();
    if (SDL_HasScreenKeyboardSupport())
        dispatchEvent(SOFT_KEYBOARD_SHOWN);
    if (alive.isAlive() && onFocusIn)
        onFocusIn();
}

// An unfinished composition is dropped, not inserted. The field's own state is settled before
// outside code hears of the loss, and the lifetime check guards onFocusOut as in gainedFocus.
void TextInput::lostFocus() {
    stopWatching();
    _composition.clear();
    refresh();
    auto alive = lifetime().weak();
    if (SDL_HasScreenKeyboardSupport())
        dispatchEvent(SOFT_KEYBOARD_HIDDEN);
    if (alive.isAlive() && onFocusOut)
        onFocusOut();
}

// A touch that begins anywhere else ends the editing, as on the devices' own fields.
void TextInput::watchOutsideTouches() {
    // Drops an earlier listener first, so that at most one is registered however often the focus
    // is gained.
    stopWatching();
    Node& top = root();
    _watched = &top;
    // The root may be destroyed before this field, so stopWatching checks this handle before using
    // the pointer.
    _watchedAlive = top.lifetime().weak();
    _watchId = top.addEventListener(TOUCH, [this](Event& event) {
        const auto* touch = event.payloadAs<TouchEvent>();
        if (!touch || touch->phase != TouchPhase::Began)
            return;
        // Touches on the field or its descendants keep the focus; a touch without a target counts
        // as outside.
        if (touch->target && (touch->target == this || isAncestorOf(*touch->target)))
            return;
        clearFocus();
    });
}

void TextInput::stopWatching() {
    if (_watched && _watchedAlive.isAlive())
        _watched->removeEventListener(_watchId);
    _watched = nullptr;
}

bool TextInput::isAllowed(char32_t c) const {
    // Newline is tested before the control characters, as it is below 0x20 itself. It depends only
    // on the line mode, so the allowed ranges need not list it.
    if (c == U'\n')
        return isMultiline();
    if (c < 0x20)
        return false;
    if (_allowed.empty())
        return true;
    return std::any_of(_allowed.begin(), _allowed.end(),
                       [c](const CodePointRange& r) { return c >= r.first && c <= r.last; });
}

// Filters the typed text and inserts what is left at the caret as one edit, with one onChange.
// Rejected characters don't use up the limit: with a maximum of 5 and 3 characters present, typing
// four allowed ones keeps the first two.
void TextInput::insert(std::u32string_view typed) {
    if (!_enabled)
        return;
    std::u32string accepted;
    for (char32_t c : typed) {
        if (c == U'\r')
            c = U'\n';
        if (!isAllowed(c))
            continue;
        if (_maxChars > 0 && _chars.size() + accepted.size() >= _maxChars)
            break;
        accepted.push_back(c);
    }
    if (accepted.empty()) {
        // Nothing was accepted, but the caller may have just cleared the composition, which must
        // vanish from the display.
        refresh();
        return;
    }
    _chars.insert(_caret, accepted);
    _caret += accepted.size();
    changed();
}

void TextInput::handleKey(const KeyEvent& key) {
    switch (key.key) {
    case Key::Backspace:
        // During a composition Backspace belongs to the IME, and the committed text must stay as
        // it is.
        if (!_composition.empty() || _caret == 0 || !_enabled)
            return;
        _chars.erase(_caret - 1, 1);
        --_caret;
        changed();
        return;
    case Key::Left:
        if (_caret > 0)
            --_caret;
        // A sideways move sets a new column, so the x remembered for Up and Down is forgotten.
        _caretGoalX.reset();
        refresh();
        return;
    case Key::Right:
        if (_caret < _chars.size())
            ++_caret;
        _caretGoalX.reset();
        refresh();
        return;
    case Key::Up:
    case Key::Down:
        if (isMultiline() && _composition.empty())
            moveCaretVertically(key.key == Key::Up ? -1 : 1);
        return;
    case Key::Enter:
        if (isMultiline()) {
            // Goes through insert so that the length limit applies to line breaks too.
            insert(U"\n");
        } else if (onEnter) {
            onEnter();
        }
        return;
    case Key::Back:
        clearFocus();
        return;
    case Key::Tab:
    case Key::Other:
        return;
    }
}

// Returns caret positions indexed by character boundary, rebuilt only if text, format or wrap
// width differ from the cached ones. The format is compared by value, so a change made in place on
// the label's format is noticed. The reference holds the new result after a later call with other
// arguments.
const std::vector<CaretSpot>& TextInput::spotsOf(const std::u32string& text) const {
    const TextFormat& format = _label->format();
    float innerWidth = std::max(0.0f, _width - 2 * PADDING);
    std::optional<float> wrap = isMultiline() ? std::optional<float>(innerWidth) : std::nullopt;
    // The empty check matters on the first call, when an empty text could match the blank cache
    // and leave refresh with no spot to index.
    if (_spots.text != text || _spots.format != format || _spots.wrap != wrap || _spots.spots.empty()) {
        TextLayout layout =
            TextLayout::build(parseRichText(encodeUtf8(text), format, Markup::Plain), format, wrap);
        _spots = {text, format, wrap, caretSpots(layout, text)};
    }
    return _spots.spots;
}

// Masking gives one bullet per code point, so _caret is a valid index into the shown text as well.
std::u32string TextInput::shownText() const {
    return _masked ? std::u32string(_chars.size(), MASK_CHARACTER) : _chars;
}

void TextInput::moveCaretVertically(int lines) {
    const auto& spots = spotsOf(shownText());
    CaretSpot here = spots[std::min(_caret, spots.size() - 1)];
    // The goal x outlives short lines: from x 80, Down onto a line ending at 30 puts the caret at
    // 30, and the next Down aims for 80 again.
    float goal = _caretGoalX.value_or(here.x);
    int target = here.line + lines;
    if (target < 0) {
        _caret = 0;
    } else if (target > spots.back().line) {
        _caret = _chars.size(); // past the last line: the end
    } else {
        // The boundary on the target line nearest the goal, as editors keep a column.
        auto first = std::lower_bound(spots.begin(), spots.end(), target,
                                      [](const CaretSpot& spot, int line) { return spot.line < line; });
        auto best = first;
        for (auto it = first; it != spots.end() && it->line == target; ++it)
            if (std::abs(it->x - goal) < std::abs(best->x - goal))
                best = it;
        _caret = static_cast<std::size_t>(best - spots.begin());
    }
    // Stored here and followed by refresh rather than changed, which would reset it.
    _caretGoalX = goal;
    refresh();
}

// The UTF-8 copy and the display are up to date before onChange runs, so a handler reads the new
// text. The callback comes last, and nothing here uses the field after it.
void TextInput::changed() {
    _caretGoalX.reset();
    _text = encodeUtf8(_chars);
    refresh();
    if (onChange)
        onChange();
}

// Rebuilds the visible state from the members and can be called at any time after construction.
// The composition is spliced in at the caret for display only.
void TextInput::refresh() {
    if (_background)
        _background->setAlpha(_enabled || hasFocus() ? 1.0f : _disabledBackgroundAlpha);
    std::u32string shown = shownText();
    std::u32string composing = decodeUtf8(_composition);
    std::u32string before = shown.substr(0, std::min(_caret, shown.size()));
    std::u32string after = shown.substr(std::min(_caret, shown.size()));
    std::string display = encodeUtf8(before + composing + after);

    const TextFormat& format = _label->format();
    float innerWidth = std::max(0.0f, _width - 2 * PADDING);
    bool multi = isMultiline();
    _label->setWordWrap(multi ? WordWrap::Yes : WordWrap::No);
    _label->setWidth(multi ? std::optional<float>(innerWidth) : std::nullopt);
    // A single line gets the field's full height; a multi-line label gets a fixed width to wrap at
    // and grows downwards.
    _label->setHeight(multi ? std::nullopt : std::optional<float>(_height));
    _label->setText(display, Markup::Plain);
    _promptLabel->setWidth(innerWidth);
    _promptLabel->setHeight(multi ? std::optional<float>() : std::optional<float>(_height));
    _promptLabel->setWordWrap(multi ? WordWrap::Yes : WordWrap::No);
    _promptLabel->setPosition(PADDING, multi ? PADDING : 0.0f);
    _promptLabel->setVisible(display.empty());

    // Caret after the composition, where the label's own layout of the whole text puts it.
    const auto& spots = spotsOf(before + composing + after);
    // The spots include the boundary after the last character, so this index is in range even with
    // the caret at the end.
    CaretSpot caret = spots[before.size() + composing.size()];
    // An empty layout supplies the line height, with the font size as the lower bound so that the
    // caret keeps a usable height.
    float lineHeight =
        std::max(TextLayout::build({}, format, std::nullopt).lineHeight(), static_cast<float>(format.size));
    float caretX = caret.x;
    float caretLine = static_cast<float>(caret.line);
    float textTop = multi ? PADDING : 0.0f;
    // With a line height of 20 and a leading of 4, the third line of a multi-line field starts at
    // 10 + 2 * 24 = 58. A single line in a field 40 high is centred at 10 unless the format aligns
    // it to top or bottom.
    float lineTop = multi ? textTop + caretLine * (lineHeight + format.leading) : (_height - lineHeight) / 2;
    if (!multi && format.verticalAlign == VAlign::Top)
        lineTop = 0.0f;
    else if (!multi && format.verticalAlign == VAlign::Bottom)
        lineTop = _height - lineHeight;

    // A single line longer than the field slides left so that the caret stays in view.
    float shift = multi ? 0.0f : std::min(0.0f, innerWidth - caretX - CARET_WIDTH);
    // With an inner width of 180 and the caret at 250, shift is -72: the caret is drawn at 188 and
    // its right edge meets the inner edge at 190.
    _label->setPosition(PADDING + shift, textTop);
    _caretQuad->setSize(CARET_WIDTH, lineHeight);
    _caretQuad->setColor(format.color);
    _caretQuad->setPosition(PADDING + shift + caretX, lineTop);
    restartBlink();

    bool composingShown = !composing.empty();
    _compositionLine->setVisible(composingShown);
    if (composingShown) {
        CaretSpot lead = spots[before.size()];
        // A composition that wrapped from an earlier line is underlined only on the caret's line,
        // from that line's left edge.
        float startX = lead.line == caret.line ? lead.x : 0.0f;
        _compositionLine->setSize(std::max(1.0f, caretX - startX), 2.0f);
        _compositionLine->setColor(format.color);
        _compositionLine->setPosition(PADDING + shift + startX, lineTop + lineHeight);
    }
}

void TextInput::restartBlink() {
    Animator& animator = _ui.app.animator();
    // The pending blink is cancelled first, or each refresh would add another chain of timers
    // toggling the caret.
    animator.killTweensOf(_caretQuad);
    _caretQuad->setVisible(hasFocus());
    if (hasFocus())
        scheduleBlink();
}

// Each call flips the caret once and schedules the next, so the blinking goes on until
// restartBlink cancels it.
void TextInput::scheduleBlink() {
    delayedCall(_ui.app.animator(), *_caretQuad, CARET_BLINK, [this] {
        _caretQuad->setVisible(!_caretQuad->isVisible());
        scheduleBlink();
    });
}

} // namespace engine
