// CustomTheme: the one look of the interface: the embedded font, the named text formats and a
// look for each control kind and style name, plus the modal overlay behind pop-ups. Made once
// the asset folders have loaded, since skins come from the atlases.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/text/TextFormat.h"

#include <memory>
#include <string_view>

namespace engine {
class PopUpManager;
class StyleRegistry;
} // namespace engine

namespace app {

class CustomTheme {
public:
    static constexpr const char* FONT_FAMILY = "NotoSansCJK";
    // The touch area of an icon button drawn smaller: 44 points a side on a 360-point phone.
    static constexpr engine::Vec2 ICON_TOUCH_SIZE{78.0f, 78.0f};

    // Fills `styles`; with a pop-up manager also sets its overlay.
    CustomTheme(engine::StyleRegistry& styles, engine::PopUpManager* popUps);
    CustomTheme(const CustomTheme&) = delete;
    CustomTheme& operator=(const CustomTheme&) = delete;

    // The formats screens read to style text they compose themselves; the theme's own objects.
    [[nodiscard]] const engine::TextFormat& skyFontStyle() const { return *_formats.sky; }
    [[nodiscard]] const engine::TextFormat& orangeFontStyle() const { return *_formats.orange; }
    [[nodiscard]] const engine::TextFormat& convlightFontStyles() const { return *_formats.convLight; }
    [[nodiscard]] const engine::TextFormat& convDarkFontStyles() const { return *_formats.convDark; }
    [[nodiscard]] const engine::TextFormat& grmSubExDarkFontStyles() const { return *_formats.grmSubExDark; }
    [[nodiscard]] const engine::TextFormat& lightFontStyles() const { return *_formats.light; }
    [[nodiscard]] const engine::TextFormat& darkFontStyles() const { return *_formats.dark; }
    [[nodiscard]] const engine::TextFormat& smallSkyFontStyles() const { return *_formats.smallSky; }

    // A text format of the table by its name, for screens that build their own; null when unknown.
    [[nodiscard]] std::shared_ptr<engine::TextFormat> format(std::string_view name) const;

private:
    struct Formats {
        std::shared_ptr<engine::TextFormat> sky, orange, convLight, convDark, grmSubExDark, light, dark,
            smallSky, mlight, smallLight, smallDark, toggleBtnDark, largeDark, gray, input, inputPrompt,
            smallDarkSky, searchInput, searchInputPrompt, normalInput, normalInputPrompt, title;
    };
    void addFormats();
    void addLooks();

    engine::StyleRegistry& _styles;
    Formats _formats;
};

} // namespace app
