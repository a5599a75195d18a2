/*
 * Draws the avatar off-screen into a square picture and returns it both as a texture and as
 * encoded PNG bytes. The figure is posed and masked, lent through a dock to a temporary scene and
 * captured once, and both results come from those same pixels. Scale and mask stay on the avatar
 * afterwards, even when the capture or the encoding fails, so callers take the circle off with
 * removeMask() when they need the whole figure.
 */
#include "src/component/ProfilePicture.h"

#include "engine/display/Image.h"
#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/PictureCodec.h"
#include "engine/platform/PngPictureCodec.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"

namespace app {

engine::Result<ProfilePicture::Made> ProfilePicture::make(AvatarContainer& avatar) {
    auto* application = Services::application();
    AvatarKeeper* keeper = Services::avatarKeeper();
    // The dock below borrows from the keeper, so the avatar posed here has to be the one that the
    // keeper holds.
    if (!application || !keeper || &keeper->avatar() != &avatar)
        return engine::Error{"profile picture: the running application's avatar is needed"};
    if (!avatar.isBuilt()) {
        if (auto built = avatar.init(LocalSaveData::avatarTypes()); !built)
            return built.error();
    }
    avatar.setScale(AVATAR_SCALE);
    avatar.stop();
    // At the scale of 0.39 the circle has a radius of 66.3 in the picture, and its centre lies at
    // 100 - 75 * 0.39 = 70.75, almost the middle of the 142-unit square.
    auto& circle = *avatar.setMask(std::make_unique<engine::Circle>(MASK_RADIUS));
    circle.setPosition(0, -MASK_LIFT);

    const auto side = static_cast<float>(SIZE);
    Made made;
    {
        // The scene lives only for this block, so the dock is gone before make() returns, on the
        // error paths too.
        engine::Node picture("profilePicture");
        picture.emplaceChild<engine::Quad>(side, side, engine::Color{0, 0, 0, 0});
        // The dock lends the figure for the drawing and hands it back to its keeper when it goes.
        picture.emplaceChild<AvatarDock>(keeper);
        avatar.setPosition(ANCHOR_X, ANCHOR_Y);
        auto pixels = application->renderer().capture(picture, {0, 0, side, side}, SIZE, SIZE);
        if (!pixels)
            return pixels.error();
        engine::PngPictureCodec fallback;
        // The local codec serves when no codec is registered; it is declared outside the
        // expression because this reference may point to it.
        const engine::PictureCodec& codec = Services::codec() ? *Services::codec() : fallback;
        auto png = codec.encodePng(*pixels);
        if (!png)
            return png.error();
        auto texture = application->renderer().makeTexture(*pixels, 1.0f);
        if (!texture)
            return texture.error();
        made = {std::move(*texture), std::move(*png)};
    }
    return made;
}

void ProfilePicture::removeMask(AvatarContainer& avatar) {
    (void)avatar.setMask(nullptr);
}

} // namespace app
