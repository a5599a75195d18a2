/*
 * Sets up the interface's look in one pass at construction: registers the font family, then the
 * named text formats, then the looks that use them. The formats step stores each registered format
 * in _formats, and the looks step takes its text formats from there alone, so it has to come
 * second. Small helpers build the formats and wrap them for the looks, tagged either Copy or
 * Shared. Afterwards the theme only hands out formats, through its getters or by name.
 */
#include "src/theme/CustomTheme.h"

#include "engine/text/Fonts.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "src/utils/TextColours.h"

namespace app {

namespace {

using engine::ControlKind;
using engine::FormatSharing;
using engine::HAlign;
using engine::Look;
using engine::StyledFormat;
using engine::VAlign;

// Each format uses FONT_FAMILY, so the constructor registers that family before the first format
// is built. `rgb` is a plain 0xRRGGBB value with no alpha part.
engine::TextFormat textFormat(float size, std::uint32_t rgb, HAlign align, VAlign verticalAlign,
                              float leading = 0.0f) {
    engine::TextFormat format;
    format.font = CustomTheme::FONT_FAMILY;
    format.size = size;
    format.color = engine::Color::fromRgb(rgb);
    format.align = align;
    format.verticalAlign = verticalAlign;
    format.leading = leading;
    return format;
}

// No format is duplicated here: the pointer is paired with the Copy mode, and acting on that mode
// is left to the engine.
StyledFormat copyOf(const std::shared_ptr<engine::TextFormat>& format) {
    return {format, FormatSharing::Copy};
}

StyledFormat shared(const std::shared_ptr<engine::TextFormat>& format) {
    return {format, FormatSharing::Shared};
}

// Fields other than `text` keep the defaults of Look, so a caller sets just those that its control
// needs to change.
Look textLook(StyledFormat text) {
    Look look;
    look.text = std::move(text);
    return look;
}

} // namespace

CustomTheme::CustomTheme(engine::StyleRegistry& styles, engine::PopUpManager* popUps)
    : _styles(styles) {
    // Families are kept behind static calls rather than in the theme, so a second theme in the
    // same process can find the family present and skip registering it.
    if (!engine::Fonts::hasFamily(FONT_FAMILY))
        engine::Fonts::registerFamily(FONT_FAMILY, engine::Fonts::embeddedFontBytes(), 0);
    addFormats();
    addLooks();
    // A null manager is allowed: formats and looks are filled all the same, and just the overlay
    // is left as it was.
    if (popUps)
        popUps->setOverlayLook({engine::Color{0, 0, 0, 1}, 0.5f, engine::Seconds{0.5}});
}

// Looks in the registry, not in _formats, so the name must be the exact string given in
// addFormats: "skyFontStyle" without a final s, but "darkFontStyles" with one.
std::shared_ptr<engine::TextFormat> CustomTheme::format(std::string_view name) const {
    return _styles.format(name);
}

// The header's getters dereference their pointers unchecked, so a member added to Formats must
// also be assigned here before a getter may expose it.
void CustomTheme::addFormats() {
    // Returns the pointer the registry gives back, so the getters and the looks work with the
    // registered object rather than with the temporary passed in.
    auto add = [this](const char* name, engine::TextFormat format) {
        return _styles.addFormat(name, std::move(format));
    };
    _formats.sky = add("skyFontStyle", textFormat(22, text_colours::TEAL, HAlign::Left, VAlign::Top));
    _formats.orange = add("orangeFontStyle", textFormat(34, 0xFFB135, HAlign::Centre, VAlign::Centre));
    _formats.convLight = add("convlightFontStyles", textFormat(24, 0xFFFFFF, HAlign::Left, VAlign::Centre));
    _formats.convDark =
        add("convDarkFontStyles", textFormat(24, text_colours::GREY, HAlign::Left, VAlign::Centre));
    // Along with smallDark (-2), the only format with a leading of its own; the others take the
    // default of 0.
    _formats.grmSubExDark =
        add("grmSubExDarkFontStyles", textFormat(28, 0x000000, HAlign::Left, VAlign::Centre, 10));
    _formats.light = add("lightFontStyles", textFormat(26, 0xFFFFFF, HAlign::Centre, VAlign::Centre));
    _formats.dark = add("darkFontStyles", textFormat(24, 0x000000, HAlign::Left, VAlign::Centre));
    _formats.smallSky =
        add("smallSkyFontStyles", textFormat(24, text_colours::SKY, HAlign::Left, VAlign::Bottom));
    _formats.mlight = add("mlightFontStyles", textFormat(22, 0xFFFFFF, HAlign::Centre, VAlign::Centre));
    _formats.smallLight =
        add("smallLightFontStyles", textFormat(18, 0xFFFFFF, HAlign::Centre, VAlign::Centre));
    _formats.smallDark = add("smallDarkFontStyles", textFormat(22, 0x000000, HAlign::Left, VAlign::Top, -2));
    _formats.toggleBtnDark =
        add("toggleBtnDarkFontStyles", textFormat(22, 0x000000, HAlign::Centre, VAlign::Centre));
    _formats.largeDark = add("largeDarkFontStyles", textFormat(26, 0x000000, HAlign::Left, VAlign::Centre));
    _formats.gray = add("grayFontStyles", textFormat(22, text_colours::MUTED, HAlign::Right, VAlign::Centre));
    _formats.input = add("inputFontStyles", textFormat(24, text_colours::BODY, HAlign::Left, VAlign::Centre));
    // Each prompt format has the size of the text it stands in for (24 here, 26 for search, 28 for
    // the normal input), so change the two together or the text jumps in size when typing starts.
    _formats.inputPrompt =
        add("inputPromptFontStyles", textFormat(24, 0xD0D0D0, HAlign::Left, VAlign::Centre));
    _formats.smallDarkSky =
        add("smallDarkSkyFontStyles", textFormat(22, text_colours::DARK_SKY, HAlign::Left, VAlign::Top));
    _formats.searchInput =
        add("searchInputFontStyles", textFormat(26, text_colours::SKY, HAlign::Left, VAlign::Bottom));
    _formats.searchInputPrompt =
        add("searchInputPromptFontStyles", textFormat(26, 0xD0D0D0, HAlign::Left, VAlign::Centre));
    _formats.normalInput = add("normalInputFontStyles", textFormat(28, 0x000000, HAlign::Left, VAlign::Top));
    _formats.normalInputPrompt =
        add("normalInputPromptFontStyles", textFormat(28, 0xD0D0D0, HAlign::Left, VAlign::Top));
    _formats.title = add("titleFontStyles", textFormat(28, 0xFFFFFF, HAlign::Centre, VAlign::Centre));
}

// A look is filed under control kind and style name together, so one style name can mean different
// things on different kinds. The empty name registers the kind's plain look.
void CustomTheme::addLooks() {
    const Formats& f = _formats;

    _styles.setLook(ControlKind::Button, "", textLook(copyOf(f.light)));
    _styles.setLook(ControlKind::Button, "ui-font-style", textLook(copyOf(f.light)));
    _styles.setLook(ControlKind::Button, "small-font-style", textLook(copyOf(f.smallLight)));
    // Shared is used for just two looks, this one and "style-slft-button" below, both on mlight.
    // Other uses of mlight go through copyOf, so switching modes here changes how the button
    // relates to that common object.
    _styles.setLook(ControlKind::Button, "style-slf-button", textLook(shared(f.mlight)));
    {
        // Close and back buttons are skin only, with no text format. Their touch sizes are set
        // here and don't follow ICON_TOUCH_SIZE, which is smaller at 78.
        Look close;
        close.upSkin = "btn_close";
        close.minTouchSize = {100, 100};
        _styles.setLook(ControlKind::Button, "style-name-close-button", close);
        Look back;
        back.upSkin = "btn_back";
        back.minTouchSize = {90, 90};
        _styles.setLook(ControlKind::Button, "style-name-back-button", back);
    }
    // The two styles differ in nothing but the icon, so a change in the loop body reaches both.
    for (auto [style, icon] : {std::pair{"style-like-button", "btn_like_n"},
                               std::pair{"style-reply-button", "btn_writeComment_n"}}) {
        Look look = textLook(copyOf(f.smallDarkSky));
        look.icon = icon;
        look.height = 70.0f;
        look.labelOffset = {0, -2};
        _styles.setLook(ControlKind::Button, style, look);
    }

    {
        // The selected state swaps both skin and text. toggleBtnDark and mlight are both size 22
        // and centred, differing in colour alone, so the number keeps its place when toggled.
        Look exercise = textLook(copyOf(f.toggleBtnDark));
        exercise.selectedText = copyOf(f.mlight);
        exercise.upSkin = "questionNumber_n";
        exercise.selectedUpSkin = "questionNumber_s";
        exercise.labelOffset = {-1, -1};
        _styles.setLook(ControlKind::ToggleButton, "style-ex-toggle-button", exercise);
        _styles.setLook(ControlKind::ToggleButton, "style-slft-button", textLook(shared(f.mlight)));
    }

    _styles.setLook(ControlKind::Label, "", textLook(copyOf(f.light)));
    // The pairs copy pointers, not formats. All entries must deduce to the same pair type, or the
    // braced list won't compile.
    for (auto [style, format] :
         {std::pair{"dark-font-style", f.dark}, std::pair{"dark-sky-font-style", f.smallDarkSky},
          std::pair{"small-dark-font-style", f.smallDark}, std::pair{"large-dark-font-style", f.largeDark},
          std::pair{"gray-font-style", f.gray}, std::pair{"small-light-font-style", f.smallLight},
          std::pair{"mid-light-font-style", f.mlight}, std::pair{"style-title-label", f.title}})
        _styles.setLook(ControlKind::Label, style, textLook(copyOf(format)));

    {
        Look check;
        // The box shows its state but takes no touches itself, so whatever holds it has to handle
        // the tap and change the selection.
        check.touchable = false;
        check.upSkin = "check_off";
        check.selectedUpSkin = "check_on";
        _styles.setLook(ControlKind::CheckBox, "", check);
    }

    {
        Look input = textLook(copyOf(f.input));
        input.prompt = copyOf(f.inputPrompt);
        input.background = "input_text_line_0";
        _styles.setLook(ControlKind::TextInput, "", input);
        Look search = textLook(copyOf(f.searchInput));
        search.prompt = copyOf(f.searchInputPrompt);
        search.background = "input_text_line_0";
        // Hides the line under the search field while the field is disabled; the plain input keeps
        // the engine's default.
        search.disabledBackgroundAlpha = 0.0f;
        _styles.setLook(ControlKind::TextInput, "style-name-search-input", search);
        Look normal = textLook(copyOf(f.normalInput));
        normal.prompt = copyOf(f.normalInputPrompt);
        // The one multi-line field. Its two formats are aligned to the top, so prompt and text
        // both begin at the first line instead of the middle of the box.
        normal.multiline = true;
        _styles.setLook(ControlKind::TextInput, "style-name-normal-input", normal);
        // Drop-down pickers read as the text fields beside them.
        Look picker = textLook(copyOf(f.input));
        picker.prompt = copyOf(f.inputPrompt);
        picker.upSkin = "picker_bg";
        picker.labelOffset = {22, 0};
        _styles.setLook(ControlKind::Picker, "", picker);
    }

    {
        Look tree = textLook(copyOf(f.convDark));
        tree.selectedText = copyOf(f.smallSky); // the header look of top-level entries
        tree.background = "bookMarkList";
        // Stretchable middle of the skin as x, y, width, height: it runs from 30 to 596 across and
        // from 30 to 75 down. It is tied to the bookMarkList picture and must be measured again if
        // that picture changes.
        tree.backgroundCentre = engine::Rect{30, 30, 566, 45};
        tree.width = 570.0f;
        tree.height = 60.0f;
        tree.indent = 20.0f;
        tree.childIndent = 20.0f;
        _styles.setLook(ControlKind::TreeList, "", tree);
    }
}

} // namespace app
