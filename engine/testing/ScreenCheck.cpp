#include "engine/testing/ScreenCheck.h"

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextLabel.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/List.h"
#include "engine/ui/PageIndicator.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/TextInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::testing {

namespace {

// Logical units a text or a touch area may stray over an edge before it counts (rounding,
// anti-aliasing, a glyph's side bearing).
constexpr float TOLERANCE = 1.5f;
// Below this the node is as good as transparent.
constexpr float SEEN_ALPHA = 0.05f;
// A picture fainter than this is no backdrop (invisible touch areas are quads of alpha 0).
constexpr float BACKDROP_ALPHA = 0.3f;
// A backdrop covering this much of the stage is the screen's background, not a text's own card.
constexpr float SCREEN_SHARE = 0.8f;
// A quad at least this opaque drawn over a text veils it (a pop-up's overlay).
constexpr float VEIL_ALPHA = 0.15f;
// Pixels whose colour the text changes by less than this (sum over red, green and blue, 0-765)
// are background.
constexpr int TEXT_PIXEL_CHANGE = 40;
// The strokes' cores: pixels the text changes by at least this share of the most it changes any
// (fully covered pixels, so small anti-aliased text is measured in its own colour).
constexpr double CORE_SHARE = 0.95;
// Contrast is measured on texts at least this share of which shows, across and along.
constexpr float VISIBLE_SHARE = 0.5f;
// Touch areas of a control are sampled on a grid this many points a side.
constexpr int HIT_SAMPLES = 5;
// Touch areas may share a strip this wide (logical units) before they count as overlapping:
// neighbouring rows grown to their minimum touch size touch along an edge.
constexpr float OVERLAP_TOLERANCE = 5.0f;
// A text may stand this share of its font size below its box before it counts: line boxes
// carry room for descenders and accents that plain text leaves empty.
constexpr float LINE_SLACK = 0.5f;

// A node on the way down the tree, in draw order.
struct Drawn {
    const Node* node = nullptr;
    float alpha = 1.0f;
    Rect area;                        // where it may draw: the stage cut by every clip above and on it
    std::vector<const Node*> clipped; // nodes whose clip rectangles cut it, outermost first
};

class Scene {
public:
    explicit Scene(Stage& stage)
        : _stage(stage.contentBounds()) {
        walk(stage, 1.0f, _stage, {});
    }
    [[nodiscard]] const std::vector<Drawn>& nodes() const { return _nodes; }
    [[nodiscard]] const Rect& stage() const { return _stage; }

private:
    void walk(const Node& node, float alpha, Rect area, std::vector<const Node*> clipped) {
        if (!node.isVisible() || node.isRemovalPending())
            return;
        alpha *= node.alpha() * node.tint().a;
        if (const auto& clip = node.clipRect()) {
            area = area.intersection(node.globalTransform().applyToRect(*clip));
            clipped.push_back(&node);
        }
        if (area.isEmpty())
            return;
        _nodes.push_back({&node, alpha, area, clipped});
        for (const auto& child : node.children())
            walk(*child, alpha, area, clipped);
    }

    Rect _stage;
    std::vector<Drawn> _nodes;
};

Rect ownArea(const Node& node) {
    return node.globalTransform().applyToRect(node.contentBounds());
}

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - TOLERANCE && inner.y >= outer.y - TOLERANCE &&
           inner.right() <= outer.right() + TOLERANCE && inner.bottom() <= outer.bottom() + TOLERANCE;
}

std::string shortText(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    // Cut at a character boundary (UTF-8 continuation bytes are 10xxxxxx).
    constexpr std::size_t MOST = 40;
    if (text.size() > MOST) {
        std::size_t cut = MOST;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text = text.substr(0, cut) + "...";
    }
    return "\"" + text + "\"";
}

std::string units(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

std::string hex(Color c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%06X", c.rgb());
    return buffer;
}

bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

bool isSurface(const Node& node) {
    return dynamic_cast<const Image*>(&node) || dynamic_cast<const NineSlice*>(&node) ||
           dynamic_cast<const Quad*>(&node) || dynamic_cast<const Circle*>(&node);
}

template <typename T>
const T* ancestorOf(const Node& node) {
    for (const Node* n = node.parent(); n; n = n->parent())
        if (auto* found = dynamic_cast<const T*>(n))
            return found;
    return nullptr;
}

// Whether a clip may cut a text on this side: a scrolling view cuts what is scrolled past along
// its axis, and a text field scrolls its own text.
bool mayCut(const Node& owner, bool across) {
    if (dynamic_cast<const TextInput*>(&owner) || ancestorOf<TextInput>(owner))
        return true;
    auto* scroll = dynamic_cast<const ScrollContainer*>(&owner);
    if (!scroll)
        return false;
    switch (scroll->axis()) {
    case ScrollAxis::Vertical:
        return !across;
    case ScrollAxis::Horizontal:
        return across;
    case ScrollAxis::Both:
        return true;
    }
    return false;
}

// Which sides of `text` lie outside `edge`: across (left or right) and along (top or bottom).
struct Sides {
    bool across = false;
    bool along = false;
    [[nodiscard]] bool any() const { return across || along; }
};
Sides sidesOutside(const Rect& text, const Rect& edge) {
    return {text.x < edge.x - TOLERANCE || text.right() > edge.right() + TOLERANCE,
            text.y < edge.y - TOLERANCE || text.bottom() > edge.bottom() + TOLERANCE};
}

// Whether a scrolling view above the label scrolls it along that side: a list running on past
// the screen's edge, or past the clip of a page holder around it, is scrolled, not cut.
bool isScrolledPast(const Node& label, bool across) {
    for (const Node* n = label.parent(); n; n = n->parent())
        if (dynamic_cast<const ScrollContainer*>(n) && mayCut(*n, across))
            return true;
    return false;
}

void checkCuts(const ShownText& text, const Drawn& drawn, const Rect& stage,
               std::vector<ScreenFinding>& out) {
    const Sides offScreen = sidesOutside(text.bounds, stage);
    if ((offScreen.across && !isScrolledPast(*text.label, true)) ||
        (offScreen.along && !isScrolledPast(*text.label, false))) {
        out.push_back({"text-cut", shortText(text.text) + " runs off the screen"});
        return;
    }
    for (const Node* owner : drawn.clipped) {
        const Rect clip = owner->globalTransform().applyToRect(*owner->clipRect());
        const Sides sides = sidesOutside(text.bounds, clip);
        const bool acrossCut = sides.across && !mayCut(*owner, true) && !isScrolledPast(*text.label, true);
        const bool alongCut = sides.along && !mayCut(*owner, false) && !isScrolledPast(*text.label, false);
        if (acrossCut || alongCut) {
            out.push_back({"text-cut", shortText(text.text) + " is cut off by the edge of " +
                                           describeForFinding(*owner)});
            return;
        }
    }
}

void checkBox(const ShownText& text, std::vector<ScreenFinding>& out) {
    const Rect box = text.label->contentBounds();
    const Rect lines = text.label->textBounds();
    if (lines.width > box.width + TOLERANCE)
        out.push_back({"text-overflow", shortText(text.text) + " is wider than its box (" +
                                            units(lines.width) + " > " + units(box.width) + " units)"});
    else if (lines.height > box.height + std::max(TOLERANCE, LINE_SLACK * text.label->effectiveFontSize()))
        out.push_back({"text-overflow", shortText(text.text) + " is taller than its box (" +
                                            units(lines.height) + " > " + units(box.height) + " units)"});
}

// The picture a text stands on: the last one drawn before it under the text's middle.
const Drawn* backdropOf(const ShownText& text, const Scene& scene) {
    const Vec2 middle{text.visible.x + text.visible.width / 2, text.visible.y + text.visible.height / 2};
    const float screen = scene.stage().width * scene.stage().height * SCREEN_SHARE;
    for (std::size_t i = text.drawOrder; i-- > 0;) {
        const Drawn& d = scene.nodes()[i];
        if (!isSurface(*d.node) || d.alpha < BACKDROP_ALPHA)
            continue;
        const Rect area = ownArea(*d.node).intersection(d.area);
        if (area.isEmpty() || !area.contains(middle))
            continue;
        return area.width * area.height >= screen ? nullptr : &d;
    }
    return nullptr;
}

void checkBackdrop(const ShownText& text, const Scene& scene, std::vector<ScreenFinding>& out) {
    const Drawn* backdrop = backdropOf(text, scene);
    if (!backdrop)
        return;
    // A card drawn in pieces (a top, repeated strips, a bottom) is one backdrop: the pieces are
    // the surfaces sharing the backdrop's parent, short of the screen's own background.
    const float screen = scene.stage().width * scene.stage().height * SCREEN_SHARE;
    Rect area;
    for (const Drawn& d : scene.nodes()) {
        if (d.node->parent() != backdrop->node->parent() || !isSurface(*d.node) || d.alpha < BACKDROP_ALPHA)
            continue;
        const Rect piece = ownArea(*d.node).intersection(d.area);
        if (piece.width * piece.height < screen)
            area = area.united(piece);
    }
    if (!within(text.visible, area))
        out.push_back(
            {"text-off-backdrop", shortText(text.text) + " runs off " + describeForFinding(*backdrop->node)});
}

// --- touch controls

struct Control {
    const Node* node = nullptr;
    Rect area;          // where touches reach it, cut by the clips above it
    bool isCut = false; // a clip or the stage cuts some of it away (scrolled partly out of view)
    // The scrolling view it moves with: content scrolls beneath fixed controls (a floating
    // button over a list) by design, so only controls that move together are compared.
    const ScrollContainer* scroller = nullptr;
};

bool isTouchableChain(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (!n->isTouchable())
            return false;
    return true;
}

bool takesTaps(const Node& node) {
    if (auto* button = dynamic_cast<const Button*>(&node))
        return button->isEnabled();
    if (auto* input = dynamic_cast<const TextInput*>(&node))
        return input->isEnabled();
    if (dynamic_cast<const PageIndicator*>(&node))
        return true;
    if (dynamic_cast<const ListItemRenderer*>(&node)) {
        auto* list = ancestorOf<List>(node);
        return list && (list->isSelectable() || list->onRowTapped);
    }
    return false;
}

// The rectangle touches hit, as hit testing grows a small node to its minimum touch size.
Rect touchArea(const Node& node) {
    Rect b = node.localBounds();
    const Vec2 least = node.minTouchSize();
    if (least.x > 0.0f || least.y > 0.0f) {
        const float w = std::max(b.width, least.x / std::max(std::abs(node.scaleX()), 1e-6f));
        const float h = std::max(b.height, least.y / std::max(std::abs(node.scaleY()), 1e-6f));
        b = {b.x + b.width / 2 - w / 2, b.y + b.height / 2 - h / 2, w, h};
    }
    return node.globalTransform().applyToRect(b);
}

// Whether any of a grid of points over the area reaches the node (or something inside it).
bool isReachable(Stage& stage, const Node& node, const Rect& area) {
    for (int i = 0; i < HIT_SAMPLES; ++i) {
        for (int j = 0; j < HIT_SAMPLES; ++j) {
            const Vec2 p{area.x + area.width * (i + 0.5f) / HIT_SAMPLES,
                         area.y + area.height * (j + 0.5f) / HIT_SAMPLES};
            if (const Node* hit = stage.hitTest(p); hit && (hit == &node || node.isAncestorOf(*hit)))
                return true;
        }
    }
    return false;
}

std::vector<Control> reachableControls(Stage& stage, const Scene& scene) {
    std::vector<Control> controls;
    if (stage.isTouchBlocked())
        return controls;
    for (const Drawn& d : scene.nodes()) {
        if (!takesTaps(*d.node) || !isTouchableChain(*d.node))
            continue;
        const Rect whole = touchArea(*d.node);
        const Rect area = whole.intersection(d.area);
        if (area.isEmpty() || !isReachable(stage, *d.node, area))
            continue;
        controls.push_back({d.node, area, !within(whole, area), ancestorOf<ScrollContainer>(*d.node)});
    }
    return controls;
}

void checkControls(Stage& stage, const Scene& scene, const ScreenCheckOptions& options,
                   std::vector<ScreenFinding>& out) {
    const auto controls = reachableControls(stage, scene);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control& a = controls[i];
        if (options.minTouchSize > 0.0f && !a.isCut &&
            std::min(a.area.width, a.area.height) < options.minTouchSize - TOLERANCE)
            out.push_back({"small-target", describeForFinding(*a.node) + " is " + units(a.area.width) +
                                               " x " + units(a.area.height) + " units, under " +
                                               units(options.minTouchSize) + " a side"});
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Control& b = controls[j];
            if (a.node->isAncestorOf(*b.node) || b.node->isAncestorOf(*a.node) || a.scroller != b.scroller)
                continue;
            const Rect both = a.area.intersection(b.area);
            if (both.width > OVERLAP_TOLERANCE && both.height > OVERLAP_TOLERANCE)
                out.push_back({"controls-overlap", describeForFinding(*a.node) + " and " +
                                                       describeForFinding(*b.node) + " overlap by " +
                                                       units(both.width) + " x " + units(both.height) +
                                                       " units"});
        }
    }
}

// --- contrast

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Color c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

bool isVeiled(const ShownText& text, const Scene& scene) {
    const Vec2 middle{text.visible.x + text.visible.width / 2, text.visible.y + text.visible.height / 2};
    for (std::size_t i = text.drawOrder + 1; i < scene.nodes().size(); ++i) {
        const Drawn& d = scene.nodes()[i];
        auto* quad = dynamic_cast<const Quad*>(d.node);
        if (quad && d.alpha * quad->color().a >= VEIL_ALPHA &&
            ownArea(*quad).intersection(d.area).contains(middle))
            return true;
    }
    return false;
}

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

PixelRect toPixels(const Rect& r, const StageLayout& layout, const Pixels& shot) {
    const Vec2 a = layout.toDevice({r.x, r.y});
    const Vec2 b = layout.toDevice({r.right(), r.bottom()});
    return {std::clamp(static_cast<int>(std::floor(a.x)), 0, shot.width),
            std::clamp(static_cast<int>(std::floor(a.y)), 0, shot.height),
            std::clamp(static_cast<int>(std::ceil(b.x)), 0, shot.width),
            std::clamp(static_cast<int>(std::ceil(b.y)), 0, shot.height)};
}

Color pixelAt(const Pixels& p, int x, int y) {
    const std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1.0f};
}

int change(const Pixels& a, const Pixels& b, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
    return std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
           std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
}

// The text's colour and what stands behind it, both as seen: the mean colour of the strokes'
// cores in the shot and of the same pixels without the text. Empty when the text changes nothing
// (it lies under something opaque).
struct Seen {
    Color text;
    Color behind;
};
std::optional<Seen> seenColours(const Pixels& shot, const Pixels& bare, const PixelRect& r) {
    int most = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            most = std::max(most, change(shot, bare, x, y));
    if (most < TEXT_PIXEL_CHANGE)
        return std::nullopt;
    const int core = static_cast<int>(most * CORE_SHARE);
    double sum[6] = {};
    int count = 0;
    for (int y = r.y0; y < r.y1; ++y) {
        for (int x = r.x0; x < r.x1; ++x) {
            if (change(shot, bare, x, y) < core)
                continue;
            const Color t = pixelAt(shot, x, y);
            const Color b = pixelAt(bare, x, y);
            sum[0] += t.r, sum[1] += t.g, sum[2] += t.b, sum[3] += b.r, sum[4] += b.g, sum[5] += b.b;
            ++count;
        }
    }
    auto mean = [count](double v) {
        return static_cast<float>(v / count);
    };
    return Seen{{mean(sum[0]), mean(sum[1]), mean(sum[2]), 1.0f},
                {mean(sum[3]), mean(sum[4]), mean(sum[5]), 1.0f}};
}

bool isLarge(const TextLabel& label, const ScreenCheckOptions& options) {
    const float size = label.effectiveFontSize() * label.globalTransform().meanScale();
    return size >= options.largeTextSize || (label.format().bold && size >= options.largeBoldTextSize);
}

// Draws the frame again with every shown text transparent.
Result<Pixels> captureWithoutTexts(Application& app, const std::vector<ShownText>& texts) {
    std::vector<std::pair<TextLabel*, float>> faded;
    for (const ShownText& t : texts) {
        auto* label = const_cast<TextLabel*>(t.label);
        faded.emplace_back(label, label->alpha());
        label->setAlpha(0.0f);
    }
    auto bare = app.screenshot();
    for (auto& [label, alpha] : faded)
        label->setAlpha(alpha);
    return bare;
}

std::vector<ShownText> shownTexts(const Scene& scene) {
    std::vector<ShownText> texts;
    for (std::size_t i = 0; i < scene.nodes().size(); ++i) {
        const Drawn& d = scene.nodes()[i];
        auto* label = dynamic_cast<const TextLabel*>(d.node);
        if (!label || d.alpha < SEEN_ALPHA)
            continue;
        std::string text = label->plainText();
        if (isBlank(text))
            continue;
        const Rect bounds = label->globalTransform().applyToRect(label->textBounds());
        const Rect visible = bounds.intersection(d.area);
        if (visible.isEmpty())
            continue;
        texts.push_back({label, std::move(text), bounds, visible, i});
    }
    return texts;
}

} // namespace

std::vector<ShownText> shownTexts(Stage& stage) {
    return shownTexts(Scene(stage));
}

std::vector<ScreenFinding> checkLayout(Stage& stage, const ScreenCheckOptions& options) {
    const Scene scene(stage);
    std::vector<ScreenFinding> out;
    for (const ShownText& text : shownTexts(scene)) {
        checkCuts(text, scene.nodes()[text.drawOrder], scene.stage(), out);
        checkBox(text, out);
        checkBackdrop(text, scene, out);
    }
    checkControls(stage, scene, options, out);
    return out;
}

std::vector<ScreenFinding> checkContrast(Application& app, const Pixels& shot,
                                         const ScreenCheckOptions& options) {
    const Scene scene(app.stage());
    const auto texts = shownTexts(scene);
    std::vector<ScreenFinding> out;
    auto bare = captureWithoutTexts(app, texts);
    if (!bare || bare->width != shot.width || bare->height != shot.height) {
        out.push_back({"contrast", "the frame could not be drawn again without its texts"});
        return out;
    }
    for (const ShownText& text : texts) {
        // A text scrolled mostly out of view shows only its strokes' anti-aliased ends.
        const bool mostlyHidden = text.visible.height < text.bounds.height * VISIBLE_SHARE ||
                                  text.visible.width < text.bounds.width * VISIBLE_SHARE;
        if (text.label->isDesaturated() || isVeiled(text, scene) || mostlyHidden)
            continue;
        const auto seen = seenColours(shot, *bare, toPixels(text.visible, app.layout(), shot));
        if (!seen)
            continue;
        const double ratio = contrastRatio(seen->text, seen->behind);
        const double least = isLarge(*text.label, options) ? options.minLargeContrast : options.minContrast;
        if (ratio + 1e-9 < least) {
            char figure[64];
            std::snprintf(figure, sizeof figure, "%.1f:1 < %.1f:1", ratio, least);
            out.push_back({"contrast", shortText(text.text) + " " + hex(seen->text) + " on " +
                                           hex(seen->behind) + ": " + figure});
        }
    }
    return out;
}

double contrastRatio(Color a, Color b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string describeForFinding(const Node& node) {
    std::string what = node.name().empty() ? node.describe() : node.name();
    std::vector<const Node*> pending{&node};
    while (!pending.empty()) {
        const Node* n = pending.back();
        pending.pop_back();
        if (auto* label = dynamic_cast<const TextLabel*>(n); label && !isBlank(label->plainText()))
            return what + " " + shortText(label->plainText());
        for (auto it = n->children().rbegin(); it != n->children().rend(); ++it)
            pending.push_back(it->get());
    }
    return what;
}

} // namespace engine::testing
