/*
 * Builds a five-screen showcase of the ui controls with pictures painted in code, and can tour it
 * to write screenshots. GalleryRoot first paints the textures, then registers text formats, then
 * the looks that refer to both by name, and last the navigator, which makes each screen from a
 * factory. Screens only dispatch SHOW_NEXT or COMPLETE; the routes in GalleryRoot decide where
 * these lead. writeGalleryShots boots the same scene in a UiDriver and finds controls by the names
 * the screen builders give them, so renaming a control can break the tour.
 */
#include "src/shell/gallery/GalleryScene.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/List.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/Picker.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScreenNavigator.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/ToggleButton.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TreeList.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

namespace app {

namespace {

using engine::Button;
using engine::ChangeCause;
using engine::Color;
using engine::ControlKind;
using engine::FormatSharing;
using engine::HAlign;
using engine::Label;
using engine::Look;
using engine::Node;
using engine::Pixels;
using engine::Quad;
using engine::Rect;
using engine::Route;
using engine::Screen;
using engine::StyledFormat;
using engine::TextFormat;
using engine::UiContext;
using engine::VAlign;
using engine::Vec2;

constexpr const char* SHOW_NEXT = "showNext";
constexpr const char* COMPLETE = "complete";
const Color SKY = Color::fromRgb(0x54A6BB);
const Color SKY_DARK = Color::fromRgb(0x3F8597);
const Color PAPER = Color::fromRgb(0xF6F3EE);
const Color LINE = Color::fromRgb(0xD8D0C4);

// --- pictures, drawn at 2x like the art

float coverage(float distanceOutside) {
    // The edge fades over one pixel: 0.5 inside or deeper gives 1, right on the edge 0.5, and 0.5
    // outside or further 0.
    return std::clamp(0.5f - distanceOutside, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle of w x h (negative inside).
float roundedBox(float x, float y, float w, float h, float r) {
    // By symmetry one quarter is enough: q is the offset from the centre of the corner's circle.
    // Beyond it on both axes hypot gives the round corner; otherwise the larger axis decides. For
    // a 60 x 60 box with radius 30, q at the centre is 0 on both axes and the result is -30; at
    // (60, 30) q is 30 and 0, so the result is 0, on the edge.
    float qx = std::abs(x - w / 2) - (w / 2 - r);
    float qy = std::abs(y - h / 2) - (h / 2 - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Fills a picture of twice the given size in each direction by asking shade for a colour at the
// middle of each pixel, in unscaled units. With a width of 36 there are 72 columns, sampled from
// 0.25 to 35.75, so shapes are written in layout units while edges keep the finer grid.
// makePictures passes the same factor 2 to makeTexture; the two must agree or the art shows at the
// wrong size.
Pixels paint(int width, int height, const std::function<Color(float x, float y)>& shade) {
    int w = width * 2, h = height * 2;
    Pixels p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = shade((x + 0.5f) / 2, (y + 0.5f) / 2);
            std::uint8_t* d = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Clamped before the cast, as converting a float outside the byte's range is
            // undefined. The fraction is dropped: 0.25 gives 63.
            d[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            d[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            d[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            d[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return p;
}

// A rounded rectangle with its border drawn inward from the edge: with borderWidth 3, points less
// than 3 units inside take the border colour and deeper ones the fill. The change from border to
// fill is hard; only the outer edge is softened.
Pixels panel(int w, int h, float radius, Color fill, Color border, float borderWidth) {
    return paint(w, h, [=](float x, float y) {
        float d = roundedBox(x, y, static_cast<float>(w), static_cast<float>(h), radius);
        Color c = d > -borderWidth ? border : fill;
        // paint has two pixels per unit, so the distance is doubled to let coverage work in
        // pixels.
        c.a *= coverage(d * 2);
        return c;
    });
}

Pixels disc(int size, Color fill, Color border, float borderWidth) {
    return panel(size, size, size / 2.0f, fill, border, borderWidth);
}

Pixels checkBox(bool on) {
    return paint(36, 36, [on](float x, float y) {
        float box = roundedBox(x, y, 36, 36, 6);
        Color c = box > -2.5f ? SKY_DARK : Color{1, 1, 1, 1};
        if (on) {
            // A tick: two strokes.
            auto segment = [](float px, float py, float ax, float ay, float bx, float by) {
                // Distance to a stroke: the point is projected on the line from a to b, and t is
                // held to 0..1 so that past either end the distance is to the end itself, which
                // rounds the caps. The two ends must differ, as the squared length is the divisor.
                float vx = bx - ax, vy = by - ay;
                float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
                return std::hypot(px - ax - vx * t, py - ay - vy * t);
            };
            // The nearer stroke counts, less half the pen width, so the tick is 5 units wide: a
            // point 2 from a stroke gives -0.5 and is painted, one 3 away gives 0.5 and is not.
            float tick = std::min(segment(x, y, 9, 18, 15, 25), segment(x, y, 15, 25, 27, 11)) - 2.5f;
            if (tick < 0)
                c = SKY_DARK;
        }
        c.a *= coverage(box * 2);
        return c;
    });
}

Pixels inputLine() {
    return paint(400, 60, [](float, float y) { return y > 56 ? LINE : Color{1, 1, 1, 1}; });
}

// A quarter-opaque white disc with a solid sign on it: a cross when close is set, otherwise a
// chevron pointing left. Both signs are built as a distance in stroke, negative inside the pen, so
// one test at the end paints either.
Pixels arrow(bool close) {
    return paint(60, 60, [close](float x, float y) {
        float d = roundedBox(x, y, 60, 60, 30);
        Color c{1, 1, 1, 0.25f};
        float stroke;
        if (close) {
            // Distance to the nearer of the two diagonals through the centre; dividing by the
            // square root of 2 turns the difference of coordinates into a true distance.
            stroke = std::min(std::abs((x - 30) - (y - 30)), std::abs((x - 30) + (y - 30))) / std::sqrt(2.0f);
            // Cuts the endless diagonals to the square reaching 12 units from the centre. At (50,
            // 50) the diagonal is 0 away but the square 8, so stroke is 5.5 and no cross is drawn.
            stroke = std::max(stroke, std::max(std::abs(x - 30), std::abs(y - 30)) - 12) - 2.5f;
        } else {
            // Two lines that cross at the tip (24, 30), one rising to (36, 18) and one falling to
            // (36, 42). They run on in both directions, so the max below limits x to 24..36, plus
            // half the pen on either side, which leaves the chevron.
            float upper = std::abs((y - 30) + (x - 24)) / std::sqrt(2.0f);
            float lower = std::abs((y - 30) - (x - 24)) / std::sqrt(2.0f);
            stroke = std::max(std::min(upper, lower), std::max(24 - x, x - 36)) - 2.5f;
        }
        if (stroke < 0)
            c = Color{1, 1, 1, 1};
        c.a *= coverage(d * 2);
        return c;
    });
}

Pixels heart() {
    return paint(36, 36, [](float x, float y) {
        // Moves the origin near the middle and flips y, because rows count downwards while the
        // curve below has its lobes at positive y.
        float dx = (x - 18) / 14, dy = -(y - 19) / 14;
        // An implicit heart curve, negative inside: in the middle dx and dy are 0 and v is -0.125.
        // The base is negative there, which pow allows because the exponent is a whole number.
        // There is no coverage step, so the outline stays hard-edged.
        float v = std::pow(dx * dx + dy * dy - 0.5f, 3.0f) - dx * dx * dy * dy * dy;
        return v < 0 ? Color::fromRgb(0xF06A6A) : Color{0, 0, 0, 0};
    });
}

// --- the theme's formats and looks

struct Theme {
    std::map<std::string, std::shared_ptr<TextFormat>, std::less<>> formats;

    const std::shared_ptr<TextFormat>& operator[](std::string_view name) const {
        return formats.find(name)->second;
    }
};

// Has to run before addLooks, which fetches its formats from the registry by these names. Leading
// is 0 except in smallDarkFontStyles, whose lines sit 2 closer together.
void addFormats(engine::StyleRegistry& styles) {
    struct Row {
        const char* name;
        float size;
        std::uint32_t rgb;
        HAlign align;
        VAlign vertical;
        float leading;
    };
    const Row rows[] = {
        {"skyFontStyle", 22, 0x00A8B3, HAlign::Left, VAlign::Top, 0},
        {"orangeFontStyle", 34, 0xFFB135, HAlign::Centre, VAlign::Centre, 0},
        {"convlightFontStyles", 24, 0xFFFFFF, HAlign::Left, VAlign::Centre, 0},
        {"convDarkFontStyles", 24, 0xA0A0A0, HAlign::Left, VAlign::Centre, 0},
        {"lightFontStyles", 26, 0xFFFFFF, HAlign::Centre, VAlign::Centre, 0},
        {"darkFontStyles", 24, 0x000000, HAlign::Left, VAlign::Centre, 0},
        {"smallSkyFontStyles", 24, 0x82D2DD, HAlign::Left, VAlign::Bottom, 0},
        {"mlightFontStyles", 22, 0xFFFFFF, HAlign::Centre, VAlign::Centre, 0},
        {"smallLightFontStyles", 18, 0xFFFFFF, HAlign::Centre, VAlign::Centre, 0},
        {"smallDarkFontStyles", 22, 0x000000, HAlign::Left, VAlign::Top, -2},
        {"toggleBtnDarkFontStyles", 22, 0x000000, HAlign::Centre, VAlign::Centre, 0},
        {"largeDarkFontStyles", 26, 0x000000, HAlign::Left, VAlign::Centre, 0},
        {"grayFontStyles", 22, 0x998B75, HAlign::Right, VAlign::Centre, 0},
        {"inputFontStyles", 24, 0xAEA494, HAlign::Left, VAlign::Centre, 0},
        {"inputPromptFontStyles", 24, 0xD0D0D0, HAlign::Left, VAlign::Centre, 0},
        {"smallDarkSkyFontStyles", 22, 0x75A6AA, HAlign::Left, VAlign::Top, 0},
        {"searchInputFontStyles", 26, 0x82D2DD, HAlign::Left, VAlign::Bottom, 0},
        {"searchInputPromptFontStyles", 26, 0xD0D0D0, HAlign::Left, VAlign::Centre, 0},
        {"normalInputFontStyles", 28, 0x000000, HAlign::Left, VAlign::Top, 0},
        {"normalInputPromptFontStyles", 28, 0xD0D0D0, HAlign::Left, VAlign::Top, 0},
        {"titleFontStyles", 28, 0xFFFFFF, HAlign::Centre, VAlign::Centre, 0},
    };
    for (const Row& row : rows) {
        TextFormat format;
        format.size = row.size;
        format.color = Color::fromRgb(row.rgb);
        format.align = row.align;
        format.verticalAlign = row.vertical;
        format.leading = row.leading;
        (void)styles.addFormat(row.name, format);
    }
}

StyledFormat copyOf(const engine::StyleRegistry& styles, std::string_view name) {
    return {styles.format(name)};
}
StyledFormat sharedOf(const engine::StyleRegistry& styles, std::string_view name) {
    return {styles.format(name), FormatSharing::Shared};
}

// Ties each control kind and style name to a Look. Pictures are set as names, while the formats
// are fetched here and now, so they must be registered already.
void addLooks(engine::StyleRegistry& s) {
    auto look = [&](ControlKind kind, const char* style, auto&& fill) {
        Look l;
        fill(l);
        s.setLook(kind, style, std::move(l));
    };
    look(ControlKind::Button, "", [&](Look& l) { l.text = copyOf(s, "lightFontStyles"); });
    look(ControlKind::Button, "ui-font-style", [&](Look& l) { l.text = copyOf(s, "lightFontStyles"); });
    look(ControlKind::Button, "small-font-style",
         [&](Look& l) { l.text = copyOf(s, "smallLightFontStyles"); });
    look(ControlKind::Button, "style-slf-button", [&](Look& l) { l.text = sharedOf(s, "mlightFontStyles"); });
    look(ControlKind::Button, "style-name-close-button", [&](Look& l) {
        l.upSkin = "btn_close";
        // The art is 60 x 60, so the minimum of 100 x 100 lets a finger land outside the picture
        // and still hit the button.
        l.minTouchSize = {100, 100};
    });
    look(ControlKind::Button, "style-name-back-button", [&](Look& l) {
        l.upSkin = "btn_back";
        l.minTouchSize = {90, 90};
    });
    look(ControlKind::Button, "style-like-button", [&](Look& l) {
        l.icon = "btn_like_n";
        l.height = 70.0f;
        l.labelOffset = {0, -2};
        l.text = copyOf(s, "smallDarkSkyFontStyles");
    });
    look(ControlKind::ToggleButton, "style-ex-toggle-button", [&](Look& l) {
        l.upSkin = "questionNumber_n";
        l.selectedUpSkin = "questionNumber_s";
        l.labelOffset = {-1, -1};
        l.text = copyOf(s, "toggleBtnDarkFontStyles");
        l.selectedText = copyOf(s, "mlightFontStyles");
    });
    look(ControlKind::ToggleButton, "style-slft-button",
         [&](Look& l) { l.text = sharedOf(s, "mlightFontStyles"); });
    look(ControlKind::ToggleButton, "", [&](Look& l) {
        l.text = copyOf(s, "toggleBtnDarkFontStyles");
        l.selectedText = copyOf(s, "mlightFontStyles");
    });
    struct LabelStyle {
        const char* style;
        const char* format;
    };
    for (auto [style, format] :
         {LabelStyle{"", "lightFontStyles"}, LabelStyle{"dark-font-style", "darkFontStyles"},
          LabelStyle{"dark-sky-font-style", "smallDarkSkyFontStyles"},
          LabelStyle{"small-dark-font-style", "smallDarkFontStyles"},
          LabelStyle{"large-dark-font-style", "largeDarkFontStyles"},
          LabelStyle{"gray-font-style", "grayFontStyles"},
          LabelStyle{"small-light-font-style", "smallLightFontStyles"},
          LabelStyle{"mid-light-font-style", "mlightFontStyles"},
          LabelStyle{"style-title-label", "titleFontStyles"}})
        look(ControlKind::Label, style, [&](Look& l) { l.text = copyOf(s, format); });
    look(ControlKind::CheckBox, "", [&](Look& l) {
        l.upSkin = "check_off";
        l.selectedUpSkin = "check_on";
        l.touchable = false;
        l.text = copyOf(s, "darkFontStyles");
    });
    look(ControlKind::TextInput, "", [&](Look& l) {
        l.background = "input_text_line_0";
        l.text = copyOf(s, "inputFontStyles");
        l.prompt = copyOf(s, "inputPromptFontStyles");
    });
    look(ControlKind::TextInput, "style-name-search-input", [&](Look& l) {
        l.background = "input_text_line_0";
        l.disabledBackgroundAlpha = 0.0f;
        l.text = copyOf(s, "searchInputFontStyles");
        l.prompt = copyOf(s, "searchInputPromptFontStyles");
    });
    look(ControlKind::TextInput, "style-name-normal-input", [&](Look& l) {
        l.text = copyOf(s, "normalInputFontStyles");
        l.prompt = copyOf(s, "normalInputPromptFontStyles");
        l.multiline = true;
    });
    look(ControlKind::TreeList, "", [&](Look& l) {
        l.text = copyOf(s, "convDarkFontStyles");
        l.selectedText = copyOf(s, "smallSkyFontStyles");
        l.background = "bookMarkList";
        // The stretchable middle of the 626 x 105 panel: 30 + 566 + 30 across and 30 + 45 + 30
        // down. The 30 units outside it hold the rounded corners of radius 24 and the border,
        // which must not be stretched; a new panel size needs a new rectangle.
        l.backgroundCentre = Rect{30, 30, 566, 45};
        l.indent = 20;
        l.childIndent = 20;
        l.height = 60.0f;
    });
    look(ControlKind::List, "", [&](Look& l) {
        l.text = copyOf(s, "darkFontStyles");
        l.height = 60.0f;
    });
    look(ControlKind::Picker, "", [&](Look& l) {
        l.upSkin = "input_text_line_0";
        l.text = copyOf(s, "inputFontStyles");
        l.prompt = copyOf(s, "inputPromptFontStyles");
    });
}

// --- screens

constexpr float TITLE_HEIGHT = 90.0f;
constexpr float FOOTER_HEIGHT = 120.0f;

// A gallery page: paper background, a title bar, a body that scrolls when the screen is short
// (tablets), and room for the next button; pages after the first go back with "complete".
class GalleryScreen final : public Screen {
public:
    // The order of adding is the order of drawing: paper at the back, then the body, then the
    // title bar, which covers whatever scrolls up behind it, and last its label and button.
    GalleryScreen(UiContext& ui, const std::string& title, bool canGoBack)
        : Screen(title) {
        auto& stage = ui.app.stage();
        emplaceChild<Quad>(stage.stageWidth(), stage.stageHeight(), PAPER, "paper");
        auto& body = emplaceChild<engine::ScrollContainer>(
            ui, stage.stageWidth(), stage.stageHeight() - TITLE_HEIGHT - FOOTER_HEIGHT);
        body.setName("body");
        body.setY(TITLE_HEIGHT);
        // Children are placed in screen coordinates; the body starts below the title bar.
        _body = &body.content().emplaceChild<Node>("page");
        // A child at y 110 lands at 90 - 90 + 110 = 110 on the screen while the body is not
        // scrolled.
        _body->setY(-TITLE_HEIGHT);
        emplaceChild<Quad>(stage.stageWidth(), TITLE_HEIGHT, SKY, "titleBar");
        auto& label = emplaceChild<Label>(ui, title, "style-title-label");
        label.setWidth(stage.stageWidth());
        label.setHeight(TITLE_HEIGHT);
        if (canGoBack) {
            auto& back = emplaceChild<Button>(ui, "style-name-back-button");
            back.setName("backButton");
            back.setPosition(15, 15);
            back.onTriggered = [this] {
                dispatchEvent(COMPLETE);
            };
            // The same event as the back button, so both ways back follow one route.
            setBackHandler([this] { dispatchEvent(COMPLETE); });
        }
    }

    [[nodiscard]] Node& body() const { return *_body; }

private:
    Node* _body = nullptr;
};

Label& caption(Node& parent, UiContext& ui, const std::string& text, float x, float y) {
    auto& label = parent.emplaceChild<Label>(ui, text, "dark-sky-font-style");
    label.setPosition(x, y);
    return label;
}

// The button belongs to the screen, not to its body, so it stays in the footer while the page
// scrolls. Its skins are set before its position, because the position is worked out from its
// size.
Button& nextButton(Screen& screen, UiContext& ui) {
    auto& next = screen.emplaceChild<Button>(ui, "다음", "ui-font-style");
    next.setName("nextButton");
    next.setSkins("btn_0", "btn_0_down");
    next.setPressedScale(0.98f);
    next.setPosition((ui.app.stage().stageWidth() - next.size().x) / 2,
                     ui.app.stage().stageHeight() - FOOTER_HEIGHT + (FOOTER_HEIGHT - next.size().y) / 2);
    next.onTriggered = [&screen] {
        screen.dispatchEvent(SHOW_NEXT);
    };
    return next;
}

std::unique_ptr<Screen> controlsScreen(UiContext& ui, std::shared_ptr<engine::ToggleGroup> tabs) {
    auto screen = std::make_unique<GalleryScreen>(ui, "버튼과 토글", false);
    Node& body = screen->body();
    auto& close = screen->emplaceChild<Button>(ui, "style-name-close-button");
    close.setName("closeButton");
    close.setPosition(640 - 75, 15);

    caption(body, ui, "Button: up / down skins, shrink 0.98, disabled", 30, 110);
    auto& confirm = body.emplaceChild<Button>(ui, "확인", "ui-font-style");
    confirm.setName("confirmButton");
    confirm.setSkins("btn_0", "btn_0_down");
    confirm.setPressedScale(0.98f);
    confirm.setPosition(30, 145);
    auto& cancel = body.emplaceChild<Button>(ui, "취소", "ui-font-style");
    cancel.setSkins("btn_1");
    cancel.setPosition(335, 145);
    auto& locked = body.emplaceChild<Button>(ui, "잠김", "small-font-style");
    locked.setSkins("btn_0");
    locked.setSize(180, 60);
    locked.setEnabled(false);
    locked.setPosition(30, 245);
    auto& like = body.emplaceChild<Button>(ui, "12", "style-like-button");
    like.setName("likeButton");
    like.setPosition(240, 240);
    auto* count = &like;
    // The counter is shared with the handler and so outlives this function. It starts at the
    // label's 12 and is raised before it is shown: the first tap gives 13.
    auto likes = std::make_shared<int>(12);
    like.onTriggered = [count, likes] {
        count->setLabel(std::to_string(++*likes));
    };

    caption(body, ui, "ToggleGroup (a selection is required)", 30, 330);
    // GalleryRoot keeps this group for longer than the screen, so a second build starts from an
    // empty group instead of adding three tabs to the earlier ones.
    tabs->removeAllItems();
    const char* names[] = {"문법", "회화", "연습"};
    for (int i = 0; i < 3; ++i) {
        auto& tab = body.emplaceChild<engine::ToggleButton>(ui, names[i], "");
        tab.setName(std::string("tab") + std::to_string(i));
        tab.setSkins("tab_n");
        tab.setSelectedSkins("tab_s");
        tab.setPosition(30.0f + 195.0f * i, 365);
        tabs->addItem(tab);
    }
    caption(body, ui, "Toggle buttons \"style-ex-toggle-button\"", 30, 450);
    for (int i = 0; i < 5; ++i) {
        auto& number =
            body.emplaceChild<engine::ToggleButton>(ui, std::to_string(i + 1), "style-ex-toggle-button");
        number.setName("question" + std::to_string(i + 1));
        number.setPosition(30.0f + 70.0f * i, 485);
        number.setSelected(i == 1);
    }
    caption(body, ui, "Check boxes (the first takes no touches)", 30, 565);
    auto& shown = body.emplaceChild<engine::CheckBox>(ui, "자동 로그인");
    shown.setSelected(true);
    shown.setPosition(30, 600);
    auto& live = body.emplaceChild<engine::CheckBox>(ui, "알림 받기");
    live.setName("liveCheck");
    live.setTouchable(true);
    live.setPosition(330, 600);

    caption(body, ui, "Labels by style", 30, 665);
    float y = 700;
    for (auto [style, text] : {std::pair{"dark-font-style", "dark-font-style 검정 24"},
                               std::pair{"large-dark-font-style", "large-dark-font-style 26"},
                               std::pair{"gray-font-style", "gray-font-style (오른쪽)"}}) {
        auto& label = body.emplaceChild<Label>(ui, text, style);
        label.setWidth(580.0f);
        label.setPosition(30, y);
        y += 38;
    }
    auto& rich =
        body.emplaceChild<Label>(ui, "<b>굵게</b>, <u>밑줄</u>, <font color=\"#54a6bb\">색</font><br>둘째 줄",
                                 "small-dark-font-style");
    rich.setPosition(30, y + 4);
    auto& light = body.emplaceChild<Label>(ui, "기본 라벨 (흰색 26)", "");
    auto& plate = body.emplaceChild<Quad>(260.0f, 46.0f, SKY_DARK);
    plate.setPosition(350, y);
    // The plate was added after the white label and would cover it, so the label moves to the end
    // and is drawn on top.
    body.setChildIndex(light, body.numChildren() - 1);
    light.setWidth(260.0f);
    light.setHeight(46.0f);
    light.setPosition(350, y);
    nextButton(*screen, ui);
    return screen;
}

// One row in seven is long, from the fourth on (i = 3, 10, 17), so the list has to deal with rows
// of different height. The others count through 12 lessons: i = 12 reads "13." and starts again at
// lesson 1.
std::string rowText(int i) {
    if (i % 7 == 3)
        return std::to_string(i + 1) + ". 긴 줄: 비가 오는 바람에 약속에 늦었어요. 길이 막혀서 한 시간이나 "
                                       "기다렸는데 결국 택시를 타고 갔어요.";
    return std::to_string(i + 1) + ". 문법 " + std::to_string(i % 12 + 1) + "과";
}

std::unique_ptr<Screen> listScreen(UiContext& ui) {
    auto screen = std::make_unique<GalleryScreen>(ui, "목록과 선택", true);
    Node& body = screen->body();
    caption(body, ui, "Picker with a prompt", 30, 110);
    auto& picker = body.emplaceChild<engine::Picker>(ui, 400.0f, 60.0f);
    picker.setName("nationPicker");
    picker.setPrompt("국적");
    std::vector<engine::ListItem> nations;
    for (const char* n : {"Korea", "Japan", "China", "Vietnam", "Mongolia", "Spain", "Mexico", "Chile",
                          "Peru", "Colombia", "France", "Germany", "Nepal", "Thailand"})
        nations.push_back({n, {}});
    picker.setItems(std::move(nations));
    picker.setPosition(30, 140);

    caption(body, ui, "List of 1,000 rows (virtual; rows sized by their lines)", 30, 225);
    auto& frame = body.emplaceChild<Quad>(600.0f, 640.0f, Color{1, 1, 1, 1});
    frame.setPosition(20, 260);
    auto& list = body.emplaceChild<engine::List>(ui, 600.0f, 640.0f);
    list.setName("bigList");
    list.setPosition(20, 260);
    list.setPadding({6, 0, 6, 0});
    std::vector<engine::ListItem> rows;
    for (int i = 0; i < 1000; ++i)
        rows.push_back({rowText(i), i});
    list.setItems(std::move(rows));
    auto& status = caption(body, ui, "선택: 없음", 30, 910);
    status.setName("listStatus");
    // index counts from 0, the text from 1. The renderer count shows how many row controls the
    // list has made so far, which for a virtual list should stay far below 1,000. Both references
    // are to nodes of this same page, so the handler must not be handed to anything that outlives
    // it.
    list.onChange = [&status, &list](int index, ChangeCause) {
        status.setText("선택: " + std::to_string(index + 1) + "번 (renderers " +
                       std::to_string(list.renderersCreated()) + ")");
    };
    nextButton(*screen, ui);
    return screen;
}

std::unique_ptr<Screen> treeScreen(UiContext& ui) {
    auto screen = std::make_unique<GalleryScreen>(ui, "목차 트리", true);
    Node& body = screen->body();
    caption(body, ui, "TreeList: the look follows the depth", 30, 110);
    auto& tree = body.emplaceChild<engine::TreeList>(ui, 600.0f, 760.0f);
    tree.setName("chapterTree");
    tree.setPosition(20, 145);
    std::vector<engine::TreeEntry> lessons;
    const char* places[] = {"서울", "경주", "전주", "부산", "제주도"};
    for (int l = 0; l < 5; ++l) {
        engine::TreeEntry lesson{"Lesson " + std::to_string(l + 1) + " " + places[l], {}, {}};
        for (int c = 0; c < 8; ++c)
            lesson.children.push_back({"Chapter " + std::to_string(c + 1), {}, {}});
        lessons.push_back(std::move(lesson));
    }
    tree.setEntries(std::move(lessons));
    // Locations are index paths from 0: {0} is the first lesson and {0, 1} its second chapter.
    // They refer to entries, so setEntries has to come first; opening the lesson lets the selected
    // chapter be seen.
    tree.setExpanded({0}, true);
    tree.setSelectedLocation(engine::TreeLocation{0, 1});
    nextButton(*screen, ui);
    return screen;
}

// What the name field lets through, as code point ranges with both ends included, as the
// underscore's range of one shows. Besides kana, ideographs, Latin letters and digits, the span
// from 0x3131 to 0xD7A3 takes in Hangul letters and syllables, and also everything between them.
// The space, '!', '@' and '#' fall outside.
std::vector<engine::CodePointRange> nameCharacters() {
    return {{0x3040, 0x309F}, {0x30A0, 0x30FF}, {0x4E00, 0x9FFF}, {0x3400, 0x4DBF},
            {0xF900, 0xFAFF}, {U'a', U'z'},     {U'A', U'Z'},     {U'0', U'9'},
            {0x3131, 0xD7A3}, {U'-', U'.'},     {U'_', U'_'},     {U'(', U')'}};
}

std::unique_ptr<Screen> inputScreen(UiContext& ui) {
    auto screen = std::make_unique<GalleryScreen>(ui, "글자 입력", true);
    Node& body = screen->body();
    caption(body, ui, "Name: filtered, at most 16 characters", 30, 110);
    auto& name = body.emplaceChild<engine::TextInput>(ui, 580.0f, 60.0f);
    name.setName("nameInput");
    name.setPrompt("이름 (한글/한자 8자, 영문 16자)");
    name.setMaxChars(16);
    name.setAllowedRanges(nameCharacters());
    name.setPosition(30, 140);
    caption(body, ui, "Password: masked", 30, 215);
    auto& password = body.emplaceChild<engine::TextInput>(ui, 580.0f, 60.0f);
    password.setName("passwordInput");
    password.setPrompt("비밀번호");
    password.setMasked(true);
    password.setText("secret12", engine::Notify::No);
    password.setPosition(30, 245);
    caption(body, ui, "Search input and a disabled one", 30, 320);
    auto& search = body.emplaceChild<engine::TextInput>(ui, 280.0f, 60.0f, "style-name-search-input");
    search.setPrompt("검색");
    search.setPosition(30, 350);
    auto& off = body.emplaceChild<engine::TextInput>(ui, 280.0f, 60.0f, "style-name-search-input");
    off.setPrompt("사용할 수 없음");
    off.setEnabled(false);
    off.setPosition(330, 350);
    caption(body, ui, "Several lines", 30, 425);
    auto& box = body.emplaceChild<Quad>(580.0f, 150.0f, Color{1, 1, 1, 1});
    box.setPosition(30, 455);
    auto& note = body.emplaceChild<engine::TextInput>(ui, 580.0f, 150.0f, "style-name-normal-input");
    note.setName("noteInput");
    note.setPrompt("댓글을 남겨 주세요");
    note.setPosition(30, 455);

    caption(body, ui, "Word blocks: rows aligned to the right", 30, 625);
    auto& answer = body.emplaceChild<Label>(ui, "", "large-dark-font-style");
    answer.setName("answerLine");
    answer.setPosition(30, 660);
    auto& blocks = body.emplaceChild<engine::LayoutGroup>(
        engine::FlowLayout{565.0f, 10.0f, 10.0f, engine::Insets{}, HAlign::Right}, "wordBlocks");
    blocks.setPosition(37, 710);
    // The selected words in the order they were tapped; the blocks' handlers share the one list,
    // which lives until the last handler is gone.
    auto chosen = std::make_shared<std::vector<std::string>>();
    for (const char* word : {"비가 ", "오는 ", "바람에 ", "약속에 ", "늦었어요", "그래서 ", "택시를 "}) {
        auto& block = blocks.emplaceItem<engine::ToggleButton>(ui, word, "");
        block.setName(std::string("block ") + word);
        block.setSkins("block_n");
        block.setSelectedSkins("block_s");
        // Wide enough for the word plus 18 on each side, but at least 90, the width of the drawn
        // skin: a word 40 wide gets 90, one 100 wide gets 136.
        block.setSize(std::max(90.0f, block.labelNode()->textWidth() + 36), 56);
        std::string text = word;
        // Selecting appends the word, and deselecting removes its entry, so the words behind it
        // close up. Finding it by text is enough because the seven words differ, and the search
        // relies on the word having been added when the block was selected.
        block.onChange = [chosen, text, &answer](engine::ToggleButton& b, ChangeCause) {
            if (b.isSelected())
                chosen->push_back(text);
            else
                chosen->erase(std::find(chosen->begin(), chosen->end(), text));
            std::string line;
            for (const auto& piece : *chosen)
                line += piece;
            answer.setText(line, engine::Markup::Plain);
        };
    }
    nextButton(*screen, ui);
    return screen;
}

std::unique_ptr<Screen> pagesScreen(UiContext& ui) {
    auto screen = std::make_unique<GalleryScreen>(ui, "페이지와 창", true);
    Node& body = screen->body();
    caption(body, ui, "Pages snap; the indicator follows", 30, 110);
    auto& pages =
        body.emplaceChild<engine::ScrollContainer>(ui, 640.0f, 360.0f, engine::ScrollAxis::Horizontal);
    pages.setName("pages");
    pages.setPosition(0, 145);
    pages.setPageSize(Vec2{});
    const std::uint32_t colours[] = {0xFFB135, 0x82D2DD, 0x75A6AA, 0xF06A6A};
    for (int i = 0; i < 4; ++i) {
        auto& page = pages.content().emplaceChild<Quad>(600.0f, 340.0f, Color::fromRgb(colours[i]));
        // One page per 640 units with a margin of 20 on each side: the second quad runs from 660
        // to 1260. The label takes the quad's place and size.
        page.setPosition(640.0f * i + 20, 10);
        auto& label = pages.content().emplaceChild<Label>(ui, std::to_string(i + 1) + " 쪽", "");
        label.setWidth(600.0f);
        label.setHeight(340.0f);
        label.setPosition(640.0f * i + 20, 10);
    }
    auto& dots = body.emplaceChild<engine::PageIndicator>(ui, "page_n", "page_s", 12.0f);
    dots.setName("pageDots");
    dots.setPageCount(4);
    dots.setPosition((640 - dots.width()) / 2, 520);
    // The two controls drive each other. The end of a scroll sets the dot, and the test for Tap
    // below keeps a change caused that way from starting another scroll.
    pages.onScrollEnd = [&dots, &pages] {
        dots.setSelectedIndex(pages.horizontalPageIndex());
    };
    dots.onChange = [&pages](int index, ChangeCause cause) {
        if (cause == ChangeCause::Tap)
            pages.scrollToPage(index, 0);
    };

    caption(body, ui, "Vertical scrolling with elastic edges", 30, 570);
    auto& scroller = body.emplaceChild<engine::ScrollContainer>(ui, 580.0f, 250.0f);
    scroller.setName("notes");
    scroller.setPosition(30, 605);
    auto& sheet = scroller.content().emplaceChild<Quad>(580.0f, 900.0f, Color{1, 1, 1, 1});
    (void)sheet;
    auto& text = scroller.content().emplaceChild<Label>(
        ui,
        "-(으)ㄴ 셈이다: 어떤 사실이 결과적으로 그와 같다는 뜻이에요.\n\n예) 이번 달에는 거의 매일 야근을 한 "
        "셈이에요.\n\n"
        "-는 김에: 어떤 일을 하는 기회에 다른 일도 함께 한다는 뜻이에요.\n\n예) 시장에 가는 김에 과일도 좀 "
        "사 올게요.\n\n"
        "-는 척하다: 사실이 아닌 것을 사실인 것처럼 꾸민다는 뜻이에요.\n\n예) 동생은 자는 척하고 있었어요.",
        "dark-font-style");
    text.setWidth(540.0f);
    text.setWordWrap(engine::WordWrap::Yes);
    text.setPosition(20, 16);

    auto& dialog = body.emplaceChild<Button>(ui, "창 열기", "ui-font-style");
    dialog.setName("openDialog");
    dialog.setSkins("btn_0", "btn_0_down");
    dialog.setPosition((640 - dialog.size().x) / 2, 900);
    // Builds the dialog afresh for each tap and gives it away at the end. ui is GalleryRoot's
    // context, not a local, and popUps is read only at the tap, when it has long been set.
    dialog.onTriggered = [&ui] {
        auto popUp = std::make_unique<Node>("dialog");
        auto region = ui.styles.picture("bg_popup_0");
        // The centre of the 680 x 168 picture is 480 x 8, with borders of 100 at the sides and 80
        // at top and bottom. At 580 x 340 the borders keep their size and the centre becomes 380 x
        // 180, so the corners stay round.
        auto& background =
            popUp->emplaceChild<engine::NineSlice>(*region, Rect{100, 80, 480, 8}, "background");
        background.setSize(580, 340);
        auto& title = popUp->emplaceChild<Label>(ui, "알림", "style-title-label");
        title.setWidth(580.0f);
        title.setHeight(78.0f);
        title.setColor(Color::fromRgb(0x75A6AA));
        auto contentFormat = std::make_shared<TextFormat>();
        contentFormat->size = 24;
        contentFormat->color = Color::fromRgb(0xAEA494);
        contentFormat->align = HAlign::Centre;
        auto& content =
            popUp->emplaceChild<Label>("오늘의 학습을 마쳤어요.<br>보상을 받으시겠어요?", contentFormat);
        content.setWidth(520.0f);
        content.setWordWrap(engine::WordWrap::Yes);
        content.setPosition(30, 110);
        // Taken before the node is moved into addPopUp; the pointer stays good because moving a
        // unique_ptr does not move the node.
        Node* self = popUp.get();
        auto& confirm = popUp->emplaceChild<Button>(ui, "확인", "ui-font-style");
        confirm.setName("dialogConfirm");
        confirm.setSkins("btn_0", "btn_0_down");
        confirm.setPosition(30, 230);
        confirm.onTriggered = [&ui, self] {
            ui.popUps->removePopUp(*self);
        };
        auto& cancel = popUp->emplaceChild<Button>(ui, "취소", "ui-font-style");
        cancel.setName("dialogCancel");
        cancel.setSkins("btn_1");
        cancel.setPosition(305, 230);
        cancel.onTriggered = [&ui, self] {
            ui.popUps->removePopUp(*self);
        };
        ui.popUps->addPopUp(std::move(popUp));
    };
    return screen;
}

// Owns what the screens share: pictures, style registry, context and tab group. The controls keep
// references into these, so the members have to outlast the children. The order of declaration
// matters too: the registry's lookup reads _pictures, and the context is built from _styles.
class GalleryRoot final : public Node {
public:
    explicit GalleryRoot(engine::Application& app)
        : Node("gallery")
        , _pictures(app.renderer(), app.tasks(), std::string())
        , _styles([this](std::string_view name) { return _pictures.region(name); })
        , _ui{app, _styles, nullptr} {
        makePictures(app);
        addFormats(_styles);
        addLooks(_styles);
        auto& stage = app.stage();
        auto& navigator = emplaceChild<engine::ScreenNavigator>(_ui, stage.stageWidth(), stage.stageHeight());
        // Added after the navigator so that dialogs lie above the screens. The context gets its
        // pointer here, before showRoot brings up the first screen.
        _ui.popUps = &emplaceChild<engine::PopUpManager>(_ui, stage.stageWidth(), stage.stageHeight());
        auto tabs = std::make_shared<engine::ToggleGroup>();
        _tabs = tabs;
        // The factories can run after the constructor has returned. Capturing this reference binds
        // them to the member _ui, not to the local name.
        UiContext& ui = _ui;
        // The first screen has no COMPLETE route and the last no SHOW_NEXT; the three between have
        // both. Each push leads one further along controls, lists, tree, input, pages.
        navigator.addScreen("controls", {[&ui, tabs] { return controlsScreen(ui, tabs); },
                                         {{SHOW_NEXT, Route::push("lists")}}});
        navigator.addScreen("lists", {[&ui] { return listScreen(ui); },
                                      {{SHOW_NEXT, Route::push("tree")}, {COMPLETE, Route::pop()}}});
        navigator.addScreen("tree", {[&ui] { return treeScreen(ui); },
                                     {{SHOW_NEXT, Route::push("input")}, {COMPLETE, Route::pop()}}});
        navigator.addScreen("input", {[&ui] { return inputScreen(ui); },
                                      {{SHOW_NEXT, Route::push("pages")}, {COMPLETE, Route::pop()}}});
        engine::ScreenEntry pages{[&ui] { return pagesScreen(ui); }, {{COMPLETE, Route::pop()}}};
        // Arrives and leaves like the practice screen.
        pages.pushTransition = engine::Transition{engine::TransitionKind::CoverUp, engine::Seconds{0.2}};
        pages.popTransition = engine::Transition{engine::TransitionKind::RevealDown, engine::Seconds{0.2}};
        navigator.addScreen("pages", std::move(pages));
        navigator.showRoot("controls");
    }

    // The controls hold the context and the registry: they go first.
    ~GalleryRoot() override { removeAllChildren(); }

private:
    void makePictures(engine::Application& app) {
        // Registers a picture under the name the looks and screens use. If the texture cannot be
        // made, that name is left out and the others go on.
        auto add = [&](const char* name, const Pixels& pixels) {
            if (auto texture = app.renderer().makeTexture(pixels, 2.0f))
                _pictures.addTexture(name, *texture);
        };
        Color white{1, 1, 1, 1};
        add("btn_0", panel(250, 80, 40, SKY, SKY_DARK, 3));
        add("btn_0_down", panel(250, 80, 40, SKY_DARK, SKY_DARK, 3));
        add("btn_1", panel(250, 80, 40, Color::fromRgb(0xC9BFAF), Color::fromRgb(0xA89C8A), 3));
        add("btn_back", arrow(false));
        add("btn_close", arrow(true));
        add("btn_like_n", heart());
        add("tab_n", panel(180, 60, 14, white, LINE, 3));
        add("tab_s", panel(180, 60, 14, Color::fromRgb(0xFFB135), Color::fromRgb(0xE09A20), 3));
        add("questionNumber_n", disc(56, white, LINE, 3));
        add("questionNumber_s", disc(56, SKY, SKY_DARK, 3));
        add("check_off", checkBox(false));
        add("check_on", checkBox(true));
        add("input_text_line_0", inputLine());
        add("bookMarkList", panel(626, 105, 24, white, LINE, 3));
        add("page_n", disc(16, LINE, LINE, 0));
        add("page_s", disc(16, SKY, SKY, 0));
        add("bg_popup_0", panel(680, 168, 30, white, LINE, 4));
        add("block_n", panel(90, 56, 16, white, SKY, 3));
        add("block_s", panel(90, 56, 16, SKY, SKY_DARK, 3));
    }

    // The skins are drawn in code, not loaded: nothing is ever queued.
    engine::AssetStore _pictures;
    engine::StyleRegistry _styles;
    UiContext _ui;
    std::shared_ptr<engine::ToggleGroup> _tabs;
};

} // namespace

std::unique_ptr<Node> makeGalleryScene(engine::Application& application) {
    return std::make_unique<GalleryRoot>(application);
}

// Returns the paths in the order written. On the first failing step it returns an error instead;
// pictures already on disk stay there.
engine::Result<std::vector<std::string>> writeGalleryShots(const std::string& dir,
                                                           const engine::DeviceProfile& device) {
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    auto booted = engine::testing::UiDriver::boot(makeGalleryScene, {device});
    if (!booted)
        return booted.error();
    engine::testing::UiDriver& driver = **booted;
    std::vector<std::string> written;
    // Lets 0.6 seconds pass so that presses and transitions can settle, then saves the picture.
    // The path is noted only if saving worked.
    auto shot = [&](const std::string& name) -> engine::Status {
        driver.advance(0.6);
        std::string path = dir + "/gallery_" + name + ".png";
        if (auto status = driver.screenshot(path); !status)
            return status;
        written.push_back(path);
        return {};
    };
    // Scrolls a short screen's body until the named node is in view, as a learner would.
    auto reveal = [&](std::string_view name) {
        engine::Node* node = driver.find(name);
        for (engine::Node* n = node ? node->parent() : nullptr; n; n = n->parent()) {
            auto* body = dynamic_cast<engine::ScrollContainer*>(n);
            // Climbs past other scroll containers to the one GalleryScreen named body.
            if (!body || body->name() != "body")
                continue;
            // Measured in the content's coordinates, the same as the scroll position. With a view
            // 700 high at scroll 0, a node from 750 to 810 scrolls to 810 - 700 + 10 = 120 and
            // ends 10 above the lower edge. A node already in view leaves the page where it is.
            Rect box = node->bounds(&body->content());
            float top = body->scrollPosition().y;
            if (box.bottom() > top + body->viewSize().y)
                body->setScrollPosition({0, box.bottom() - body->viewSize().y + 10});
            else if (box.y < top)
                body->setScrollPosition({0, box.y - 10});
            return;
        }
    };
    auto tapShown = [&](std::string_view name) {
        reveal(name);
        return driver.tap(name);
    };
    // The next screen takes touches once its transition has ended.
    auto next = [&] {
        auto status = driver.tap("nextButton");
        driver.advance(0.5);
        return status;
    };

    // The steps depend on each other: each begins on the screen and with the state its predecessor
    // left, so their order is fixed.
    std::vector<std::function<engine::Status()>> tour{
        [&] { return shot("1_controls"); },
        [&] {
            if (auto s = driver.tap("tab1"); !s)
                return s;
            if (auto s = driver.tap("question4"); !s)
                return s;
            if (auto s = driver.tap("liveCheck"); !s)
                return s;
            return shot("2_controls_tapped");
        },
        [&] { return next(); },
        [&] { return shot("3_lists"); },
        [&] {
            engine::Node* list = driver.find("bigList");
            engine::Rect b = list->bounds(nullptr);
            // A fast pull of 540 upwards on the 640-high list, then three seconds for it to come
            // to rest.
            driver.drag({320, b.y + b.height - 40}, {320, b.y + 60}, engine::Seconds{0.15});
            driver.advance(3.0);
            engine::Vec2 row{320, b.y + 100};
            driver.tapAt(row);
            return shot("4_list_scrolled");
        },
        [&] {
            if (auto s = driver.tap("nationPicker"); !s)
                return s;
            return shot("5_picker_open");
        },
        [&] {
            driver.tapAt({320, 20}); // beside the list: closes it
            return next();
        },
        [&] { return shot("6_tree"); },
        [&] { return next(); },
        [&] {
            if (auto s = tapShown("nameInput"); !s)
                return s;
            // The last three characters are outside nameCharacters, so the shot shows the filter
            // at work.
            driver.type("김민수abc!@#");
            // Fed in as raw input and not committed, so the syllable is still being composed when
            // the picture is taken.
            driver.app().handleInput(engine::TextComposing{"한"});
            return shot("7_input_composing");
        },
        [&] {
            if (auto s = tapShown("block 비가 "); !s)
                return s;
            if (auto s = tapShown("block 오는 "); !s)
                return s;
            if (auto s = tapShown("noteInput"); !s)
                return s;
            driver.type("여러 줄을\n쓸 수 있어요. 길게 쓰면 줄이 저절로 바뀌어요, 이렇게 말이에요.");
            return shot("8_input");
        },
        [&] { return next(); },
        [&] {
            driver.advance(0.1); // half way up
            std::string path = dir + "/gallery_9_cover_transition.png";
            if (auto status = driver.screenshot(path); !status)
                return status;
            written.push_back(path);
            return engine::Status{};
        },
        [&] {
            driver.advance(0.3);
            driver.drag({500, 330}, {180, 330}, engine::Seconds{0.4});
            return shot("10_pages");
        },
        [&] {
            if (auto s = tapShown("openDialog"); !s)
                return s;
            return shot("11_dialog");
        },
    };
    for (auto& run : tour)
        if (auto status = run(); !status)
            return engine::Error{"gallery tour: " + status.error().message};
    return written;
}

} // namespace app
