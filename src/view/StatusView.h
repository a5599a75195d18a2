// StatusView: the learner's record on three pages under the tabs "오늘", "일주일" and "전체": what
// was earned today, the chart and table of the gold of the last days, and the totals (balances,
// attendance, progress and the score of every chapter). Built whole when it opens, from the save
// record alone, behind the loading indicator; the third page is drawn only while it is in view.
#pragma once

#include "engine/ui/Screen.h"
#include "engine/ui/ToggleGroup.h"
#include "src/app/LearningStatus.h"

#include <array>
#include <string>

namespace engine {
class Node;
class ScrollContainer;
class ToggleButton;
struct UiContext;
} // namespace engine

namespace app {

class CardPanel;

class StatusView final : public engine::Screen {
public:
    static constexpr const char* TITLE = "학습상태";
    static constexpr std::array<const char*, 3> TAB_TEXTS{"오늘", "일주일", "전체"};
    static constexpr std::array<const char*, 3> TAB_NAMES{"tabToday", "tabWeek", "tabTotal"};
    static constexpr std::array<const char*, 3> PAGE_NAMES{"todayPage", "weekPage", "totalPage"};
    static constexpr float CHART_WIDTH = 480.0f;
    static constexpr float CHART_HEIGHT = 220.0f;

    explicit StatusView(engine::UiContext& ui);
    ~StatusView() override;

    [[nodiscard]] bool isBuilt() const { return _built; }
    [[nodiscard]] engine::ScrollContainer* pages() const { return _pages; }
    [[nodiscard]] int selectedTab() const { return _tabs.selectedIndex(); }
    [[nodiscard]] const LearningStatus& status() const { return _status; }

    [[nodiscard]] std::string describe() const override { return "StatusView"; }

private:
    void addTabs(float top);
    void build();
    engine::ScrollContainer& addPage(int index, float height);
    void buildToday(engine::ScrollContainer& page);
    void buildWeek(engine::ScrollContainer& page);
    void buildTotal(engine::ScrollContainer& page);
    float addChart(CardPanel& card, float top);
    float addDayTable(CardPanel& card, float top);
    float addBalances(engine::Node& page, float top);
    float addAttendance(engine::Node& page, float top);
    float addProgress(engine::Node& page, float top);
    float addScores(engine::Node& page, float top);
    void tabChosen(int index, engine::ChangeCause cause);
    void pagesScrolled();
    void goBack();

    engine::UiContext& _ui;
    LearningStatus _status;
    engine::ToggleGroup _tabs;
    engine::ScrollContainer* _pages = nullptr;
    engine::Node* _totalPage = nullptr;
    float _pagesTop = 0.0f;
    // While a tab's scroll runs, the pages it passes do not select their tabs.
    int _tabScrollTarget = -1;
    bool _built = false;
    bool _leaving = false;
};

} // namespace app
