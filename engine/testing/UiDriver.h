// UiDriver: drives a display tree headless for tests and screenshot tours. Boots a root made by
// a factory on a device profile with a manual clock, steps time in frames, finds nodes, and
// taps, drags, types and presses back through the real input path.
#pragma once

#include "engine/core/Clock.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Result.h"
#include "engine/input/Application.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::testing {

struct DriverOptions {
    DeviceProfile profile = defaultDeviceProfile();
    Seconds frame{1.0 / 60.0};
};

class UiDriver {
public:
    using RootFactory = std::function<std::unique_ptr<Node>(Application&)>;

    [[nodiscard]] static Result<std::unique_ptr<UiDriver>> boot(const RootFactory& makeRoot,
                                                                const DriverOptions& options = {});
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    [[nodiscard]] Application& app() { return *_app; }
    [[nodiscard]] Stage& stage() { return _app->stage(); }
    [[nodiscard]] ManualClock& clock() { return *_clock; }

    // Advances the clock in frame steps, running a frame (network, tasks, callbacks) after each.
    void advance(Seconds duration);
    void advance(double seconds) { advance(Seconds{seconds}); }
    // Runs frames without moving the clock until `done` holds (work on helper threads, such as
    // asset decoding, finishes in wall time). Fails after `limit` of wall time.
    [[nodiscard]] Status pumpUntil(const std::function<bool()>& done, Seconds limit = Seconds{30.0});

    // First node in draw order (depth first) with this name, or null.
    [[nodiscard]] Node* find(std::string_view name);
    // First label whose visible text contains `text`.
    [[nodiscard]] Node* findByText(std::string_view text);
    [[nodiscard]] std::vector<Node*> findAll(const std::function<bool(const Node&)>& matches);

    // Taps the middle of the node's visible part. Fails, naming what a touch there hits, unless
    // that is the node or inside it (a cover on top, the node or a screen untouchable, touches blocked).
    [[nodiscard]] Status tap(Node& node);
    [[nodiscard]] Status tap(std::string_view name);
    // Unchecked: whatever is at the position gets the touch.
    void tapAt(Vec2 position);
    // Presses at `from`, moves to `to` over `duration` in frame steps, releases.
    void drag(Vec2 from, Vec2 to, Seconds duration = Seconds{0.3});
    // Drags from the middle of the node's visible part by `by`, checked as tap() checks.
    [[nodiscard]] Status drag(Node& node, Vec2 by, Seconds duration = Seconds{0.3});
    void wheel(Vec2 position, float deltaY);
    void type(std::string_view text);
    void key(Key key);
    void back() { key(Key::Back); }

    // Visible text of the labels in draw order.
    [[nodiscard]] std::vector<std::string> labelTexts();
    [[nodiscard]] std::string labelText(std::string_view name);
    [[nodiscard]] std::string dumpTree() const { return _app->stage().dumpTree(); }
    [[nodiscard]] Status screenshot(const std::string& path);

private:
    UiDriver() = default;
    void frame();
    [[nodiscard]] Result<Vec2> touchPointOf(Node& node);

    std::unique_ptr<ManualClock> _clock;
    std::unique_ptr<Application> _app;
    Seconds _frame{1.0 / 60.0};
};

} // namespace engine::testing
