// GameStageButton: one stage of the subway map - its round base and its numbered circle in a line
// colour, the place's picture and the medal earned so far. The map's buttons and the start
// dialog's stage are these.
#pragma once

#include "engine/ui/Button.h"

#include <string>

namespace app {

class GameStageButton final : public engine::Button {
public:
    static constexpr float SIZE = 200.0f; // the round base
    static constexpr float PRESSED_SCALE = 0.95f;

    // `medal`: the medal's picture, or empty for none.
    GameStageButton(engine::UiContext& ui, int stage, engine::Color color, const std::string& medal);

    [[nodiscard]] int stage() const { return _stage; }
    // The medal's picture; empty for none.
    [[nodiscard]] const std::string& medal() const { return _medal; }

    [[nodiscard]] std::string describe() const override { return "GameStageButton"; }

private:
    engine::Node& addPicture(const std::string& picture, const std::string& name);

    int _stage = 0;
    std::string _medal;
};

} // namespace app
