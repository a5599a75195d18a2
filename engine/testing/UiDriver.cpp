/*
 * Runs an application headless and feeds it input as a user would, while time moves only as the
 * driver says. Input methods hand an event to the application and then go through `advance`, which
 * moves the manual clock and steps the loop, so the event's effects are in place on return. Taps
 * and drags aimed at a node first go through `touchPointOf`, which turns an unreachable node into
 * an error instead of a touch that lands elsewhere.
 */
#include "engine/testing/UiDriver.h"

#include "engine/display/TextLabel.h"

#include <cmath>
#include <thread>

namespace engine::testing {

namespace {

// One hidden or removal-pending ancestor hides the whole branch, so the walk goes up to the root.
// Alpha and clipping are not considered here.
bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (!n->isVisible() || n->isRemovalPending())
            return false;
    return true;
}

// Visits a parent before its children and siblings in order, which makes the first match the
// earliest in the tree. `matches` must not add or remove children, as the loop is iterating over
// them.
void collect(Node& node, const std::function<bool(const Node&)>& matches, std::vector<Node*>& out) {
    if (matches(node))
        out.push_back(&node);
    for (const auto& child : node.children())
        collect(*child, matches, out);
}

} // namespace

Result<std::unique_ptr<UiDriver>> UiDriver::boot(const RootFactory& makeRoot, const DriverOptions& options) {
    std::unique_ptr<UiDriver> driver(new UiDriver());
    driver->_clock = std::make_unique<ManualClock>();
    // A zero or negative frame would keep `advance` from ever using up its time, so it falls back
    // to 1/60 s.
    driver->_frame = options.frame.count() > 0 ? options.frame : Seconds{1.0 / 60.0};
    auto app = Application::create({options.profile, VideoMode::Headless, driver->_clock.get()});
    if (!app)
        return app.error();
    driver->_app = std::move(*app);
    if (makeRoot) {
        auto root = makeRoot(*driver->_app);
        if (root)
            driver->_app->setRoot(std::move(root));
    }
    // Steps once without moving the clock, so callers get a tree that has already been through a
    // frame.
    driver->frame();
    return driver;
}

void UiDriver::frame() {
    _app->loop().step();
}

void UiDriver::advance(Seconds duration) {
    Seconds left = duration;
    // The last step is shortened to fit: 0.04 s at 1/60 s runs two full frames and one of about
    // 0.0067 s. The small threshold keeps a rounding remainder from adding a frame; a duration of
    // zero runs none.
    while (left.count() > 1e-9) {
        Seconds step = std::min(left, _frame);
        _clock->advance(step);
        frame();
        left -= step;
    }
}

// The limit is in real time, for work that finishes outside the loop. The manual clock stands
// still meanwhile, so waiting here does not move time on for the application.
Status UiDriver::pumpUntil(const std::function<bool()>& done, Seconds limit) {
    RealClock wall;
    while (!done()) {
        if (wall.now() > limit)
            return Error{"pumpUntil: still waiting after " + std::to_string(limit.count()) + " s"};
        frame();
        std::this_thread::yield();
    }
    return {};
}

Node* UiDriver::find(std::string_view name) {
    return stage().findByName(name);
}

Node* UiDriver::findByText(std::string_view text) {
    auto found = findAll([&](const Node& node) {
        auto* label = dynamic_cast<const TextLabel*>(&node);
        return label && label->plainText().find(text) != std::string::npos;
    });
    for (Node* n : found)
        if (isShown(*n))
            return n;
    // Falls back to a hidden match, so that a later tap can report it as not shown rather than
    // missing.
    return found.empty() ? nullptr : found.front();
}

std::vector<Node*> UiDriver::findAll(const std::function<bool(const Node&)>& matches) {
    std::vector<Node*> out;
    collect(stage(), matches, out);
    return out;
}

Result<Vec2> UiDriver::touchPointOf(Node& node) {
    if (!isShown(node))
        return Error{"\"" + node.name() + "\" is not shown"};
    if (stage().isTouchBlocked())
        return Error{"touches are blocked, so \"" + node.name() + "\" cannot be reached"};
    Rect area = node.bounds(nullptr).intersection(stage().contentBounds());
    // Parents' clip rectangles cut what can be touched.
    for (const Node* n = node.parent(); n; n = n->parent())
        if (n->clipRect())
            area = area.intersection(n->globalTransform().applyToRect(*n->clipRect()));
    if (area.isEmpty())
        return Error{"\"" + node.name() + "\" has no visible area"};
    // The centre of what is left after clipping, not of the node: if a clip leaves x from 60 to
    // 100 of a node 100 wide, the touch goes to 80.
    Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    // The touch must land on the node or inside it: an ancestor hit instead (the node is
    // untouchable, or a transition has made the screen so) would swallow the touch unseen.
    Node* hit = stage().hitTest(centre);
    if (!hit)
        return Error{"\"" + node.name() + "\" cannot be touched: nothing is hit at its centre"};
    if (node.isAncestorOf(*hit))
        return centre;
    std::string what = hit->describe() + (hit->name().empty() ? "" : " \"" + hit->name() + "\"");
    if (hit->isAncestorOf(node))
        return Error{"\"" + node.name() + "\" does not take touches: they fall through to " + what};
    return Error{"\"" + node.name() + "\" is covered by " + what};
}

Status UiDriver::tap(Node& node) {
    auto point = touchPointOf(node);
    if (!point)
        return Error{"tap: " + point.error().message};
    tapAt(*point);
    return {};
}

Status UiDriver::drag(Node& node, Vec2 by, Seconds duration) {
    auto point = touchPointOf(node);
    if (!point)
        return Error{"drag: " + point.error().message};
    drag(*point, {point->x + by.x, point->y + by.y}, duration);
    return {};
}

Status UiDriver::tap(std::string_view name) {
    Node* node = find(name);
    if (!node)
        return Error{"tap: no node named \"" + std::string(name) + "\""};
    return tap(*node);
}

// Press and release fall in separate frames, so the loop steps once with the pointer held down.
void UiDriver::tapAt(Vec2 position) {
    _app->handleInput(PointerDown{position});
    advance(_frame);
    _app->handleInput(PointerUp{position});
    advance(_frame);
}

void UiDriver::drag(Vec2 from, Vec2 to, Seconds duration) {
    _app->handleInput(PointerDown{from});
    // Rounded up, with at least two moves even for a zero duration: 0.09 s at 1/60 s is 5.4
    // frames, so 6 moves. The last has t = 1 and lands exactly on `to` before the release.
    int steps = std::max(2, static_cast<int>(std::ceil(duration / _frame)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        advance(_frame);
        _app->handleInput(PointerMove{{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    _app->handleInput(PointerUp{to});
    advance(_frame);
}

void UiDriver::wheel(Vec2 position, float deltaY) {
    _app->handleInput(Wheel{position, deltaY});
    advance(_frame);
}

void UiDriver::type(std::string_view text) {
    _app->handleInput(TextTyped{std::string(text)});
    advance(_frame);
}

void UiDriver::key(Key key) {
    _app->handleInput(KeyPress{key});
    advance(_frame);
}

std::vector<std::string> UiDriver::labelTexts() {
    std::vector<std::string> texts;
    for (Node* n : findAll([](const Node& node) { return dynamic_cast<const TextLabel*>(&node) != nullptr; }))
        if (isShown(*n))
            texts.push_back(static_cast<TextLabel*>(n)->plainText());
    return texts;
}

// An empty result can also mean that no node has the name or that it is not a label.
std::string UiDriver::labelText(std::string_view name) {
    auto* label = dynamic_cast<TextLabel*>(find(name));
    return label ? label->plainText() : std::string();
}

Status UiDriver::screenshot(const std::string& path) {
    return _app->saveScreenshot(path);
}

} // namespace engine::testing
