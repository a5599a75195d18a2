// PageIndicator: one symbol per page, the selected one in its own picture. A tap before or
// after the selected symbol moves one page back or on, unless the indicator is untouchable.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <string>

namespace engine {

class Image;

class PageIndicator final : public Node {
public:
    PageIndicator(UiContext& ui, std::string normalPicture, std::string selectedPicture, float gap = 10.0f);

    [[nodiscard]] int pageCount() const { return _count; }
    void setPageCount(int count);
    [[nodiscard]] int selectedIndex() const { return _selected; }
    void setSelectedIndex(int index, ChangeCause cause = ChangeCause::Code);

    std::function<void(int index, ChangeCause)> onChange;

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _width, _height}; }
    [[nodiscard]] std::string describe() const override { return "PageIndicator"; }

private:
    void rebuild();

    UiContext& _ui;
    std::string _normal;
    std::string _selectedPicture;
    float _gap;
    int _count = 0;
    int _selected = 0;
    float _width = 0.0f;
    float _height = 0.0f;
};

} // namespace engine
