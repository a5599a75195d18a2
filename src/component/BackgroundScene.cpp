/*
 * Rebuilds its children from scratch on each change of background: a sky quad first, then up to
 * three pictures stepping down the stage over it.
 */
#include "src/component/BackgroundScene.h"

#include "engine/display/Image.h"
#include "src/app/AppSettings.h"

namespace app {

std::array<std::string, 3> BackgroundScene::pictureNames(int background) {
    const std::string folder = "bg_" + std::to_string(background + 1) + "/";
    return {folder + "area_stage0", folder + "gm_bg0", folder + "gm_bg1"};
}

BackgroundScene::BackgroundScene(engine::PictureSource pictures, float width, float height)
    : Node("backgroundScene")
    , _pictures(std::move(pictures))
    , _width(width)
    , _height(height) {
    setTouchable(false);
}

void BackgroundScene::setBackground(int background) {
    if (background == _background)
        return;
    removeAllChildren();
    const auto& skies = AppSettings::BG_SKY_COLOR();
    // Every out-of-range value is stored as -1, after the old children are gone, so 12 leaves an
    // empty scene.
    _background = background >= 0 && background < COUNT ? background : -1;
    if (_background < 0)
        return;
    emplaceChild<engine::Quad>(_width, _height,
                               engine::Color::fromRgb(skies[static_cast<std::size_t>(_background)]), "sky");
    // A height of 1280 gives tops at 400, 680 and 960.
    float top = _height / 2 - FIRST_TOP_ABOVE_MIDDLE;
    for (const std::string& name : pictureNames(_background)) {
        if (auto picture = _pictures(name)) {
            auto& image = emplaceChild<engine::Image>(*picture, name);
            image.setScale(PICTURE_SCALE);
            // Centred across the stage; the art spans its width.
            image.setPosition((_width - image.width()) / 2, top);
        }
        // Advances even when a picture is missing, so the ones after it keep their places.
        top += PICTURE_STEP;
    }
}

} // namespace app
