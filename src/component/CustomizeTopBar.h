// CustomizeTopBar: the top of the screens that dress the avatar: the close button at the top left
// ("btn_topBack"), the check button at the top right ("btn_topCheck"), the tab toggles between
// them (each picture + "_n", or + "_s" while selected; exactly one always selected, shrunk together
// when they would not fit) and the open tab's title below, white on a teal pill so that it reads
// over the figure's hair and hats as over the sky.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/ToggleGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class NineSlice;
class ToggleButton;
struct UiContext;
} // namespace engine

namespace app {

class CustomizeTopBar final : public engine::Node {
public:
    static constexpr float MARGIN = 16.0f;
    static constexpr float TAB_Y = 10.0f;
    static constexpr float TAB_GAP = 6.0f;
    static constexpr float TITLE_Y = 96.0f;
    static constexpr float TITLE_HEIGHT = 40.0f;
    static constexpr float BUTTON_TOUCH_SIZE = 90.0f;
    static constexpr float TITLE_PADDING = 28.0f; // each side of the text on its pill

    // One tab per picture name, in order; each toggle is named after its picture.
    CustomizeTopBar(engine::UiContext& ui, const std::vector<std::string>& tabPictures, float width);

    // The open tab, shown selected; a change by code calls no onTab.
    void selectTab(int tab);
    [[nodiscard]] int selectedTab() const { return _tabs.selectedIndex(); }
    void setTitle(const std::string& title);
    // Where the bar's content ends: what stands below it starts lower.
    [[nodiscard]] static float bottom() { return TITLE_Y + TITLE_HEIGHT; }

    [[nodiscard]] engine::Button& closeButton() const { return *_close; }
    [[nodiscard]] engine::Button& checkButton() const { return *_check; }
    [[nodiscard]] engine::ToggleButton& tab(int index) const;
    [[nodiscard]] engine::Label& title() const { return *_title; }

    std::function<void()> onClose;
    std::function<void()> onCheck;
    // A tab the learner chose.
    std::function<void(int)> onTab;

    [[nodiscard]] std::string describe() const override { return "CustomizeTopBar"; }

private:
    engine::Button& addCornerButton(engine::UiContext& ui, const char* name, const char* skin);
    void addTabs(engine::UiContext& ui, const std::vector<std::string>& pictures, float width);
    void addTitle(engine::UiContext& ui);

    engine::Button* _close = nullptr;
    engine::Button* _check = nullptr;
    engine::Label* _title = nullptr;
    engine::Node* _titlePill = nullptr;
    engine::NineSlice* _titlePillPicture = nullptr;
    float _width = 0.0f;
    engine::ToggleGroup _tabs{engine::EmptySelection::Forbidden};
    std::vector<engine::ToggleButton*> _tabButtons;
};

} // namespace app
