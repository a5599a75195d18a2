/*
 * Builds a showcase of the engine's display features from pictures computed in code: text,
 * nine-slices, tints, rotation, a masked capture, tweens and taps. The constructor runs build()
 * first, which lays the blocks out downwards and leaves the height of the last row in
 * _packageRowY. It then queues the asset folders, and when they have loaded, showPackage() fills
 * that row with a few pictures and a status label. The free functions at the top compute the
 * pixels, upload them as textures and assemble the buttons.
 */
#include "src/shell/DemoScene.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/display/TextLabel.h"
#include "engine/input/Application.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {

namespace {

using engine::Color;
using engine::Pixels;

// Pictures drawn at run time at 2x, like the art: no art package is needed for the demo.
Pixels makePixels(int width, int height, auto&& shade) {
    // The cast comes first so that the whole product is computed in size_t, not int; four bytes
    // per pixel, rows without padding.
    Pixels p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at the pixel's centre: a 64-wide picture runs from 0.5 to 63.5, symmetric
            // about 32.
            Color c = shade(x + 0.5f, y + 0.5f);
            std::uint8_t* d = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // Clamped before the cast, because converting a float outside the byte's range is
            // undefined. The cast truncates, so 0.5 is stored as 127.
            d[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            d[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            d[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            d[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    }
    return p;
}

// Turns a signed distance in pixels into alpha with a ramp one pixel wide: -0.5 or less gives 1,
// the edge itself 0.5, and 0.5 or more gives 0.
float coverage(float distanceOutside) {
    return std::clamp(0.5f - distanceOutside, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle (negative inside).
float roundedBox(float x, float y, float w, float h, float r) {
    // Distances are taken from the inner box whose corners are the centres of the rounding
    // circles. For a 64 by 64 box with r = 22, the point (32, 0.5) has qx = -10 and qy = 21.5, so
    // the result is 21.5 - 22 = -0.5, just inside.
    float qx = std::abs(x - w / 2) - (w / 2 - r);
    float qy = std::abs(y - h / 2) - (h / 2 - r);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// The border is the outer 5 pixels of the shape. At 2x the picture measures 32 units and its
// corner radius 11, so corners fit within the 12-unit margins of the nine-slices that use it and
// do not stretch.
Pixels panelPicture(Color fill, Color border) {
    return makePixels(64, 64, [&](float x, float y) {
        float d = roundedBox(x, y, 64, 64, 22);
        Color c = d > -5.0f ? border : fill;
        c.a *= coverage(d);
        return c;
    });
}

// An arrow pointing right, so that rotation shows.
Pixels arrowPicture() {
    // Here max() intersects half-planes and min() joins shapes. The shaft spans x 20 to 70 and the
    // head 62 to 104; the overlap keeps a seam from showing between them.
    return makePixels(120, 120, [](float x, float y) {
        float shaft = std::max(std::abs(y - 60) - 16, std::max(20 - x, x - 70));
        float head = std::max(x - 104, std::abs(y - 60) - (104 - x) * 0.9f);
        float d = std::min(shaft, std::max(head, 62 - x));
        float shade = 0.8f + 0.2f * (1 - y / 120);
        return Color{shade, shade, shade, coverage(d)};
    });
}

// Later tests paint over earlier ones: skin, eyes, mouth, hair. The picture has no soft edge or
// transparent corner of its own; the round outline comes from the circle mask set in build().
Pixels facePicture() {
    return makePixels(160, 160, [](float x, float y) {
        float dx = x - 80, dy = y - 80;
        Color c = Color::fromRgb(0xFFD27F);
        if (std::hypot(dx + 28, dy + 18) < 12 || std::hypot(dx - 28, dy + 18) < 12)
            c = Color::fromRgb(0x3A2E2A);
        // A ring 36 to 44 pixels from (80, 84), cut to the rows where dy exceeds 14, leaves only
        // the lower arc: a smile.
        float mouth = std::hypot(dx, dy - 4);
        if (mouth > 36 && mouth < 44 && dy > 14)
            c = Color::fromRgb(0xC0392B);
        if (y < 40)
            c = Color::fromRgb(0x5B3A29);
        return c;
    });
}

// A failed upload comes back as a null texture, and the error's text is dropped.
engine::TexturePtr upload(engine::Application& application, const Pixels& pixels) {
    auto texture = application.renderer().makeTexture(pixels, 2.0f);
    return texture ? *texture : nullptr;
}

engine::TextFormat format(float size, std::uint32_t rgb, engine::HAlign align = engine::HAlign::Left) {
    engine::TextFormat f;
    f.size = size;
    f.color = Color::fromRgb(rgb);
    f.align = align;
    return f;
}

void addButton(engine::Node& parent, const engine::TexturePtr& skin, const std::string& name,
               const std::string& text, float x, float y, bool grey) {
    // The order of the children matters: the face is child 0 and the label child 1, where the tap
    // handler in build() looks for it.
    auto& button = parent.emplaceChild<engine::Node>(name);
    button.setPosition(x, y);
    auto& face = button.emplaceChild<engine::NineSlice>(engine::TextureRegion::whole(skin),
                                                        engine::Rect{12, 12, 8, 8});
    face.setSize(240, 84);
    face.setDesaturated(grey); // locked: the skin's grey variant
    auto& label = button.emplaceChild<engine::TextLabel>(text, format(30, 0xFFFFFF, engine::HAlign::Centre));
    label.setWidth(240.0f);
    label.setHeight(84.0f);
    auto f = label.format();
    f.verticalAlign = engine::VAlign::Centre;
    label.setFormat(f);
}

} // namespace

DemoScene::DemoScene(engine::Application& application, const std::string& dataDir)
    : Node("demo")
    , _assets(application.renderer(), application.tasks(), dataDir) {
    // Must come before the load is started: showPackage() places its row at the height that
    // build() stores.
    build(application);
    for (const char* folder : {"atlas", "json", "image"})
        _assets.enqueueFolder(folder);
    _assets.loadQueue(
        nullptr, lifetime().guard([this](const std::vector<std::string>& errors) { showPackage(errors); }));
}

// A few pictures of the installation folder, and what the asset store made of it.
void DemoScene::showPackage(const std::vector<std::string>& errors) {
    // A name the assets don't have is skipped, and the pictures after it close up the gap.
    std::vector<engine::TextureRegion> shown;
    for (const char* name : {"btn_back", "btn_close", "check_on", "btn_like_n"})
        if (auto region = _assets.region(name))
            shown.push_back(*region);
    float x = 60;
    for (const auto& region : shown) {
        auto& image = emplaceChild<engine::Image>(region);
        // Shrinks to 50 units high but never enlarges: height 100 gives 0.5, height 40 gives 1.
        // The inner max() prevents a division by zero.
        float scale = std::min(1.0f, 50.0f / std::max(region.height(), 1.0f));
        image.setScale(scale);
        image.setPosition(x, _packageRowY);
        x += region.width() * scale + 16;
    }
    std::size_t regions = 0;
    for (const auto& name : _assets.atlasNames())
        regions += _assets.atlas(name)->regionNames().size();
    std::string status = "아틀라스 " + std::to_string(_assets.atlasNames().size()) + "개 · 그림 " +
                         std::to_string(regions) + "개";
    if (!errors.empty())
        status += "<br><font color='#C0392B'>문제 " + std::to_string(errors.size()) + "개</font>";
    auto& label = emplaceChild<engine::TextLabel>(status, format(18, 0x333333), "packageStatus");
    label.setPosition(std::max(x, 60.0f), _packageRowY);
}

void DemoScene::build(engine::Application& application) {
    Node* scene = this;
    float height = application.stage().stageHeight();

    auto& sky = scene->emplaceChild<engine::Quad>(640.0f, height, Color::fromRgb(0x73ACFF), "sky");
    sky.setGradient(Color::fromRgb(0x73ACFF), Color::fromRgb(0xE8F4FF));

    scene->emplaceChild<engine::Quad>(640.0f, 96.0f, Color::fromRgb(0x00A8B3), "header");
    auto& title = scene->emplaceChild<engine::TextLabel>(
        "한국어 문법 · 화면 구성 시험", format(34, 0xFFFFFF, engine::HAlign::Centre), "title");
    title.setWidth(640.0f);
    title.setHeight(96.0f);
    auto tf = title.format();
    tf.verticalAlign = engine::VAlign::Centre;
    tf.bold = true;
    title.setFormat(tf);

    auto panelSkin = upload(application, panelPicture(Color::fromRgb(0xFFFFFF), Color::fromRgb(0x82D2DD)));
    // Added before the texts so that it lies behind them; its size is set only once both texts can
    // be measured.
    auto& panel = scene->emplaceChild<engine::NineSlice>(engine::TextureRegion::whole(panelSkin),
                                                         engine::Rect{12, 12, 8, 8}, "panel");
    panel.setPosition(30, 116);

    auto& rich = scene->emplaceChild<engine::TextLabel>(
        "<font color='#00A8B3'><b>처럼</b></font>은 비슷한 것에 <u>비교</u>할 때 쓰고,<br>"
        "<font color=\"#FF5A5A\">-이/가 되다</font>는 <b>변화</b>를 나타냅니다.\n"
        "예) 아이가 <u>어른<font color='#2E7D32'>처럼</font></u> 말해요. 물이 <b>얼음이 돼요</b>.",
        format(26, 0x333333), "richText");
    rich.setPosition(54, 136);
    rich.setWidth(532.0f);
    rich.setWordWrap(engine::WordWrap::Yes);

    auto& wrapped = scene->emplaceChild<engine::TextLabel>(
        "서울(首爾)은 대한민국의 수도입니다. Seoul is the capital of Korea, and 한강 runs through it. "
        "Supercalifragilisticexpialidocious한단어도줄바꿈됩니다. 오늘은 날씨가 맑아서 공원에 가기로 했어요.",
        format(22, 0x555555), "wrappedText");
    // Placed by the measured height of the text above, so that text needs its width and wrapping
    // set first.
    wrapped.setPosition(54, rich.y() + rich.textHeight() + 16);
    wrapped.setWidth(532.0f);
    wrapped.setWordWrap(engine::WordWrap::Yes);
    auto wf = wrapped.format();
    wf.leading = 4;
    wrapped.setFormat(wf);
    // Reaches 20 units below the second text. If that text starts at 300 and is 100 high, the
    // panel is 304 high and y becomes 420, from which everything below is placed.
    panel.setSize(580, wrapped.y() + wrapped.textHeight() + 20 - panel.y());
    float y = panel.y() + panel.size().y;

    auto arrow = upload(application, arrowPicture());
    const Color tints[] = {Color::fromRgb(0xFF6B6B), Color::fromRgb(0xFFD93D), Color::fromRgb(0x6BCB77),
                           Color::fromRgb(0x4D96FF)};
    for (int i = 0; i < 4; ++i) {
        auto& image = scene->emplaceChild<engine::Image>(arrow, "arrow" + std::to_string(i));
        // With the pivot in the middle, the position names the arrow's centre and rotation and
        // scale leave it there. The centres run from 110 to 530, even about the middle of the
        // 640-wide scene.
        image.centrePivot();
        image.setPosition(110 + 140 * i, y + 64);
        image.setRotation(-30.0f + 20.0f * i);
        image.setScale(0.8f + 0.12f * i);
        image.setTint(tints[i]);
    }

    auto buttonSkin = upload(application, panelPicture(Color::fromRgb(0xFFB135), Color::fromRgb(0xE08A00)));
    addButton(*scene, buttonSkin, "confirmButton", "확인", 60, y + 130, false);
    addButton(*scene, buttonSkin, "lockedButton", "잠김", 340, y + 130, true);

    // A profile picture captured from a subtree and shown through a circle mask.
    engine::Node portrait;
    portrait.emplaceChild<engine::Quad>(80.0f, 80.0f, Color::fromRgb(0xBDE0FE));
    portrait.emplaceChild<engine::Image>(upload(application, facePicture()));
    // The portrait is a local node that never joins the scene; only the captured texture is kept.
    // If the capture fails, the picture is left out and the caption still appears.
    auto captured = application.renderer().renderToTexture(portrait, {0, 0, 80, 80}, 142, 142);
    if (captured) {
        auto& picture = scene->emplaceChild<engine::Image>(*captured, "profilePicture");
        picture.setSize(110, 110);
        picture.setCircleMask(true);
        picture.setPosition(60, y + 236);
    }
    auto& caption = scene->emplaceChild<engine::TextLabel>("142 × 142 캡처, 원형 마스크",
                                                           format(22, 0x333333), "captureCaption");
    caption.setPosition(200, y + 282);

    // A running tween: the spinner turns a full circle every 1.5 s.
    auto& spinner = scene->emplaceChild<engine::Image>(arrow, "spinner");
    spinner.centrePivot();
    spinner.setPosition(560, y + 296);
    spinner.setScale(0.7f);
    spinner.setTint(Color::fromRgb(0x00BCD4));
    // Repeats without end; each round adds a full 360 degrees, so the next one starts from the
    // same look without a jump.
    engine::tweenNode(application.animator(), spinner, engine::Seconds{1.5}, {.repeat = -1})
        .by(engine::NodeProperty::Rotation, 360.0f);
    _packageRowY = y + 370;
    // And the confirm button breathes.
    if (auto* confirm = scene->childByName("confirmButton")) {
        // The pivot moves to the middle of the 240 by 84 button so that it grows evenly on all
        // sides. The position shifts by the same 120 and 42, x going from 60 to 180, to keep the
        // button where it was.
        confirm->setPivot(120, 42);
        confirm->setPosition(confirm->x() + 120, confirm->y() + 42);
        engine::tweenNode(application.animator(), *confirm, engine::Seconds{0.8},
                          {.ease = engine::Ease::SineInOut, .repeat = -1, .yoyo = true})
            .to(engine::NodeProperty::Scale, 1.06f);
        // Taps go through the real touch path: the label counts them.
        confirm->addEventListener(engine::TOUCH, [confirm, taps = 0](engine::Event& event) mutable {
            if (!event.payloadAs<engine::TouchEvent>()->isTap())
                return;
            // Child 1 is the label addButton() put above the face. The count lives in the mutable
            // lambda, so it lasts between taps, and the first tap shows 1.
            if (auto* label = dynamic_cast<engine::TextLabel*>(&confirm->childAt(1)))
                label->setText("확인 " + std::to_string(++taps));
        });
    }
    // On the desktop, Escape (the back key) ends the demo.
    application.stage().addEventListener(engine::BACK_KEY,
                                         [&application](engine::Event&) { application.quit(); });
}

} // namespace app
