// ToggleButton: a button with a selected state and its own skins and text format for it. A tap
// flips it, or, in a group, lets the group decide.
#pragma once

#include "engine/ui/Button.h"

namespace engine {

class ToggleGroup;

class ToggleButton : public Button {
public:
    explicit ToggleButton(UiContext& ui, std::string styleName = {});
    ToggleButton(UiContext& ui, std::string label, std::string styleName);
    ~ToggleButton() override;

    [[nodiscard]] bool isSelected() const { return _selected; }
    // Calls onChange when the state changes and notify is Yes.
    void setSelected(bool selected, ChangeCause cause = ChangeCause::Code, Notify notify = Notify::Yes);
    void setSelectedSkins(std::string up, std::string down = {});
    [[nodiscard]] ToggleGroup* group() const { return _group; }

    // After the state has changed.
    std::function<void(ToggleButton&, ChangeCause)> onChange;

    [[nodiscard]] std::string describe() const override { return "ToggleButton"; }

protected:
    ToggleButton(UiContext& ui, std::string styleName, ControlKind kind);

    void tapped() override;
    [[nodiscard]] std::string currentSkin() const override;
    [[nodiscard]] std::shared_ptr<TextFormat> currentFormat() const override;

private:
    friend class ToggleGroup;
    void readSelectedLook(ControlKind kind);

    ToggleGroup* _group = nullptr;
    std::string _selectedUpSkin;
    std::string _selectedDownSkin;
    std::shared_ptr<TextFormat> _selectedFormat;
    bool _selected = false;
};

} // namespace engine
