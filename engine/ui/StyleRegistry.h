// StyleRegistry: looks keyed by control kind and style name, and the pictures skins are taken
// from. A control asks for its look once, when it is created.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/Texture.h"
#include "engine/text/TextFormat.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

enum class ControlKind {
    Button,
    ToggleButton,
    CheckBox,
    Label,
    TextInput,
    List,
    TreeList,
    Picker,
    PageIndicator
};

enum class FormatSharing { Copy, Shared };

// A text format of the theme and whether a control gets its own copy of it (so that changing
// one control's colour leaves the others alone) or the theme's object itself.
struct StyledFormat {
    std::shared_ptr<TextFormat> format{};
    FormatSharing sharing = FormatSharing::Copy;

    [[nodiscard]] std::shared_ptr<TextFormat> forControl() const;
};

// Everything a look may set; a control reads the fields that concern its kind.
struct Look {
    std::optional<StyledFormat> text{};
    std::optional<StyledFormat> selectedText{}; // toggles; tree: the header look of top-level entries
    std::optional<StyledFormat> prompt{};       // text inputs and pickers
    std::string upSkin{};
    std::string downSkin{};
    std::string disabledSkin{};
    std::string selectedUpSkin{};
    std::string selectedDownSkin{};
    std::string icon{};
    std::string background{};               // text inputs, list and tree rows
    std::optional<Rect> backgroundCentre{}; // set: the background is a nine-slice
    float disabledBackgroundAlpha = 1.0f;
    Vec2 minTouchSize{};
    Vec2 labelOffset{};
    Vec2 iconOffset{};
    std::optional<float> width{};
    std::optional<float> height{};
    float indent = 0.0f;      // label indent of list and tree rows
    float childIndent = 0.0f; // extra indent per tree level below the top
    bool touchable = true;
    bool multiline = false;
};

// Finds a picture by name (atlas region or loose picture); the application hands in the asset store's lookup.
using PictureSource = std::function<std::optional<TextureRegion>(std::string_view name)>;

class StyleRegistry {
public:
    explicit StyleRegistry(PictureSource pictures)
        : _pictures(std::move(pictures)) {}
    StyleRegistry(const StyleRegistry&) = delete;
    StyleRegistry& operator=(const StyleRegistry&) = delete;

    // An empty style name sets the kind's default look.
    void setLook(ControlKind kind, std::string styleName, Look look);
    // The look of that style, else the kind's default, else an empty look.
    [[nodiscard]] const Look& look(ControlKind kind, std::string_view styleName) const;
    [[nodiscard]] bool hasLook(ControlKind kind, std::string_view styleName) const;

    // Named formats of the theme, the objects that shared looks hand out.
    std::shared_ptr<TextFormat> addFormat(std::string name, TextFormat format);
    [[nodiscard]] std::shared_ptr<TextFormat> format(std::string_view name) const;

    [[nodiscard]] std::optional<TextureRegion> picture(std::string_view name) const;

private:
    using Key = std::pair<ControlKind, std::string>;
    std::map<Key, Look, std::less<>> _looks;
    std::map<std::string, std::shared_ptr<TextFormat>, std::less<>> _formats;
    PictureSource _pictures;
    Look _empty;
};

} // namespace engine
