// Button: a skinned button with optional label and icon. Shows its down skin and shrinks to
// its pressed scale while pressed; triggers when a touch that began on it ends on it.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Image;
class Label;
struct TouchEvent;

class Button : public Node {
public:
    explicit Button(UiContext& ui, std::string styleName = {});
    Button(UiContext& ui, std::string label, std::string styleName);

    // Picture names; an empty down skin uses the up skin, an empty disabled skin a grey up skin.
    void setSkins(std::string up, std::string down = {}, std::string disabled = {});
    [[nodiscard]] const std::string& upSkin() const { return _upSkin; }
    [[nodiscard]] const std::string& label() const { return _labelText; }
    void setLabel(std::string text);
    void setIcon(std::string picture);
    void setLabelOffset(Vec2 offset);
    void setIconOffset(Vec2 offset);
    // Scale of the face while pressed (1: none); it shrinks about its centre.
    void setPressedScale(float scale);
    // A fixed size; without one the skin's size, else the content's.
    void setSize(float width, float height);
    [[nodiscard]] Vec2 size() const { return _size; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    [[nodiscard]] bool isPressed() const { return _pressed; }
    [[nodiscard]] const std::string& styleName() const { return _styleName; }
    // The label node, for changing its format; null while the button has no label.
    [[nodiscard]] Label* labelNode() const { return _label; }

    std::function<void()> onTriggered;

    [[nodiscard]] Rect contentBounds() const override { return {0, 0, _size.x, _size.y}; }
    [[nodiscard]] std::string describe() const override { return "Button"; }

protected:
    Button(UiContext& ui, std::string styleName, ControlKind kind);

    // What a tap does; the default triggers.
    virtual void tapped();
    [[nodiscard]] virtual std::string currentSkin() const;
    [[nodiscard]] virtual std::shared_ptr<TextFormat> currentFormat() const { return _format; }
    // Places skin, icon and label in the face; check boxes put the label beside the box.
    virtual void layoutFace();
    void refresh();
    void triggerLast();

    UiContext& _ui;
    Image* _skin = nullptr;
    Image* _icon = nullptr;
    Label* _label = nullptr;
    Node* _face = nullptr;
    std::string _upSkin;
    std::string _downSkin;
    std::string _disabledSkin;
    std::string _iconName;
    std::string _labelText;
    std::shared_ptr<TextFormat> _format;
    Vec2 _size;
    Vec2 _labelOffset;
    Vec2 _iconOffset;
    std::optional<Vec2> _fixedSize;
    std::optional<float> _lookHeight;
    float _pressedScale = 1.0f;
    bool _enabled = true;
    bool _pressed = false;
    bool _touchInside = false;
    bool _refreshing = false;

private:
    void handleTouch(const TouchEvent& touch);
    [[nodiscard]] bool isInsideTouchArea(Vec2 global) const;
    void applyLook(const Look& look);

    std::string _styleName;
};

} // namespace engine
