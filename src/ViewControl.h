// ViewControl: the one navigation stack of the application. Screens raise named events; the
// table here says which screen each event pushes, replaces or pops.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/ScreenNavigator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

class ViewControl final : public engine::Node {
public:
    // One row of the navigation table: the events a screen may raise and where they lead.
    struct Row {
        std::string screen;
        std::vector<std::pair<std::string, engine::Route>> events;
    };
    [[nodiscard]] static const std::vector<Row>& TABLE();

    // Makes the screen of a registered id, or null to leave the id to the built screens (the table
    // in ViewControl.cpp, one line per screen) and the placeholders. Tests use it to stand in.
    using ScreenFactory = std::function<std::unique_ptr<engine::Screen>(const std::string& id)>;

    ViewControl(engine::UiContext& ui, float width, float height, ScreenFactory factory = nullptr);

    // Replaces the factory; a factory that returns null for an id leaves that screen to the table.
    void setScreenFactory(ScreenFactory factory) { _factory = std::move(factory); }
    // The stand-in of an id without a screen class: a button per push of its row, and back.
    [[nodiscard]] static std::unique_ptr<engine::Screen> makePlaceholder(engine::UiContext& ui,
                                                                         const std::string& id);

    // Shows the root screen, the intro screen.
    void start();
    // When the intro screen is active, asks it to show its title; otherwise nothing.
    void showTitle();

    [[nodiscard]] engine::ScreenNavigator& navigator() { return *_navigator; }
    [[nodiscard]] const std::string& activeScreenId() const { return _navigator->activeScreenId(); }

    [[nodiscard]] std::string describe() const override { return "ViewControl"; }

private:
    std::unique_ptr<engine::Screen> makeScreen(const std::string& id);

    engine::UiContext& _ui;
    engine::ScreenNavigator* _navigator = nullptr;
    ScreenFactory _factory;
};

} // namespace app
