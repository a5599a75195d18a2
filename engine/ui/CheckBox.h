// CheckBox: a toggle drawn as a box with its label beside it. Its default look takes no
// touches (it shows a state); setTouchable(true) makes it a control.
#pragma once

#include "engine/ui/ToggleButton.h"

namespace engine {

class CheckBox final : public ToggleButton {
public:
    explicit CheckBox(UiContext& ui, std::string label = {}, std::string styleName = {});

    [[nodiscard]] std::string describe() const override { return "CheckBox"; }

protected:
    void layoutFace() override;
};

} // namespace engine
