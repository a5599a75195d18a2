// Root: the application's root display node. It runs the start sequence, owns the services it
// makes (the server client, the managers, the avatar, the display layers) and publishes them in
// Services, where the rest of the application reaches them.
#pragma once

#include "engine/display/Node.h"
#include "src/app/Services.h"

#include <memory>
#include <string>

namespace engine {
class Application;
class AssetStore;
class PopUpManager;
class StyleRegistry;
struct UiContext;
namespace skeleton {
class SkeletonClock;
}
} // namespace engine

namespace app {

class AvatarKeeper;
class CustomTheme;
class LoadingSpinner;
class ViewControl;

class Root final : public engine::Node {
public:
    // `assets` is the entry class's store and outlives the root. The platform must be installed
    // in Services beforehand.
    Root(engine::Application& application, engine::AssetStore& assets);
    ~Root() override;

    // The start sequence; once, right after the root is on the stage.
    void start(engine::AssetStore& assets);
    [[nodiscard]] bool isStarted() const { return _started; }
    // The queued asset folders have loaded and the theme, toasts and indicator exist.
    [[nodiscard]] bool hasLoadedAssets() const { return _assetsLoaded; }

    // Foreground and background (mobile only; the entry class registers them).
    void onActivate();
    void onDeactivate();

    // The running application's root; null before one is built and after it has gone.
    [[nodiscard]] static Root* instance() { return _instance; }
    // The navigation stack, for the shell and tests; screens raise events instead.
    [[nodiscard]] static ViewControl* viewControl();

    // Clears every process-wide static of the application (services, settings, run state, the
    // save record, the client, the managers' tables, the embedded pictures), so that a test or a
    // tour part that boots the application again starts as a fresh process would.
    static void resetForTests();

    [[nodiscard]] std::string describe() const override { return "Root"; }

private:
    void startLoadingAfterTheFirstFrame(engine::AssetStore& assets);
    void makeServerClient();
    void decodeProfilePicture();
    void addLayers(engine::AssetStore& assets);
    void onAssetsLoaded();
    void tellSaveNotice();
    void showSpinner(bool show);

    static Root* _instance;

    engine::Application& _app;
    engine::AssetStore& _assets;
    Services::Owned _owned;
    std::unique_ptr<engine::StyleRegistry> _styles;
    std::unique_ptr<engine::UiContext> _ui;
    std::unique_ptr<engine::skeleton::SkeletonClock> _skeletonClock;
    std::unique_ptr<NetManager> _ownNet;
    std::unique_ptr<RewardManager> _rewardManager;
    std::unique_ptr<ItemManager> _itemManager;
    std::unique_ptr<CustomTheme> _theme;
    // Keeps the avatar while no screen's AvatarDock shows it.
    std::unique_ptr<AvatarKeeper> _avatarKeeper;
    ViewControl* _viewControl = nullptr;
    LoadingSpinner* _spinner = nullptr;
    bool _started = false;
    bool _assetsLoaded = false;
};

} // namespace app
