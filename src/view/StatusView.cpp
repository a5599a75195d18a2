/*
 * Shows the learner's status on three pages side by side, for today, the week and the totals, with
 * a tab for each. The constructor counts the attendance and sets up the title bar and tabs;
 * build() follows after the frame, reads everything once into _status and fills the pages from it.
 * Cards are stacked by a running y, moved on by the bottom or height that the helpers return. Tabs
 * and pages steer each other: a tap scrolls the pages and a scroll selects the tab, with
 * _tabScrollTarget and the change's cause keeping the two from answering each other. _pages is
 * null until build() has run.
 */
#include "src/view/StatusView.h"

#include "engine/core/MainLoop.h"
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/AttendanceManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/CardPanel.h"
#include "src/component/LoadingContainer.h"
#include "src/component/PopUpDialog.h"
#include "src/component/SummaryColumns.h"
#include "src/component/TitleBar.h"
#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"
#include "src/utils/DottedLine.h"
#include "src/utils/GraphUtil.h"
#include "src/utils/TextColours.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float TAB_WIDTH = 200.0f;
constexpr float TAB_GAP = 10.0f;
constexpr float TAB_HEIGHT = 70.0f;
constexpr float TAB_TEXT_SIZE = 24.0f;
constexpr float TABS_GAP = 12.0f;
constexpr float CARD_X = 20.0f;
constexpr float CARD_GAP = 16.0f;
constexpr float PAGE_BOTTOM = 30.0f;
constexpr float LOADING_PART = 0.5f; // of the stage height
constexpr float TEXT_SIZE = 22.0f;
constexpr float SMALL_TEXT_SIZE = 18.0f;
constexpr float ROW_HEIGHT = 46.0f;
constexpr float ICON_SIZE = 45.0f;
constexpr std::uint32_t DARK = 0x333333;
constexpr std::uint32_t MUTED = text_colours::MUTED;
constexpr std::uint32_t TEAL_TEXT = text_colours::TEAL;
constexpr std::uint32_t ORANGE = text_colours::ORANGE;
constexpr std::uint32_t PERFECT = text_colours::PERFECT;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t LINE = 0xE6E0D6;
// The week's chart inside its card: the scale's labels at the left, the dates below.
constexpr float CHART_X = 72.0f;
constexpr float CHART_TOP = 36.0f;
constexpr float SCALE_LABEL_WIDTH = 44.0f;
constexpr float DATE_GAP = 16.0f;
constexpr float DATE_WIDTH = 80.0f;
constexpr float CHART_CARD_BOTTOM = 64.0f;
constexpr float DOT_STEP = 12.0f;
constexpr float DOT_LENGTH = 6.0f;
// The totals: dots and gifts per lesson, the score grid.
constexpr float LESSON_LABEL_WIDTH = 120.0f;
constexpr float PROGRESS_DOT = 34.0f;
constexpr float PROGRESS_STEP = 46.0f;
constexpr float GIFT_SIZE = 46.0f;
constexpr float SCORE_CELL = 70.0f;
constexpr float SCORE_BADGE = 58.0f;
constexpr float SCORE_LABEL_HEIGHT = 24.0f;
constexpr float SCORE_ROW = 96.0f;
constexpr float SCORE_TEXT_SIZE = 20.0f;

// Adds a label that lets touches through. The text is set last, once size, alignment and colour
// are in place, and as plain text, so nothing in it is read as markup.
engine::Label& addText(engine::UiContext& ui, engine::Node& parent, const std::string& text, float size,
                       std::uint32_t colour, engine::HAlign align = engine::HAlign::Left) {
    auto& label = parent.emplaceChild<engine::Label>(ui, "", "dark-font-style");
    label.setTouchable(false);
    label.format().size = size;
    label.format().align = align;
    label.setColor(engine::Color::fromRgb(colour));
    label.setText(text, engine::Markup::Plain);
    return label;
}

// A text in a box: the box's width and height place it by its alignment.
engine::Label& addBoxedText(engine::UiContext& ui, engine::Node& parent, const std::string& name,
                            const std::string& text, engine::Rect box, float size, std::uint32_t colour,
                            engine::HAlign align) {
    auto& label = addText(ui, parent, text, size, colour, align);
    label.setName(name);
    // A text too long for its box is made smaller instead of running over its neighbour.
    label.setShrinkToFit(true);
    label.setWidth(box.width);
    label.setHeight(box.height);
    label.setPosition(box.x, box.y);
    return label;
}

engine::Image* addPicture(engine::UiContext& ui, engine::Node& parent, const std::string& name,
                          engine::Rect box) {
    auto picture = ui.styles.picture(name);
    // A picture that the styles do not have is left out and null is returned. The places of the
    // other items come from fixed boxes, so the layout does not move.
    if (!picture)
        return nullptr;
    auto& image = parent.emplaceChild<engine::Image>(*picture, name);
    image.setTouchable(false);
    image.setSize(box.width, box.height);
    image.setPosition(box.x, box.y);
    return &image;
}

// A dotted rule of short dashes, `width` long, centred on `y`.
void addDottedRule(engine::Node& parent, float x, float y, float width) {
    auto& rule =
        parent.emplaceChild<DottedLine>(width, DOT_LENGTH, DOT_STEP, 2.0f, engine::Color::fromRgb(LINE));
    rule.setName("gridline");
    rule.setPosition(x, y);
}

float innerWidth(const CardPanel& card) {
    // The width between the insets at both sides, from which the rows work out their columns.
    return card.panelWidth() - 2 * CardPanel::INSET;
}

// A titled panel across the status page at `top`; its rows go from contentTop() down.
CardPanel& addPanel(engine::UiContext& ui, engine::Node& page, float top, const char* title,
                    const char* name) {
    // The height starts at 0, because the rows are not laid out yet; fitPanel sets it once they
    // are.
    auto& card =
        page.emplaceChild<CardPanel>(ui, static_cast<float>(AppSettings::width) - 2 * CARD_X, 0, title);
    card.setName(name);
    card.setPosition(CARD_X, top);
    return card;
}

// Closes the panel below its rows (they end at `rowsBottom`) and returns its bottom on the page.
float fitPanel(CardPanel& card, float top, float rowsBottom) {
    // rowsBottom counts from the card's own top and the result from the page's: rows that end at
    // 200 in a card at 50 give 250 plus the inset. The size must be set first, since the result is
    // read back from the card.
    card.setSize(card.panelWidth(), rowsBottom + CardPanel::INSET);
    return top + card.panelHeight();
}

} // namespace

// The attendance is counted here and _status is read later in build(), so the numbers shown
// include today. If the count cannot be stored, a notice says so and the screen opens all the
// same.
StatusView::StatusView(engine::UiContext& ui)
    : Screen(ViewID::STATUS_VIEW)
    , _ui(ui) {
    // A day that began since the main menu counted is counted here too.
    if (auto counted = AttendanceManager::init(); !counted)
        PopUpDialog::showNotice(ui, LocalSaveData::WRITE_FAILED_TEXT);
    DateUtils::initLocalDate();

    auto& titleBar = emplaceChild<TitleBar>(ui, TITLE);
    titleBar.onBack = [this] {
        goBack();
    };
    addTabs(TitleBar::HEIGHT + TABS_GAP);
    // The pages start below the tabs, with the same gap above and below these: 12 + 70 + 12 = 94
    // under the title bar.
    _pagesTop = TitleBar::HEIGHT + TABS_GAP + TAB_HEIGHT + TABS_GAP;
    setBackHandler([this] { goBack(); });

    // The pages are built once this frame is out, so the indicator shows while they are.
    if (auto* loading = Services::loadingInd()) {
        loading->setY(static_cast<float>(AppSettings::height) * LOADING_PART);
        loading->start();
    }
    // The learner may go back before the frame is out, so the call is bound to the screen's
    // lifetime and does not run on a screen that has gone.
    ui.app.loop().runAfterFrame(lifetime().guard([this] { build(); }));
}

StatusView::~StatusView() {
    // The indicator is shared and outlives this screen. If the pages were never built, nobody else
    // would stop it; if they were, build() has already done so, and another screen may be using it
    // by now.
    if (auto* loading = Services::loadingInd(); loading && !_built)
        loading->stop();
}

void StatusView::addTabs(float top) {
    // Centres three tabs and their two gaps. On a stage 640 wide that is (640 - 600 - 20) / 2 =
    // 10, so the tabs stand at 10, 220 and 430.
    const float left = (static_cast<float>(AppSettings::width) - 3 * TAB_WIDTH - 2 * TAB_GAP) / 2;
    // Tab k belongs to page k, so the order of TAB_TEXTS and TAB_NAMES must match the order in
    // which build() adds the pages.
    for (std::size_t k = 0; k < TAB_TEXTS.size(); ++k) {
        auto& tab = emplaceChild<engine::ToggleButton>(_ui, TAB_TEXTS[k], "");
        tab.setName(TAB_NAMES[k]);
        tab.setSkins("topMenuSelect_n");
        tab.setSelectedSkins("topMenuSelect");
        tab.setSize(TAB_WIDTH, TAB_HEIGHT);
        // The button may have no label node, so it is tested here and again where the tabs are
        // coloured.
        if (auto* label = tab.labelNode()) {
            label->format().size = TAB_TEXT_SIZE;
            label->format().bold = true;
            label->format().align = engine::HAlign::Centre;
            label->format().verticalAlign = engine::VAlign::Centre;
        }
        // The selected tab's text is white on teal; the others are muted on white.
        tab.setLabelOffset({0, -3});
        tab.setPosition(left + static_cast<float>(k) * (TAB_WIDTH + TAB_GAP), top);
        _tabs.addItem(tab);
    }
    auto colourTabs = [this] {
        for (std::size_t k = 0; k < _tabs.numItems(); ++k) {
            auto* tab = _tabs.itemAt(k);
            if (auto* label = tab->labelNode())
                label->setColor(engine::Color::fromRgb(tab->isSelected() ? WHITE : MUTED));
        }
    };
    // The handler is attached only after this, so the tab selected at the start gets its colour
    // from this call.
    colourTabs();
    // The colours follow every change, whether from a tap or a scroll; tabChosen decides for
    // itself which changes move the pages. The function is copied in, as the local one ends with
    // this method.
    _tabs.onChange = [this, colourTabs](int index, engine::ChangeCause cause) {
        colourTabs();
        tabChosen(index, cause);
    };
}

void StatusView::build() {
    // Stands in when there is no reward manager, so the status can still be read and the pages are
    // built as usual.
    RewardManager fallback;
    const auto* rewards = Services::rewardManager();
    _status = LearningStatus::read(rewards ? *rewards : fallback);

    const auto width = static_cast<float>(AppSettings::width);
    // On a stage shorter than the bars above, the height would be negative; it stops at 0.
    const float height = std::max(0.0f, static_cast<float>(AppSettings::height) - _pagesTop);
    auto& pages = emplaceChild<engine::ScrollContainer>(_ui, width, height, engine::ScrollAxis::Horizontal);
    _pages = &pages;
    pages.setName("statusPages");
    pages.setY(_pagesTop);
    // Only the width is paged, one stage width to a page; the content below is three of them wide.
    pages.setPageSize(engine::Vec2{width, 0});
    pages.setElasticEdges(false);
    pages.setContentSize(engine::Vec2{3 * width, height});
    pages.onScroll = [this] {
        pagesScrolled();
    };
    // Ends a scroll begun by a tab. Clearing the target first lets pagesScrolled select the tab of
    // the page where the scroll really came to rest, which may be another one if a drag broke in.
    pages.onScrollEnd = [this] {
        _tabScrollTarget = -1;
        pagesScrolled();
    };
    buildToday(addPage(0, height));
    buildWeek(addPage(1, height));
    auto& total = addPage(2, height);
    buildTotal(total);
    // Set only once the page is filled; until then pagesScrolled leaves its visibility alone.
    _totalPage = &total;
    // Brings everything in line with the starting position: the totals are hidden, and if another
    // tab was tapped while the pages were not there yet, the selection goes back to the page on
    // show.
    pagesScrolled();

    if (auto* loading = Services::loadingInd())
        loading->stop();
    // From here on the destructor leaves the indicator alone.
    _built = true;
}

// Adds a page inside the sideways container, so _pages must be set first. Page 2 on a stage 640
// wide starts at x 1280.
engine::ScrollContainer& StatusView::addPage(int index, float height) {
    const auto width = static_cast<float>(AppSettings::width);
    auto& page = _pages->content().emplaceChild<engine::ScrollContainer>(_ui, width, height);
    page.setName(PAGE_NAMES[static_cast<std::size_t>(index)]);
    page.setX(width * static_cast<float>(index));
    return page;
}

void StatusView::buildToday(engine::ScrollContainer& page) {
    const float cardWidth = static_cast<float>(AppSettings::width) - 2 * CARD_X;
    // The 56 is shared as 28 above and 28 below the columns, which is why they are placed at y 28.
    auto& summary = page.content().emplaceChild<CardPanel>(_ui, cardWidth, SummaryColumns::HEIGHT + 56);
    summary.setName("summaryCard");
    summary.setPosition(CARD_X, 0);
    const auto& s = _status.summary;
    summary
        .emplaceChild<SummaryColumns>(_ui, innerWidth(summary),
                                      std::array<int, 3>{s.goldToday, s.studyDays, s.consecutiveDays})
        .setPosition(CardPanel::INSET, 28);

    // The first card stands at 0, so its height is also its bottom on the page.
    float y = summary.panelHeight() + CARD_GAP;
    // With no history there is no card at all, and y stays right below the summary.
    if (!_status.history.empty()) {
        const float rowsHeight = ROW_HEIGHT * static_cast<float>(_status.history.size());
        // Besides the insets, 12 is added for 6 above the first row and 6 below the last. Five
        // rows take 5 * 46 = 230 of the height.
        auto& card =
            page.content().emplaceChild<CardPanel>(_ui, cardWidth, rowsHeight + 2 * CardPanel::INSET + 12);
        card.setName("historyCard");
        card.setPosition(CARD_X, y);
        const float inner = innerWidth(card);
        for (std::size_t k = 0; k < _status.history.size(); ++k) {
            const auto& entry = _status.history[k];
            auto& row = card.emplaceChild<engine::Node>("historyRow" + std::to_string(k));
            row.setTouchable(false);
            row.setPosition(CardPanel::INSET + 12, CardPanel::INSET + 6 + ROW_HEIGHT * static_cast<float>(k));
            // An entry without an icon keeps the empty space, so its title still starts at 59 like
            // the others.
            if (!entry.icon.empty())
                addPicture(_ui, row, entry.icon, {0, (ROW_HEIGHT - ICON_SIZE) / 2, ICON_SIZE, ICON_SIZE});
            const float amountWidth = 110.0f;
            // The title runs from 45 + 14 = 59 to inner - 134, exactly where the amount's 110
            // begin, so the two cannot overlap. The amount ends at inner - 24; as the row itself
            // starts 12 in, 12 are left free at the right as well.
            addBoxedText(_ui, row, "historyTitle", entry.title,
                         {ICON_SIZE + 14, 0, inner - ICON_SIZE - 14 - amountWidth - 24, ROW_HEIGHT},
                         TEXT_SIZE, DARK, engine::HAlign::Left);
            // The icon decides the colour: amounts with the gold icon are orange, the rest teal.
            addBoxedText(_ui, row, "historyAmount", entry.amount,
                         {inner - amountWidth - 24, 0, amountWidth, ROW_HEIGHT}, TEXT_SIZE,
                         entry.icon == RewardManager::GOLD_ICON ? ORANGE : TEAL_TEXT, engine::HAlign::Right)
                .format()
                .bold = true;
        }
        y += card.panelHeight() + CARD_GAP;
    }
    page.setContentSize(engine::Vec2{static_cast<float>(AppSettings::width), y + PAGE_BOTTOM});
}

void StatusView::buildWeek(engine::ScrollContainer& page) {
    const float cardWidth = static_cast<float>(AppSettings::width) - 2 * CARD_X;
    // The height is made up of the space over the chart, the chart itself and the space for the
    // dates below it.
    auto& chart =
        page.content().emplaceChild<CardPanel>(_ui, cardWidth, CHART_TOP + CHART_HEIGHT + CHART_CARD_BOTTOM);
    chart.setName("chartCard");
    chart.setPosition(CARD_X, 0);
    // addChart returns a bottom on the page, so y is set to it; addDayTable returns only a height,
    // so further down that is added to y.
    float y = addChart(chart, CHART_TOP) + CARD_GAP;

    auto& table = page.content().emplaceChild<CardPanel>(
        _ui, cardWidth,
        ROW_HEIGHT * static_cast<float>(_status.week.listed.size()) + 2 * CardPanel::INSET + 12);
    table.setName("dayTable");
    table.setPosition(CARD_X, y);
    y += addDayTable(table, CardPanel::INSET + 6) + CARD_GAP;
    page.setContentSize(engine::Vec2{static_cast<float>(AppSettings::width), y + PAGE_BOTTOM});
}

// Returns the card's bottom in the page.
float StatusView::addChart(CardPanel& card, float top) {
    const auto& week = _status.week;
    // The two rules split the chart into thirds: the upper label stands a third of the way down,
    // the lower one two thirds. The bottom edge is the zero line.
    const float third = CHART_HEIGHT / 3;
    const std::pair<const char*, int> labels[] = {{"upperLabel", week.upperLabel},
                                                  {"lowerLabel", week.lowerLabel}};
    for (int k = 0; k < 2; ++k) {
        const float y = top + third * static_cast<float>(k + 1);
        addDottedRule(card, CHART_X, y, CHART_WIDTH);
        // The box is 30 high and starts 15 above the rule, so the number is centred on it; it ends
        // 10 to the left of the chart.
        addBoxedText(_ui, card, labels[k].first, std::to_string(labels[k].second),
                     {CHART_X - SCALE_LABEL_WIDTH - 10, y - 15, SCALE_LABEL_WIDTH, 30}, SMALL_TEXT_SIZE,
                     MUTED, engine::HAlign::Right);
    }
    // The line is 2 thick and starts 1 above the chart's bottom, so its middle lies on zero.
    card.emplaceChild<engine::Quad>(CHART_WIDTH, 2.0f, engine::Color::fromRgb(LINE), "zeroLine")
        .setPosition(CHART_X, top + CHART_HEIGHT - 1);

    // The graph takes over a copy, and _status keeps its own values. They are drawn between 0 and
    // week.top over the same area as the rules.
    std::vector<int> values(week.gold.begin(), week.gold.end());
    auto& graph = card.emplaceChild<GraphUtil>(std::move(values), CHART_WIDTH, CHART_HEIGHT, 0.0f,
                                               static_cast<float>(week.top),
                                               _ui.styles.picture(GraphUtil::MARKER_NAME));
    graph.setPosition(CHART_X, top);

    // Each listed day's date under its point; today is the rightmost.
    const float step = CHART_WIDTH / static_cast<float>(LearningStatus::DAYS - 1);
    for (const auto& day : week.listed) {
        // DAYS points have DAYS - 1 gaps between them. Today, with 0 days before it, lands on the
        // chart's right edge, and a day three days back lies three steps to the left of it.
        const float x = CHART_X + step * static_cast<float>(LearningStatus::DAYS - 1 - day.daysBeforeToday);
        // The box starts half its width left of the point, so the date is centred under it.
        auto& date =
            addBoxedText(_ui, card, "chartDate" + std::to_string(day.daysBeforeToday), day.day,
                         {x - DATE_WIDTH / 2, top + CHART_HEIGHT + DATE_GAP, DATE_WIDTH, 24}, SMALL_TEXT_SIZE,
                         day.daysBeforeToday == 0 ? ORANGE : MUTED, engine::HAlign::Centre);
        date.format().bold = day.daysBeforeToday == 0;
    }
    return card.y() + card.panelHeight();
}

// Returns the table's height.
float StatusView::addDayTable(CardPanel& card, float top) {
    const float inner = innerWidth(card);
    const auto& listed = _status.week.listed;
    for (std::size_t k = 0; k < listed.size(); ++k) {
        auto& row = card.emplaceChild<engine::Node>("weekRow" + std::to_string(k));
        row.setTouchable(false);
        row.setPosition(CardPanel::INSET + 16, top + ROW_HEIGHT * static_cast<float>(k));
        // Today's row is picked out by its distance in days, not by its place in the list.
        const bool today = listed[k].daysBeforeToday == 0;
        auto& day = addBoxedText(_ui, row, "weekDay", listed[k].day, {0, 0, 200, ROW_HEIGHT}, TEXT_SIZE,
                                 today ? ORANGE : DARK, engine::HAlign::Left);
        day.format().bold = today;
        // The amount ends at inner - 32 in the row; as the row starts 16 in, 16 are left free at
        // the right too.
        addBoxedText(_ui, row, "weekGold", listed[k].gold, {inner - 232, 0, 200, ROW_HEIGHT}, TEXT_SIZE,
                     TEAL_TEXT, engine::HAlign::Right)
            .format()
            .bold = true;
        // Each row but the first has a line along its top edge, so five rows get four lines, with
        // none above the first or below the last.
        if (k > 0)
            row.emplaceChild<engine::Quad>(inner - 32, 1.0f, engine::Color::fromRgb(LINE)).setY(0);
    }
    // The caller already sized the card to its rows, so nothing is fitted here.
    return card.panelHeight();
}

void StatusView::buildTotal(engine::ScrollContainer& page) {
    float y = 0;
    // Each call takes the place where the panel above ended and returns its own bottom, so the
    // order of the calls is the order on the page.
    y = addBalances(page.content(), y) + CARD_GAP;
    y = addAttendance(page.content(), y) + CARD_GAP;
    y = addProgress(page.content(), y) + CARD_GAP;
    y = addScores(page.content(), y) + CARD_GAP;
    page.setContentSize(engine::Vec2{static_cast<float>(AppSettings::width), y + PAGE_BOTTOM});
}

// Each panel returns its bottom.
float StatusView::addBalances(engine::Node& page, float top) {
    auto& card = addPanel(_ui, page, top, "보상", "rewardPanel");
    const float inner = innerWidth(card);
    const float x = CardPanel::INSET + 16;
    // The rows hold references to the strings in _status, not copies; they last only for this
    // method, while _status belongs to the screen.
    const struct {
        const char* text;
        const char* name;
        const std::string& value;
    } rows[] = {{"총 누적 획득 금화", "goldTotal", _status.totals.gold},
                {"총 누적 획득 보석", "gemTotal", _status.totals.gems}};
    float y = card.contentTop();
    for (const auto& row : rows) {
        addBoxedText(_ui, card, "", row.text, {x, y, 300, ROW_HEIGHT}, TEXT_SIZE, DARK, engine::HAlign::Left);
        addBoxedText(_ui, card, row.name, row.value, {inner - 232 + CardPanel::INSET, y, 200, ROW_HEIGHT},
                     TEXT_SIZE, TEAL_TEXT, engine::HAlign::Right)
            .format()
            .bold = true;
        y += ROW_HEIGHT;
    }
    // The last row gets 8 of extra space before the panel's inset.
    return fitPanel(card, top, y + 8);
}

float StatusView::addAttendance(engine::Node& page, float top) {
    auto& card = addPanel(_ui, page, top, "출석", "attendancePanel");
    // The right edge of the text in the card's coordinates, 16 inside the inset, as far as the
    // rows start from the left one.
    const float right = CardPanel::INSET + innerWidth(card) - 16;
    const auto& totals = _status.totals;
    const struct {
        const char* text;
        const char* name;
        const std::string& value;
        const char* nextName;
        const std::string& next;
    } rows[] = {
        {"총 누적 출석 일 수", "studyDaysTotal", totals.studyDays, "nextTotalReward", totals.nextTotalReward},
        {"최대 연속 출석 일 수", "longestRunTotal", totals.longestRun, "nextRunReward",
         totals.nextRunReward}};
    float y = card.contentTop();
    for (const auto& row : rows) {
        const float x = CardPanel::INSET + 16;
        addBoxedText(_ui, card, "", row.text, {x, y, 220, ROW_HEIGHT}, SCORE_TEXT_SIZE, DARK,
                     engine::HAlign::Left);
        // The columns follow one another: the text takes 220 and the value the next 90, while the
        // reward text is measured back from the right edge.
        addBoxedText(_ui, card, row.name, row.value, {x + 220, y, 90, ROW_HEIGHT}, SCORE_TEXT_SIZE, TEAL_TEXT,
                     engine::HAlign::Right)
            .format()
            .bold = true;
        addBoxedText(_ui, card, row.nextName, row.next, {right - 200, y, 200, ROW_HEIGHT}, SMALL_TEXT_SIZE,
                     ORANGE, engine::HAlign::Right);
        y += ROW_HEIGHT;
    }
    return fitPanel(card, top, y + 8);
}

float StatusView::addProgress(engine::Node& page, float top) {
    auto& card = addPanel(_ui, page, top, "학습 진도", "progressPanel");
    const float right = CardPanel::INSET + innerWidth(card) - 16;
    float y = card.contentTop();
    const auto& lessons = _status.totals.lessons;
    // One row for each lesson: a dot for each chapter and the gift at the end. Names and labels
    // count lessons from 1, the list from 0.
    for (std::size_t lesson = 0; lesson < lessons.size(); ++lesson) {
        auto& row = card.emplaceChild<engine::Node>("progressLesson" + std::to_string(lesson + 1));
        row.setTouchable(false);
        row.setPosition(CardPanel::INSET + 16, y);
        addBoxedText(_ui, row, "lessonName", "Lesson " + std::to_string(lesson + 1),
                     {0, 0, LESSON_LABEL_WIDTH, ROW_HEIGHT}, TEXT_SIZE, DARK, engine::HAlign::Left);
        const auto& scores = lessons[lesson].scores;
        // A negative score means that the chapter has no result yet. A score of 0 is a result and
        // fills the dot. The third chapter's dot stands at 120 + 2 * 46 = 212.
        for (std::size_t chapter = 0; chapter < scores.size(); ++chapter)
            addPicture(_ui, row, scores[chapter] >= 0 ? "progressCircle_s" : "progressCircle_n",
                       {LESSON_LABEL_WIDTH + PROGRESS_STEP * static_cast<float>(chapter),
                        (ROW_HEIGHT - PROGRESS_DOT) / 2, PROGRESS_DOT, PROGRESS_DOT});
        // right is measured in the card and the gift is placed in the row, so the row's own x is
        // taken off. The gifts line up however many dots the row has.
        addPicture(_ui, row, lessons[lesson].rewarded ? "gift_s" : "gift_n",
                   {right - row.x() - GIFT_SIZE, (ROW_HEIGHT - GIFT_SIZE) / 2, GIFT_SIZE, GIFT_SIZE});
        y += ROW_HEIGHT;
    }
    return fitPanel(card, top, y + 8);
}

float StatusView::addScores(engine::Node& page, float top) {
    auto& card = addPanel(_ui, page, top, "연습 문제", "scorePanel");
    // Centres a grid of eight cells, 8 * 70 = 560 wide. The left edge is the same for every
    // lesson, so chapters stand in columns even where a lesson has fewer.
    const float left = CardPanel::INSET + (innerWidth(card) - 8 * SCORE_CELL) / 2;
    float y = card.contentTop();
    const auto& lessons = _status.totals.lessons;
    for (std::size_t lesson = 0; lesson < lessons.size(); ++lesson) {
        const auto& scores = lessons[lesson].scores;
        for (std::size_t chapter = 0; chapter < scores.size(); ++chapter) {
            // Lesson index 1 and chapter index 2 give "2-3".
            const std::string label = std::to_string(lesson + 1) + "-" + std::to_string(chapter + 1);
            auto& cell = card.emplaceChild<engine::Node>("score" + label);
            cell.setTouchable(false);
            cell.setPosition(left + SCORE_CELL * static_cast<float>(chapter), y);
            addBoxedText(_ui, cell, "scoreLabel", label, {0, 0, SCORE_CELL, SCORE_LABEL_HEIGHT},
                         SMALL_TEXT_SIZE, MUTED, engine::HAlign::Centre);
            const int score = scores[chapter];
            // Three cases: below 0 the empty circle, exactly 100 the perfect one, and anything
            // else, 0 included, the ordinary one.
            const char* badge = score < 0 ? "scoreCircle_empty"
                                          : (score == 100 ? "scoreCircle_perfect" : "scoreCircle_normar");
            // Centred in the cell with (70 - 58) / 2 = 6 at either side. It runs from 28 to 86,
            // which leaves 10 of the 96 before the next row.
            const engine::Rect box{(SCORE_CELL - SCORE_BADGE) / 2, SCORE_LABEL_HEIGHT + 4, SCORE_BADGE,
                                   SCORE_BADGE};
            addPicture(_ui, cell, badge, box);
            // An empty badge gets no number. The others use the badge's own box for the text and
            // are added after it, so the number is centred on top.
            if (score >= 0)
                addBoxedText(_ui, cell, "scoreText", std::to_string(score), box, SCORE_TEXT_SIZE,
                             score == 100 ? PERFECT : TEAL_TEXT, engine::HAlign::Centre)
                    .format()
                    .bold = true;
        }
        y += SCORE_ROW;
    }
    // Nothing extra is added here, since each row already ends with free space under its badge.
    return fitPanel(card, top, y);
}

// Moves the pages to a tapped tab. A tap made before the pages exist is dropped.
void StatusView::tabChosen(int index, engine::ChangeCause cause) {
    // A tab the pages selected as they scrolled starts no scroll of its own.
    if (cause != engine::ChangeCause::Tap || !_pages)
        return;
    // Set before the scroll starts, because the scroll reports to pagesScrolled, which must
    // already know that a tab is leading.
    _tabScrollTarget = index;
    _pages->scrollToPage(index, 0);
}

// Brings the third page's visibility and the selected tab in line with the scroll position. It
// needs _pages, so it is called only from build() and the handlers set there.
void StatusView::pagesScrolled() {
    const float width = static_cast<float>(AppSettings::width);
    const float x = _pages->scrollPosition().x;
    // The heaviest page is drawn only while some of it can be seen.
    if (_totalPage)
        _totalPage->setVisible(x > width);
    // While a tapped tab leads, the pages passed on the way select nothing: going from the first
    // to the third would otherwise light up the second for a moment.
    if (_tabScrollTarget >= 0)
        return;
    // The page that covers more than half the stage wins: at a width of 640, x 300 gives page 0
    // and x 340 gives page 1.
    const int page = static_cast<int>(std::lround(x / width));
    // The cause is Code, so tabChosen starts no scroll of its own while the colours still change.
    // The test keeps the same tab from being set again at every step of a scroll.
    if (page != _tabs.selectedIndex())
        _tabs.setSelectedIndex(page, engine::ChangeCause::Code);
}

void StatusView::goBack() {
    if (_leaving)
        return;
    // Both the title bar and the back key lead here; the flag is set first, so only the first of
    // them completes the screen.
    _leaving = true;
    if (Services::hasNet())
        Services::net().cancelLoad();
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
