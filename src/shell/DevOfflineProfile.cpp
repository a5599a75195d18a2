/*
 * Fills the save record with a made-up signed-in learner and, later, the picture that goes with
 * it. openWithOfflineProfile opens the record and hands over to storeOfflineProfile;
 * storeProfilePictureOnceLoaded then polls each frame until the assets and the avatar exist and
 * calls storeProfilePicture once. The two halves meet in LocalSaveData: the avatar codes kept
 * there are what the picture's figure is built from.
 */
#include "src/shell/DevOfflineProfile.h"

#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/PngPictureCodec.h"
#include "src/Root.h"
#include "src/app/CacheData.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"

#include <memory>
#include <vector>

namespace app::dev {

namespace {

constexpr int PICTURE_PIXELS = 142;
// Has to stay above 0, since storeOfflineProfile takes any positive state as an existing sign-in.
constexpr int OFFLINE_SIGN_IN = 4;

} // namespace

engine::Result<bool> storeOfflineProfile(const std::string& name) {
    if (LocalSaveData::signInState() > 0)
        return false;
    if (auto s = LocalSaveData::setUsername(name); !s)
        return s.error();
    if (!LocalSaveData::avatarTypes()) {
        if (auto s = LocalSaveData::setAvatarTypes(offlineAvatarCode()); !s)
            return s.error();
    }
    // Written last: if an earlier write fails, the record still counts as not signed in and the
    // next call tries again.
    if (auto s = LocalSaveData::setSignInState(OFFLINE_SIGN_IN); !s)
        return s.error();
    return true;
}

engine::Status storeProfilePicture(engine::Renderer& renderer, AvatarContainer& avatar) {
    if (LocalSaveData::picProfile())
        return {};
    if (!avatar.isBuilt()) {
        if (auto built = avatar.init(LocalSaveData::avatarTypes()); !built)
            return built;
    }
    // Head and shoulders: a square as wide as the figure, from just above its top.
    const engine::Rect figure = avatar.localBounds();
    if (figure.isEmpty())
        return engine::Error{"the avatar draws nothing"};
    // A figure 200 wide gives a side of 210, starting 5 left of it and 8.4 above its top.
    const float side = figure.width * 1.05f;
    const engine::Rect area{figure.x + (figure.width - side) / 2, figure.y - side * 0.04f, side, side};
    auto pixels = renderer.capture(avatar, area, PICTURE_PIXELS, PICTURE_PIXELS);
    if (!pixels)
        return pixels.error();
    auto png = engine::PngPictureCodec{}.encodePng(*pixels);
    if (!png)
        return png.error();
    if (auto s = LocalSaveData::setPicProfile(*png); !s)
        return s;
    auto texture = renderer.makeTexture(*pixels, 1.0f);
    if (!texture)
        return texture.error();
    CacheData::profileTexture = *texture;
    return {};
}

engine::Status openWithOfflineProfile(const std::filesystem::path& saveFolder, const std::string& name) {
    std::error_code ignored;
    std::filesystem::create_directories(saveFolder, ignored);
    if (!LocalSaveData::isOpen()) {
        if (auto opened = LocalSaveData::init(saveFolder); !opened)
            return opened.error();
    }
    if (auto stored = storeOfflineProfile(name); !stored)
        return stored.error();
    return {};
}

void storeProfilePictureOnceLoaded(engine::Application& application, const engine::Node& app) {
    // The callback must know its own id to remove itself, but the id exists only once
    // addFrameCallback returns; the shared cell is filled then and read when a frame runs.
    auto id = std::make_shared<engine::MainLoop::CallbackId>();
    *id = application.loop().addFrameCallback(app.lifetime().weak(), [&application, id](engine::Seconds) {
        Root* root = Root::instance();
        if (!root || !root->hasLoadedAssets() || !Services::avatar())
            return;
        application.loop().removeFrameCallback(*id);
        // A picture that cannot be made leaves the bar's circle empty; the run goes on.
        (void)storeProfilePicture(application.renderer(), *Services::avatar());
    });
}

} // namespace app::dev
