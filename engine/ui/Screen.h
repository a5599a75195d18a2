// Screen: a full screen on the navigator's stack. A screen sets its own back operation (most
// go back, some ask first, loading ones clear theirs for that time).
#pragma once

#include "engine/display/Node.h"

#include <functional>

namespace engine {

class Screen : public Node {
public:
    explicit Screen(std::string name = {})
        : Node(std::move(name)) {}

    void setBackHandler(std::function<void()> handler) { _back = std::move(handler); }
    void clearBackHandler() { _back = nullptr; }
    [[nodiscard]] bool hasBackHandler() const { return static_cast<bool>(_back); }
    // Runs the back operation; false when the screen has none (the key is left alone).
    bool handleBack();

    [[nodiscard]] std::string describe() const override { return "Screen"; }

private:
    std::function<void()> _back;
};

} // namespace engine
