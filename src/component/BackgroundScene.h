// BackgroundScene: the scenery of game stage i + 1 that background item i puts behind the avatar:
// the sky colour BG_SKY_COLOR[i] over the whole stage, then "bg_" + (i + 1) + "/area_stage0",
// "/gm_bg0" and "/gm_bg1" at scale 2, the first with its top at (stage height - 480) / 2 and the
// next two 280 and 560 below it. The decoration and profile screens and the game's win scene show it.
#pragma once

#include "engine/display/Node.h"
#include "engine/ui/StyleRegistry.h"

#include <array>
#include <string>

namespace app {

class BackgroundScene final : public engine::Node {
public:
    static constexpr int COUNT = 10; // backgrounds 0-9, the ten game stages
    static constexpr float PICTURE_SCALE = 2.0f;
    static constexpr float FIRST_TOP_ABOVE_MIDDLE = 240.0f; // (height - 480) / 2
    static constexpr float PICTURE_STEP = 280.0f;

    // The three pictures of background `background`, front to back as drawn last to first.
    [[nodiscard]] static std::array<std::string, 3> pictureNames(int background);

    // `pictures` finds the scenery (in the start-up atlases); the scene covers width x height.
    BackgroundScene(engine::PictureSource pictures, float width, float height);

    // Shows background 0-9; -1 (or any other value) clears the scene. A picture the asset store
    // lacks is left out, so the sky still shows.
    void setBackground(int background);
    [[nodiscard]] int background() const { return _background; }

    [[nodiscard]] std::string describe() const override { return "BackgroundScene"; }

private:
    engine::PictureSource _pictures;
    float _width;
    float _height;
    int _background = -1;
};

} // namespace app
