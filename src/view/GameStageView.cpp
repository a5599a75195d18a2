/*
 * Lays out the stages as a scrolling line map and takes the learner from a tap to the game screen.
 * The constructor runs addCity() twice, the second call starting at the height the first returned,
 * and addCity() draws through addSegment() and addStation(). A tap goes to openStartDialog(),
 * whose confirm callback for an open stage is startGame(); that waits for two steps, a timer and
 * the picture folder, both counted by loadingStepDone(). _starting and _leaving exclude each
 * other, so the screen dispatches at most one exit event.
 */
#include "src/view/GameStageView.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/component/TitleBar.h"
#include "src/content/GameContent.h"
#include "src/view/GameStageButton.h"

#include <algorithm>

namespace app {

namespace {

constexpr float MAP_TOP = 24.0f;
constexpr float HEADING_GAP = 16.0f;
constexpr float MAP_BOTTOM = 40.0f;
constexpr float LINE_THICKNESS = 14.0f;
constexpr float STATION_GAP = 6.0f; // between a base and its name's plate
constexpr float STATION_TEXT_SIZE = 22.0f;
constexpr float STATION_PADDING = 14.0f;
// The start dialog's medal: the strap hangs from the top edge, the stage overlaps its end.
constexpr float MEDAL_WIDTH = 520.0f;
constexpr float STRAP_OVERLAP = 30.0f;
constexpr float BADGE_GAP = 8.0f;
constexpr float BADGE_TEXT_X = 52.0f; // right of the badge's star
constexpr float BADGE_TEXT_SIZE = 30.0f;
constexpr float MEDAL_BOTTOM = 6.0f;

engine::Color colorFromRgb(std::uint32_t rgb) {
    return engine::Color::fromRgb(rgb);
}

// A picture of the store, or an empty node where it lacks one.
engine::Node& addPicture(engine::UiContext& ui, engine::Node& parent, const std::string& picture,
                         const std::string& name) {
    engine::Node* node = nullptr;
    if (auto region = ui.styles.picture(picture))
        node = &parent.emplaceChild<engine::Image>(*region, name);
    else
        node = &parent.emplaceChild<engine::Node>(name);
    node->setTouchable(false);
    return *node;
}

// addPicture() may hand back an empty node, which is no Image; the fallback then gives the layout
// a size to work with.
engine::Vec2 sizeOf(const engine::Node& node, engine::Vec2 fallback) {
    const auto* image = dynamic_cast<const engine::Image*>(&node);
    return image ? image->size() : fallback;
}

} // namespace

// The number in each row indexes LINE_COLORS() without a check, so it must stay between 0 and 5.
// The row's position is the stage index, and the first SEOUL_STAGES rows form the first city.
const std::array<GameStageView::Stage, GameStageView::STAGE_COUNT>& GameStageView::STAGES() {
    static const std::array<Stage, STAGE_COUNT> stages{{{"Myeong-dong", 0},
                                                        {"Gyeongbokgung", 1},
                                                        {"Mangwon", 2},
                                                        {"Anguk", 1},
                                                        {"Haeundae", 3},
                                                        {"Nampo", 4},
                                                        {"Gwangan", 3},
                                                        {"Jagalchi", 4},
                                                        {"Toseong", 4},
                                                        {"오시리아역", 5}}};
    return stages;
}

const std::array<std::uint32_t, 6>& GameStageView::LINE_COLORS() {
    static const std::array<std::uint32_t, 6> colors{0x00A5DE, 0xEF7C1C, 0xCD7C2F,
                                                     0xF06A00, 0xA6D92A, 0x7FAFEB};
    return colors;
}

bool GameStageView::isLocked(int stage) {
    return !LocalSaveData::isLessonStudied(GameContent::lessonOf(stage));
}

// Answers 0 for a missing record, a stage outside the stored list or a negative count, so callers
// can use the result as it is. A record of four entries asked for stage 6 gives 0.
int GameStageView::winsOf(int stage) {
    const auto counts = LocalSaveData::gameClearCount();
    if (!counts || stage < 0 || stage >= static_cast<int>(counts->size()))
        return 0;
    return std::max(0, (*counts)[static_cast<std::size_t>(stage)]);
}

std::string GameStageView::medalPicture(int wins) {
    if (wins >= 3)
        return "star_gold";
    if (wins == 2)
        return "star_silver";
    return wins == 1 ? "star_bronze" : "";
}

// The stage must lie between 0 and STAGE_COUNT - 1, since an unlocked one indexes STAGES()
// directly.
std::uint32_t GameStageView::colorOf(int stage) {
    if (isLocked(stage))
        return LOCKED_COLOR;
    return LINE_COLORS()[static_cast<std::size_t>(STAGES()[static_cast<std::size_t>(stage)].colourGroup)];
}

GameStageView::GameStageView(engine::UiContext& ui)
    : Screen(ViewID::GAME_STAGE_VIEW)
    , _ui(ui) {
    if (auto* bar = Services::profileBar())
        bar->hide();
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);

    auto& map = emplaceChild<engine::ScrollContainer>(ui, width, std::max(0.0f, height - TitleBar::HEIGHT));
    _map = &map;
    map.setName("stageMap");
    map.setY(TitleBar::HEIGHT);
    // Has to be the content's first child: later children draw on top, and the stations are added
    // to the content itself.
    _lines = &map.content().emplaceChild<engine::Node>("lines");
    _lines->setTouchable(false);
    float y = addCity("stageTitle_Seoul", 0, SEOUL_STAGES - 1, MAP_TOP);
    y = addCity("stageTitle_busan", SEOUL_STAGES, STAGE_COUNT - 1, y);
    // Set last, because the height is known only once both cities are laid out.
    map.setContentSize(engine::Vec2{width, y + MAP_BOTTOM});

    _titleBar = &emplaceChild<TitleBar>(ui, TITLE);
    _titleBar->onBack = [this] {
        leave();
    };
    setBackHandler([this] { leave(); });
}

GameStageView::~GameStageView() {
    // startGame() starts the indicator and loadingStepDone() stops it. If the screen goes away
    // between the two, its guarded steps no longer run, so the indicator is stopped here.
    if (auto* loading = Services::loadingInd(); loading && _loadingStepsLeft > 0)
        loading->stop();
}

// Returns null for an index that has no button.
GameStageButton* GameStageView::stageButton(int stage) const {
    for (auto* button : _buttons)
        if (button->stage() == stage)
            return button;
    return nullptr;
}

// The stages of a city run as one line, two to a row: left to right on the first row, right to
// left on the next, so that each row's last stage stands above the next row's first.
float GameStageView::addCity(const std::string& heading, int firstStage, int lastStage, float y) {
    auto& content = _map->content();
    auto& title = addPicture(_ui, content, heading, heading);
    const engine::Vec2 titleSize = sizeOf(title, {0, 0});
    title.setPosition((static_cast<float>(AppSettings::width) - titleSize.x) / 2, y);
    const float top = y + titleSize.y + HEADING_GAP;

    // Turns an index within the city into a button centre. Indices 0 to 3 go left, right, right,
    // left: index 2 is in row 1, column 1 - 0 = 1, straight below index 1. Row 1's centre lies 290
    // + 100 = 390 below the top.
    auto centreOf = [top](int index) {
        const int row = index / 2;
        const int column = row % 2 == 0 ? index % 2 : 1 - index % 2;
        return engine::Vec2{column == 0 ? LEFT_COLUMN : RIGHT_COLUMN,
                            top + static_cast<float>(row) * ROW_HEIGHT + GameStageButton::SIZE / 2};
    };
    const int count = lastStage - firstStage + 1;
    for (int index = 0; index < count; ++index) {
        const int stage = firstStage + index;
        // A segment takes the colour of the stage it starts from. A city's last stage starts none,
        // so the two cities stay unconnected.
        if (index + 1 < count) {
            const bool sameRow = index / 2 == (index + 1) / 2;
            addSegment(stage, centreOf(index), centreOf(index + 1), sameRow);
        }
        addStation(stage, centreOf(index));
    }
    // Rounds up so that an odd count still gets its last row: four stages take two rows, five
    // would take three.
    const int rows = (count + 1) / 2;
    return top + static_cast<float>(rows) * ROW_HEIGHT;
}

// Handles only level and upright lines. Both ends of a row get their y from the same formula, so
// the exact comparison of floats holds. From (170, 300) to (470, 300) the quad is 300 by 14 and
// sits at (170, 293), centred on the line.
void GameStageView::addSegment(int stage, engine::Vec2 from, engine::Vec2 to, bool withDot) {
    const engine::Color color = colorFromRgb(colorOf(stage));
    const float half = LINE_THICKNESS / 2;
    const float left = std::min(from.x, to.x), top = std::min(from.y, to.y);
    const bool horizontal = from.y == to.y;
    auto& segment = _lines->emplaceChild<engine::Quad>(horizontal ? std::abs(to.x - from.x) : LINE_THICKNESS,
                                                       horizontal ? LINE_THICKNESS : std::abs(to.y - from.y),
                                                       color, "segment" + std::to_string(stage + 1));
    segment.setPosition(horizontal ? left : left - half, horizontal ? top - half : top);
    if (!withDot)
        return;
    auto& dot = addPicture(_ui, *_lines, "stage_dot", "station" + std::to_string(stage + 1));
    const engine::Vec2 size = sizeOf(dot, {0, 0});
    dot.setTint(color);
    // The dot's middle goes halfway between the two centres: for 170 and 470 and a dot 20 wide, x
    // is 310.
    dot.setPosition((from.x + to.x - size.x) / 2, (from.y + to.y - size.y) / 2);
}

void GameStageView::addStation(int stage, engine::Vec2 centre) {
    auto& content = _map->content();
    // Colour and medal are read once, here, so the map shows the state as it was when the screen
    // was built.
    auto& button = content.emplaceChild<GameStageButton>(_ui, stage, colorFromRgb(colorOf(stage)),
                                                         medalPicture(winsOf(stage)));
    button.setPosition(centre.x - GameStageButton::SIZE / 2, centre.y - GameStageButton::SIZE / 2);
    button.onTriggered = [this, stage] {
        openStartDialog(stage);
    };
    _buttons.push_back(&button);

    // The plate is the button's sibling and not its child, so it stays still while the button's
    // face shrinks under a press.
    auto& plate = addPicture(_ui, content, "stage_label", "stationPlate" + std::to_string(stage + 1));
    const engine::Vec2 size = sizeOf(plate, {180, 44});
    plate.setPosition(centre.x - size.x / 2, centre.y + GameStageButton::SIZE / 2 + STATION_GAP);
    auto& label = plate.emplaceChild<engine::Label>(_ui, STAGES()[static_cast<std::size_t>(stage)].station,
                                                    "dark-font-style");
    label.setName("stationName");
    label.setTouchable(false);
    label.format().size = STATION_TEXT_SIZE;
    label.format().align = engine::HAlign::Centre;
    label.format().verticalAlign = engine::VAlign::Centre;
    // A long name shrinks to the plate's width less the padding on both sides, 180 - 28 = 152 for
    // the fallback size.
    label.setShrinkToFit(true);
    label.setWidth(size.x - 2 * STATION_PADDING);
    label.setHeight(size.y);
    label.setX(STATION_PADDING);
}

// Locked stages open the dialog too: they get the hint with the lesson to practise and no confirm
// callback, so only an unlocked stage can reach startGame().
void GameStageView::openStartDialog(int stage) {
    if (_starting || _leaving)
        return;
    // GameView reads the stage from here when it is built, so it has to be set before the game can
    // start.
    CacheData::currentGameStage = stage;
    const bool locked = isLocked(stage);
    const TextTable& texts = Services::SYS_TXT();
    // Lessons count from 0 in the code and from 1 in the text.
    const std::string lesson = std::to_string(GameContent::lessonOf(stage) + 1);

    // The medal: the strap from the top edge, the stage in its line colour with the bronze star,
    // the wins badge beside it.
    auto medal = std::make_unique<engine::Node>("stageMedal");
    // Spans the medal's whole width, so the dialog centres the stage rather than stage and badge.
    medal->emplaceChild<engine::Quad>(MEDAL_WIDTH, 1.0f, engine::Color{1, 1, 1, 0}, "medalWidth");
    auto& strap = addPicture(_ui, *medal, "popUp/medalStrap", "medalStrap");
    const engine::Vec2 strapSize = sizeOf(strap, {0, 0});
    strap.setX((MEDAL_WIDTH - strapSize.x) / 2);
    // Takes the group's colour directly instead of calling colorOf(), so a locked stage shows its
    // line colour here and not grey.
    const auto lineColor =
        LINE_COLORS()[static_cast<std::size_t>(STAGES()[static_cast<std::size_t>(stage)].colourGroup)];
    auto& figure = medal->emplaceChild<GameStageButton>(_ui, stage, colorFromRgb(lineColor), "star_bronze");
    figure.setTouchable(false);
    // A strap 150 high puts the stage at 120, over the strap's last 30. With no strap picture the
    // height is 0, and max() keeps the stage from starting at -30.
    const float figureY = std::max(0.0f, strapSize.y - STRAP_OVERLAP);
    figure.setPosition((MEDAL_WIDTH - GameStageButton::SIZE) / 2, figureY);
    auto& badge = addPicture(_ui, *medal, "popUp/wins", "winsBadge");
    const engine::Vec2 badgeSize = sizeOf(badge, {140, 64});
    // The stage spans 160 to 360 of the medal's 520, so the badge starts at 368; its bottom edge
    // is level with the stage's.
    badge.setPosition(figure.x() + GameStageButton::SIZE + BADGE_GAP,
                      figureY + GameStageButton::SIZE - badgeSize.y);
    auto& wins = badge.emplaceChild<engine::Label>(_ui, std::to_string(winsOf(stage)));
    wins.setName("wins");
    wins.format().size = BADGE_TEXT_SIZE;
    wins.format().bold = true;
    wins.format().align = engine::HAlign::Centre;
    wins.format().verticalAlign = engine::VAlign::Centre;
    wins.setWidth(badgeSize.x - BADGE_TEXT_X);
    wins.setHeight(badgeSize.y);
    wins.setX(BADGE_TEXT_X);
    // An empty node marks the medal's lower end: with the stage at 120 it sits at 326.
    medal->emplaceChild<engine::Node>("medalBottom").setY(figureY + GameStageButton::SIZE + MEDAL_BOTTOM);

    const std::string text =
        LanguagePack::fillPlaceholder(texts[locked ? "INFO_GAME_3" : "INFO_GAME_1"], lesson);
    auto dialog = std::make_unique<PopUpDialog>(
        _ui, std::string(), text, locked ? PopUpDialog::ForConfirm::Yes : PopUpDialog::ForConfirm::No);
    dialog->setName("stageStartDialog");
    dialog->setBody(std::move(medal));
    // The dialog is handed to the pop-up manager and is not owned by this screen, so the callback
    // is guarded: once the screen is gone, confirming does nothing here.
    if (locked)
        dialog->setLabelConfirmButton(texts["GAME_RETURN"]);
    else
        dialog->setConfirmCallback(lifetime().guard([this] { startGame(); }));
    if (_ui.popUps)
        _ui.popUps->addPopUp(std::move(dialog));
}

// Point of no return: from here leave() is refused, and a second confirmation is ignored.
void GameStageView::startGame() {
    if (_starting || _leaving)
        return;
    _starting = true;
    if (auto* loading = Services::loadingInd()) {
        loading->setY(static_cast<float>(AppSettings::height) * LOADING_Y);
        loading->start();
    }
    // With the key handler cleared and the title bar hidden, no way back is offered while the
    // pictures load.
    clearBackHandler();
    _map->setVisible(false);
    _titleBar->setVisible(false);
    // GameView's destructor releases the atlas stored under this name.
    CacheData::curLoadedGrmAtlasName = ATLAS_NAME;
    // The pictures and the least time the indicator stays up, whichever ends last.
    _loadingStepsLeft = 2;
    // The count above is set before either step begins, so a step that ends at once is still
    // counted. Dividing by 1000.0 keeps fractions: 1500 milliseconds become 1.5 seconds and not 1.
    _loadingTimer =
        engine::delayedCall(_ui.app.animator(), *this, engine::Seconds{AppSettings::LOADING_MILSEC / 1000.0},
                            [this] { loadingStepDone(); })
            .handle();
    auto* assets = Services::assets();
    if (!assets) {
        // Without a store there is nothing to load; this step counts as done and the timer alone
        // ends the wait.
        loadingStepDone();
        return;
    }
    // A folder that fails to load is not reported here: the game shows the pictures that are there.
    assets->requireFolder(GAMES_FOLDER,
                          lifetime().guard([this](const std::vector<std::string>&) { loadingStepDone(); }));
}

// The first step takes the count from 2 to 1 and returns, the second takes it to 0 and goes on.
// Any further call finds 0 and stops at the first test, so the event goes out once.
void GameStageView::loadingStepDone() {
    if (_loadingStepsLeft <= 0 || --_loadingStepsLeft > 0)
        return;
    if (auto* loading = Services::loadingInd())
        loading->stop();
    dispatchEvent(ViewEvent::SHOW_GAME_VIEW);
}

void GameStageView::leave() {
    if (_leaving || _starting)
        return;
    _leaving = true;
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
