/*
 * Lays out the whole map in the constructor, in map units under one node, which placeMap() then
 * moves and scales as a unit. Saved progress is read during this building, so the open lessons,
 * the progress plates and the review count stay as they were when the screen was made. Lesson
 * taps, the review button, the title bar and the back key all end in leave(), which lets one event
 * out. openLesson() stores the chosen lesson before that event, so whoever handles it can already
 * read it.
 */
#include "src/view/LessonListView.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/ReviewManager.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/ProfileBar.h"
#include "src/component/TitleBar.h"
#include "src/utils/TextColours.h"

#include <algorithm>

namespace app {

namespace {

constexpr float LINE_PIVOT_Y = 8.0f;  // the line picture's middle, along which it is turned
constexpr float NAME_PLATE_Y = 80.0f; // below the anchor
constexpr float PROGRESS_PLATE_Y = 34.0f;
constexpr float PLATE_TEXT_SIZE = 24.0f;
constexpr float PLATE_PADDING = 8.0f;
constexpr std::uint32_t NAME_COLOUR = 0x1A7F8C;
constexpr std::uint32_t PROGRESS_COLOUR = text_colours::PROGRESS;
constexpr float REVIEW_MARGIN = 10.0f; // from the title bar's right edge

// A picture with a text centred on it, standing centred on (centreX, top).
void addPlate(engine::UiContext& ui, engine::Node& parent, const std::string& name,
              const std::string& picture, const std::string& text, std::uint32_t colour, float centreX,
              float top) {
    auto& plate = parent.emplaceChild<engine::Node>(name);
    plate.setTouchable(false);
    // Stays zero when the picture is missing; the label then keeps its own size and the plate is
    // not shifted left.
    engine::Vec2 size{0, 0};
    if (auto region = ui.styles.picture(picture)) {
        auto& image = plate.emplaceChild<engine::Image>(*region, picture);
        size = image.size();
    }
    auto& label = plate.emplaceChild<engine::Label>(ui, text, "dark-font-style");
    label.setName(name + "Text");
    label.format().size = PLATE_TEXT_SIZE;
    label.format().align = engine::HAlign::Centre;
    label.format().verticalAlign = engine::VAlign::Centre;
    label.format().color = engine::Color::fromRgb(colour);
    // The padding comes off both sides: on a plate 160 wide the label is 144 wide and starts at 8,
    // so centred text sits in the plate's middle, and a longer name shrinks instead of running
    // over the edge.
    if (size.x > 0) {
        label.setShrinkToFit(true);
        label.setWidth(size.x - 2 * PLATE_PADDING);
        label.setHeight(size.y);
        label.setX(PLATE_PADDING);
    }
    plate.setPosition(centreX - size.x / 2, top);
}

} // namespace

LessonListView::LessonListView(engine::UiContext& ui)
    : Screen(ViewID::LESSON_LIST_VIEW)
    , _ui(ui) {
    // The bar is shared through Services and is no child of this screen, so it has to be hidden
    // explicitly.
    if (auto* bar = Services::profileBar())
        bar->hide();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);

    auto& map = emplaceChild<engine::Node>("lessonMap");
    // Stands in for the picture's width when there is no picture, so placeMap() still gets a
    // usable value.
    float mapWidth = width;
    if (auto picture = ui.styles.picture("lessonMap")) {
        auto& image = map.emplaceChild<engine::Image>(*picture, "lessonMapPicture");
        image.setTouchable(false);
        mapWidth = image.size().x;
    }
    const MapPlacement placement = placeMap(width, height, mapWidth);
    map.setPosition(placement.x, placement.y);
    map.setScale(placement.scale);
    // The lines first, under every button.
    for (std::size_t i = 0; i + 1 < ANCHORS.size(); ++i) {
        if (auto line = ui.styles.picture("chapterLine")) {
            auto& image = map.emplaceChild<engine::Image>(*line, "chapterLine" + std::to_string(i));
            image.setTouchable(false);
            // The pivot is the line's left end at half its thickness, so the line starts exactly
            // on its anchor and swings round it. Turned by 30 degrees, the first runs right and
            // down to lesson 2; turned by 150, the second runs left and down to lesson 3.
            image.setPivot(0, LINE_PIVOT_Y);
            image.setPosition(ANCHORS[i][0], ANCHORS[i][1]);
            image.setRotation(LINE_DEGREES[i]);
        }
    }
    for (int lesson = 0; lesson < LESSON_COUNT; ++lesson)
        addLesson(map, lesson);

    auto& titleBar = emplaceChild<TitleBar>(ui, TITLE);
    titleBar.onBack = [this] {
        leave(ViewEvent::COMPLETE);
    };
    addReviewButton();
    setBackHandler([this] { leave(ViewEvent::COMPLETE); });
}

LessonListView::MapPlacement LessonListView::placeMap(float stageWidth, float stageHeight, float mapWidth) {
    // A stage 1136 high leaves a band of 971, so the map keeps scale 1 and starts at 125 + 17 / 2
    // = 133.5. A stage 960 high leaves 795, which gives scale 795 / 954, about 0.83, and the map
    // starts at 125.
    const float band = stageHeight - BAND_TOP - BAND_BOTTOM_GAP;
    if (band >= MAP_HEIGHT)
        return {(stageWidth - mapWidth) / 2, BAND_TOP + (band - MAP_HEIGHT) / 2, 1.0f};
    // Below a height of 165 the band is negative; the limit gives scale 0 there instead of a
    // mirrored map.
    const float scale = std::max(band, 0.0f) / MAP_HEIGHT;
    return {(stageWidth - mapWidth * scale) / 2, BAND_TOP, scale};
}

bool LessonListView::isLessonOpen(int lesson) {
    // The test for lesson 0 comes first, so the saved data is never asked about lesson -1.
    return lesson == 0 || LocalSaveData::isLessonStudied(lesson - 1);
}

void LessonListView::addLesson(engine::Node& map, int lesson) {
    const float anchorX = ANCHORS[static_cast<std::size_t>(lesson)][0];
    const float anchorY = ANCHORS[static_cast<std::size_t>(lesson)][1];
    // Lessons count from 0 in code and from 1 in names and texts, but the skin uses the code's
    // index: lesson 0 is "lesson1" with skin "btn_lesson0_open". Its anchor (152, 109) puts the
    // button's corner at (60, 0).
    const std::string number = std::to_string(lesson + 1);

    auto& button = map.emplaceChild<engine::Button>(_ui);
    button.setName("lesson" + number);
    button.setSkins("btn_lesson" + std::to_string(lesson) + "_open");
    button.setPressedScale(0.96f);
    button.setPosition(anchorX - BUTTON_OFFSET_X, anchorY - BUTTON_OFFSET_Y);
    if (isLessonOpen(lesson)) {
        button.onTriggered = [this, lesson] {
            openLesson(lesson);
        };
    } else {
        // Grey, every colour of it, and deaf to touches.
        button.setEnabled(false);
        button.setTouchable(false);
    }

    // A list of cities that is too short leaves the name empty, and the plate shows just the
    // number, such as "5. ".
    const auto& cities = LanguagePack::CITY_NAME();
    const std::string city =
        static_cast<std::size_t>(lesson) < cities.size() ? cities[lesson] : std::string();
    addPlate(_ui, map, "lessonName" + number, "chapterNameBar", number + ". " + city, NAME_COLOUR, anchorX,
             anchorY + NAME_PLATE_Y);
    // Unlike the city names this has no fallback: the subtitle data needs an entry for every
    // lesson, and the entry's size is the total on the plate.
    const auto chapters = SubTitles::data().at(static_cast<std::size_t>(lesson)).size();
    addPlate(_ui, map, "lessonProgress" + number, "progressRate",
             std::to_string(LocalSaveData::completedChapters(lesson)) + " / " + std::to_string(chapters),
             PROGRESS_COLOUR, anchorX, anchorY + PROGRESS_PLATE_Y);
}

void LessonListView::addReviewButton() {
    const int due = ReviewManager::dueCount(ReviewManager::loadedContent());
    // _review stays null here, which is how reviewButton() reports that nothing is due.
    if (due <= 0)
        return;
    _review = &emplaceChild<engine::Button>(_ui, Services::SYS_TXT()["REVIEW"] + " " + std::to_string(due),
                                            "ui-font-style");
    _review->setName(ViewEvent::SHOW_REVIEW_VIEW);
    _review->setSkins("btn_review");
    _review->setPressedScale(0.96f);
    // Reads the size after the skin is set, so the margin is measured from the finished button:
    // 120 wide on a 640 stage, it starts at 510.
    _review->setPosition(static_cast<float>(AppSettings::width) - _review->size().x - REVIEW_MARGIN,
                         (TitleBar::HEIGHT - _review->size().y) / 2);
    _review->onTriggered = [this] {
        leave(ViewEvent::SHOW_REVIEW_VIEW);
    };
}

void LessonListView::openLesson(int lesson) {
    // leave() has the same check, but without this one a second tap on another lesson would still
    // change currentLesson after the event had gone out.
    if (_leaving)
        return;
    CacheData::currentLesson = lesson;
    leave(ViewEvent::SHOW_CHAPTER_LIST_VIEW);
}

void LessonListView::leave(const char* event) {
    // One way out per visit: a second tap while the screen fades would navigate twice.
    if (_leaving)
        return;
    // Set before the dispatch, so a handler that leads back into leave() during the event is
    // stopped too.
    _leaving = true;
    dispatchEvent(event);
}

} // namespace app
