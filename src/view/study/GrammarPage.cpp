/*
 * Lays out a scrolling grammar page of up to two cards: the explanation, drawn by the constructor,
 * and a comparison added when drawMore() is called. Both are built from top to bottom with a
 * running y, where a part's measured text height decides where the next one starts, so backgrounds
 * are sized or tiled after the content. The explanation must come first, because it sets
 * _comparisonTop and _contentBottom, which the comparison builds on. Example numbers run on from
 * the first card to the second and pick the recording that a tapped bar plays.
 */
#include "src/view/study/GrammarPage.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/CacheData.h"
#include "src/content/ContentMarkup.h"
#include "src/utils/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace app {

namespace {

// The explanation card's background and heading plate (fixed centres in picture units).
constexpr const char* CARD_PICTURE = "bookMarkList";
constexpr engine::Rect CARD_CENTRE{30, 30, 566, 45};
constexpr const char* TITLE_PLATE = "grammarTitleBar";
constexpr engine::Rect TITLE_PLATE_CENTRE{35, 0, 108, 55};
constexpr float TITLE_PLATE_PADDING = 70.0f;
constexpr float TITLE_PLATE_MIN_WIDTH = 178.0f;
// The example bars: the explanation card's has a given centre; the comparison card's picture has
// the same corners, so its centre follows from its size.
constexpr const char* EXPLANATION_BAR = "grm_bar0";
constexpr engine::Rect EXPLANATION_BAR_CENTRE{35, 27, 489, 5};
constexpr const char* COMPARISON_BAR = "grm_bar1";
constexpr float BAR_CORNER_X = 35.0f;
constexpr float BAR_CORNER_TOP = 27.0f;
constexpr float BAR_CORNER_BOTTOM = 27.0f;
constexpr const char* RIGHT_MARK = "grm_right";
constexpr const char* WRONG_MARK = "grm_wrong";
constexpr const char* COMPARISON_TOP = "grm_similar0";
constexpr const char* COMPARISON_STRIP = "grm_similar1";
constexpr const char* COMPARISON_BOTTOM = "grm_similar2";
constexpr const char* SIMILAR_PLATE = "similarTitleBar";
constexpr float SIMILAR_PLATE_PADDING = 60.0f;
constexpr float SIMILAR_PLATE_CORNER = 27.0f;

constexpr float DESCRIPTION_GAP = 20.0f; // under the heading plate and under the description
constexpr float SUB_DESCRIPTION_GAP = 25.0f;
constexpr float PICTURE_OVERLAP = 10.0f; // the explanation's picture starts this far above y
constexpr float SUB_PICTURE_OVERLAP = 20.0f;
constexpr float PICTURE_GAP = 10.0f;
constexpr float NOTE_INSET_X = 5.0f;
constexpr float NOTE_RISE = 5.0f;
constexpr float NOTE_GAP = 20.0f;
constexpr float CARD_BOTTOM_PADDING = 24.0f;
constexpr float REFERENCE_INSET = 5.0f;
constexpr float SUB_REFERENCE_INSET = 15.0f;
constexpr float REFERENCE_GAP = 8.0f;
constexpr float COMPARISON_GAP_WITH_REFERENCE = 65.0f;
constexpr float COMPARISON_GAP = 55.0f;
constexpr float SCROLL_END_GAP = 60.0f;
constexpr float EXPLANATION_GAP_WITHOUT_NOTE = 15.0f;
constexpr float COMPARISON_GAP_WITHOUT_NOTE = 10.0f;

// Gives the caller its own copy of the named format, so setting a size or alignment on it does not
// alter other text in that style. An unknown name gives a default format.
std::shared_ptr<engine::TextFormat> formatOf(const engine::StyleRegistry& styles, std::string_view name) {
    auto shared = styles.format(name);
    return std::make_shared<engine::TextFormat>(shared ? *shared : engine::TextFormat{});
}

} // namespace

// The left edge of the cards is rounded to a whole unit. drawExplanation() reads _entry and
// _cardX, so it runs in the body, after both are set.
GrammarPage::GrammarPage(engine::UiContext& ui, GrammarEntry entry, int pageIndex, float width, float height)
    : ScrollContainer(ui, width, height, engine::ScrollAxis::Vertical)
    , _ui(ui)
    , _entry(std::move(entry))
    , _pageIndex(pageIndex)
    , _cardX(std::round((width - CARD_WIDTH) / 2)) {
    setName("grammarPage" + std::to_string(pageIndex));
    drawExplanation();
}

// Lesson, chapter and page count from 0 and are raised by one, while the example number is used as
// it is: (0, 1, 2, 3) gives "grm/ls1/ch2/3/ex3".
std::string GrammarPage::clipName(int lesson, int chapter, int pageIndex, int number) {
    return "grm/ls" + std::to_string(lesson + 1) + "/ch" + std::to_string(chapter + 1) + "/" +
           std::to_string(pageIndex + 1) + "/ex" + std::to_string(number);
}

void GrammarPage::drawExplanation() {
    auto& card = content().emplaceChild<engine::Node>("grammarCard");
    card.setPosition(_cardX, TOP_SPACE);
    // Added first so that it lies behind the rest, and sized at the end when the card's height is
    // known. Without the picture the pointer stays null and the layout is unchanged.
    engine::NineSlice* background = nullptr;
    if (auto region = _ui.styles.picture(CARD_PICTURE))
        background = &card.emplaceChild<engine::NineSlice>(*region, CARD_CENTRE, "cardBackground");

    // The heading hangs from the card's top edge, as wide as its text needs.
    auto titleFormat = formatOf(_ui.styles, "lightFontStyles");
    titleFormat->size = TEXT_SIZE;
    // Measured before it gets a width, and held back until the plate is in place so that it is
    // drawn on top of it.
    auto title = std::make_unique<engine::Label>(INTRO_TITLE, titleFormat);
    title->setName("grammarHeading");
    // A text 150 wide makes a plate of 220; one of 100 would need 170 and gets the minimum of 178.
    const float plateWidth = std::max(TITLE_PLATE_MIN_WIDTH, title->textWidth() + TITLE_PLATE_PADDING);
    const float plateX = (CARD_WIDTH - plateWidth) / 2;
    if (auto region = _ui.styles.picture(TITLE_PLATE)) {
        auto& plate = card.emplaceChild<engine::NineSlice>(*region, TITLE_PLATE_CENTRE, "grammarTitleBar");
        plate.setSize(plateWidth, TITLE_PLATE_CENTRE.height);
        plate.setX(plateX);
    }
    title->setWidth(plateWidth);
    title->setHeight(TITLE_PLATE_CENTRE.height);
    title->setX(plateX);
    card.addChild(std::move(title));

    // From here y is measured from the card's top, starting at 55 + 20 = 75.
    float y = TITLE_PLATE_CENTRE.height + DESCRIPTION_GAP;
    auto& description = addText(card, "grammarDescription", ContentMarkup::convertDescription(_entry.desc),
                                (CARD_WIDTH - DESCRIPTION_WRAP) / 2, y, DESCRIPTION_WRAP);
    y = description.y() + description.textHeight() + DESCRIPTION_GAP;

    if (!_entry.acc.empty()) {
        // A picture that is not found leaves y alone, so no empty space remains. The overlap only
        // moves the picture up; y still advances from its own value.
        if (auto* picture = addCentredPicture(card, _entry.acc, y - PICTURE_OVERLAP, 2.0f))
            y += picture->height() + PICTURE_GAP;
    }

    y = addExamples(card, _entry.ex, _entry.ex_end,
                    {EXPLANATION_BAR, EXPLANATION_BAR_CENTRE, EXPLANATION_GAP_WITHOUT_NOTE}, y);

    const float cardHeight = y + CARD_BOTTOM_PADDING;
    if (background)
        background->setSize(CARD_WIDTH, cardHeight);
    // Turns the card's height into a position in the scrolled content, which is where the
    // reference and the comparison card are placed.
    const float cardBottom = TOP_SPACE + cardHeight;
    _contentBottom = cardBottom;
    _comparisonTop = cardBottom + COMPARISON_GAP;
    if (!_entry.ref.empty()) {
        auto& reference = addReference(content(), "grammarReference", _entry.ref,
                                       _cardX + CARD_WIDTH - REFERENCE_INSET, cardBottom + REFERENCE_GAP);
        const float referenceBottom = reference.y() + reference.textHeight();
        _contentBottom = referenceBottom;
        // A reference of several lines pushes the comparison card down by its extra lines.
        const float oneLine = reference.textHeight() / static_cast<float>(std::max(1, reference.lineCount()));
        _comparisonTop = cardBottom + COMPARISON_GAP_WITH_REFERENCE + reference.textHeight() - oneLine;
    }
    updateScrollHeight();
}

// Adds the comparison card once; later calls do nothing. The description decides whether there is
// a card at all, so an entry with an empty sub_desc gets none even if it has other comparison
// parts.
void GrammarPage::drawMore() {
    if (_isDrawSubContent || _entry.sub_desc.empty())
        return;
    _isDrawSubContent = true;

    auto& card = content().emplaceChild<engine::Node>("comparisonCard");
    card.setPosition(_cardX, _comparisonTop);
    // Behind everything: the top piece, the strips and the bottom piece, laid once the content is.
    auto& background = card.emplaceChild<engine::Node>("comparisonBackground");
    // Stays 0 without the top picture, and the strips are then counted from the card's top.
    float topHeight = 0.0f;
    if (auto region = _ui.styles.picture(COMPARISON_TOP)) {
        auto& top = background.emplaceChild<engine::Image>(*region, "comparisonTop");
        topHeight = top.size().y;
    }

    auto titleFormat = formatOf(_ui.styles, "lightFontStyles");
    titleFormat->size = TEXT_SIZE;
    auto title = std::make_unique<engine::Label>(SIMILAR_TITLE, titleFormat);
    title->setName("comparisonHeading");
    float plateWidth = std::max(SIMILAR_TITLE_MIN_WIDTH, title->textWidth() + SIMILAR_PLATE_PADDING);
    float plateHeight = title->textHeight();
    if (auto region = _ui.styles.picture(SIMILAR_PLATE)) {
        const engine::Vec2 size{region->width(), region->height()};
        plateWidth = std::max(plateWidth, size.x);
        plateHeight = size.y;
        // The centre covers the full height, so the plate stretches only in width. A picture 100
        // wide keeps 27 at both ends and stretches the 46 between; the lower bound keeps a narrow
        // picture from giving an empty or negative centre.
        const engine::Rect centre{SIMILAR_PLATE_CORNER, 0, std::max(1.0f, size.x - 2 * SIMILAR_PLATE_CORNER),
                                  size.y};
        auto& plate = card.emplaceChild<engine::NineSlice>(*region, centre, "similarTitleBar");
        plate.setSize(plateWidth, plateHeight);
        plate.setX((CARD_WIDTH - plateWidth) / 2);
    }
    // Set outside the picture branch, so the heading is still centred when there is no plate,
    // using its own text height.
    title->setWidth(plateWidth);
    title->setHeight(plateHeight);
    title->setX((CARD_WIDTH - plateWidth) / 2);
    card.addChild(std::move(title));

    float y = plateHeight + DESCRIPTION_GAP;
    auto& description =
        addText(card, "comparisonDescription", ContentMarkup::convertDescription(_entry.sub_desc),
                (CARD_WIDTH - DESCRIPTION_WRAP) / 2, y, DESCRIPTION_WRAP);
    y = description.y() + description.textHeight() + SUB_DESCRIPTION_GAP;

    if (!_entry.sub_acc.empty()) {
        if (auto* picture = addCentredPicture(card, _entry.sub_acc, y - SUB_PICTURE_OVERLAP, 1.0f))
            y += picture->height() + PICTURE_GAP;
    }

    y = addExamples(card, _entry.sub_ex, _entry.sub_ex_end,
                    {COMPARISON_BAR, std::nullopt, COMPARISON_GAP_WITHOUT_NOTE}, y);

    // Only whole strips are laid. With a step of 10, a top piece of 100 and content down to 405,
    // that makes 30; content shorter than the top piece makes none.
    const int count = std::max(0, static_cast<int>(std::floor((y - topHeight) / STRIP_STEP)));
    const float bottomY = STRIP_START + STRIP_STEP * static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        if (auto region = _ui.styles.picture(COMPARISON_STRIP)) {
            auto& strip = background.emplaceChild<engine::Image>(*region, "comparisonStrip");
            strip.setY(STRIP_START + STRIP_STEP * static_cast<float>(k));
        }
    }
    float cardBottom = bottomY;
    if (auto region = _ui.styles.picture(COMPARISON_BOTTOM)) {
        auto& bottom = background.emplaceChild<engine::Image>(*region, "comparisonBottom");
        bottom.setY(bottomY);
        cardBottom = bottomY + bottom.size().y;
    }
    // The content may reach lower than the bottom piece, since the strip count is rounded down, so
    // the lower of the two ends counts.
    float lowest = std::max(cardBottom, y);
    if (!_entry.sub_ref.empty()) {
        // This reference is a child of the card, so its position is relative to the card, unlike
        // the explanation's, which sits in the scrolled content.
        auto& reference = addReference(card, "comparisonReference", _entry.sub_ref,
                                       CARD_WIDTH - SUB_REFERENCE_INSET, cardBottom);
        lowest = std::max(lowest, reference.y() + reference.textHeight());
    }
    // Adding _comparisonTop turns the card's own measure into a content position. The maximum
    // keeps the scroll range from shrinking below what the explanation needs.
    _contentBottom = std::max(_contentBottom, _comparisonTop + lowest);
    updateScrollHeight();

    // The card is fully laid out and counted in the scroll height before it fades in, so nothing
    // moves during the fade.
    card.setAlpha(0.0f);
    engine::tweenNode(_ui.app.animator(), card, engine::Seconds{COMPARISON_FADE_SECONDS})
        .to(engine::NodeProperty::Alpha, 1.0f);
}

// Pairs notes with examples by index. With three examples and one note, the second and third are
// drawn without a note; surplus notes are ignored. Returns the y for whatever follows.
float GrammarPage::addExamples(engine::Node& card, std::string_view items, std::string_view notes,
                               const BarLook& look, float y) {
    const auto examples = ContentMarkup::splitItems(items);
    const auto noteList = ContentMarkup::splitNotes(notes);
    for (std::size_t i = 0; i < examples.size(); ++i)
        y = addExample(card, examples[i], i < noteList.size() ? noteList[i] : std::string(), look, y);
    return y;
}

// Draws one bar with its text, mark and note, and returns the y where the next part starts.
float GrammarPage::addExample(engine::Node& card, const std::string& item, const std::string& note,
                              const BarLook& look, float y) {
    // The counter is shared by both cards and also names the clip, so drawing examples in another
    // order would change which recording belongs to which bar.
    const int number = _exampleNumber++;
    const std::string suffix = std::to_string(number);
    const MarkedExample marked = ContentMarkup::readMark(item);

    auto region = _ui.styles.picture(look.picture);
    // Without the picture the bar keeps a stand-by size, so the text is still placed and the bar
    // can still be tapped.
    const engine::Vec2 pictureSize =
        region ? engine::Vec2{region->width(), region->height()} : engine::Vec2{CARD_WIDTH - 56, 59};
    const float barX = std::round((CARD_WIDTH - pictureSize.x) / 2);

    auto& bar = card.emplaceChild<engine::Button>(_ui);
    bar.setName("exampleBar" + suffix);
    engine::NineSlice* barPicture = nullptr;
    if (region) {
        // A 559 by 59 picture gives a centre of 489 by 5 at (35, 27), the same as the explanation
        // bar's fixed one.
        const engine::Rect centre = look.centre.value_or(
            engine::Rect{BAR_CORNER_X, BAR_CORNER_TOP, std::max(1.0f, pictureSize.x - 2 * BAR_CORNER_X),
                         std::max(1.0f, pictureSize.y - BAR_CORNER_TOP - BAR_CORNER_BOTTOM)});
        // Index 0 puts the picture behind any other child of the button.
        barPicture = &static_cast<engine::NineSlice&>(
            bar.addChildAt(std::make_unique<engine::NineSlice>(*region, centre, "barPicture"), 0));
    }
    bar.setPosition(barX, y);
    bar.onTriggered = [this, number] {
        playExample(number);
    };
    _bars.push_back(&bar);

    const bool hasMark = marked.mark != ExampleMark::None;
    // The text belongs to the card and not to the bar, so it is placed in card coordinates. It
    // takes no touches, which leaves taps on it to the bar beneath.
    auto& text = addText(
        card, "exampleText" + suffix, ContentMarkup::convertColors(marked.text, KEY_COLOR, FOCUS_COLOR),
        barX + EXAMPLE_INSET_X, y + EXAMPLE_INSET_Y, hasMark ? MARKED_EXAMPLE_WRAP : EXAMPLE_WRAP);
    // The bar keeps the picture's height until the text with its two insets needs more, so this
    // has to follow the wrapping of the text.
    const float barHeight = std::max(pictureSize.y, text.textHeight() + 2 * EXAMPLE_INSET_Y);
    bar.setSize(pictureSize.x, barHeight);
    if (barPicture)
        barPicture->setSize(pictureSize.x, barHeight);

    if (hasMark) {
        if (auto markRegion =
                _ui.styles.picture(marked.mark == ExampleMark::Right ? RIGHT_MARK : WRONG_MARK)) {
            auto& mark = card.emplaceChild<engine::Image>(*markRegion, "exampleMark" + suffix);
            mark.setTouchable(false);
            // Centred on the final bar height, so it stays in the middle beside a text of several
            // lines.
            mark.setPosition(barX + MARK_X, y + (barHeight - mark.size().y) / 2);
        }
    }

    const float barBottom = y + barHeight;
    if (note.empty())
        return barBottom + look.gapWithoutNote;
    // The note is tucked 5 up into the bar's bottom edge. With the bar ending at 200 and a note 30
    // high, it starts at 195 and the next part at 195 + 30 + 20 = 245.
    auto& noteLabel =
        addText(card, "exampleNote" + suffix, ContentMarkup::convertColors(note, KEY_COLOR, FOCUS_COLOR),
                barX + EXAMPLE_INSET_X + NOTE_INSET_X, barBottom - NOTE_RISE, NOTE_WRAP);
    noteLabel.setAlpha(NOTE_ALPHA);
    return noteLabel.y() + noteLabel.textHeight() + NOTE_GAP;
}

// Adds a wrapped text with its top left corner at (x, y). The width is set before returning, so
// callers can read textHeight() at once to place what comes below.
engine::Label& GrammarPage::addText(engine::Node& card, const std::string& name, std::string text, float x,
                                    float y, float wrap) {
    auto format = formatOf(_ui.styles, "largeDarkFontStyles");
    format->size = TEXT_SIZE;
    format->align = engine::HAlign::Left;
    format->verticalAlign = engine::VAlign::Top;
    auto& label = card.emplaceChild<engine::Label>(std::move(text), format);
    label.setName(name);
    label.setTouchable(false);
    label.setWordWrap(engine::WordWrap::Yes);
    label.setWidth(wrap);
    label.setPosition(x, y);
    return label;
}

// Returns null and adds nothing when the picture is unknown, which callers take as a sign to leave
// y as it is. The size is multiplied by the scale to centre the picture as drawn: 200 wide at
// scale 2 takes up 400.
engine::Node* GrammarPage::addCentredPicture(engine::Node& card, const std::string& name, float y,
                                             float scale) {
    auto region = _ui.styles.picture(name);
    if (!region)
        return nullptr;
    auto& picture = card.emplaceChild<engine::Image>(*region, "picture_" + name);
    picture.setTouchable(false);
    picture.setScale(scale);
    picture.setPosition((CARD_WIDTH - picture.size().x * scale) / 2, y);
    return &picture;
}

// `right` is the edge where the lines end: the box reaches left from it by a fixed width and the
// text is aligned to its right side.
engine::Label& GrammarPage::addReference(engine::Node& parent, const std::string& name,
                                         const std::string& text, float right, float y) {
    auto& label = parent.emplaceChild<engine::Label>(_ui, std::string(), "dark-sky-font-style");
    label.setName(name);
    label.setTouchable(false);
    // Shown exactly as written, "#" and all.
    label.setText(text, engine::Markup::Plain);
    label.format().align = engine::HAlign::Right;
    label.setWordWrap(engine::WordWrap::Yes);
    const float width = CARD_WIDTH - 2 * SUB_REFERENCE_INSET;
    label.setWidth(width);
    label.setPosition(right - width, y);
    return label;
}

// Stops the current sound first, so tapping several bars does not pile up recordings. Lesson and
// chapter are read from CacheData at the tap, not when the page is built.
void GrammarPage::playExample(int number) const {
    SoundManager::stop();
    SoundManager::play(clipName(CacheData::currentLesson, CacheData::currentChapter, _pageIndex, number));
}

// A negative inset counts as 0. The value is stored, so it still applies when drawMore()
// recomputes the height later.
void GrammarPage::setBottomInset(float inset) {
    _bottomInset = std::max(0.0f, inset);
    updateScrollHeight();
}

// Must follow a change to _contentBottom or _bottomInset. Content ending at 900 with an inset of
// 100 scrolls over 900 + 60 + 100 = 1060; the width stays that of the view.
void GrammarPage::updateScrollHeight() {
    setContentSize(engine::Vec2{viewSize().x, _contentBottom + SCROLL_END_GAP + _bottomInset});
}

} // namespace app
