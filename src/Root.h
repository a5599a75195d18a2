// Root: the application's root display node, which runs the start sequence, and the one place
// services are reached from (Root::calendar(), Root::net(), Root::bgManager(), ...). The desktop
// shell or a test installs the platform services before start, so tests can hand in fakes.
#pragma once

#include "engine/display/Node.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class AssetStore;
class AudioPlayer;
class Calendar;
class Device;
class HttpClient;
class PictureCodec;
class PopUpManager;
class Random;
class ScreenNavigator;
class StyleRegistry;
struct UiContext;
namespace skeleton {
class SkeletonClock;
}
} // namespace engine

namespace app {

class AvatarContainer;
class BackGroundManager;
class CustomTheme;
class ItemManager;
class LoadingContainer;
class LoadingSpinner;
class NetManager;
class ProfileBar;
class RewardManager;
class SignInService;
class TextTable;
class ToastManager;
class ToastSink;
class ViewControl;

class Root final : public engine::Node {
public:
    struct Services {
        engine::Calendar* calendar = nullptr;
        engine::Random* random = nullptr;
        engine::HttpClient* http = nullptr;
        // Null: start() makes one on `http`.
        NetManager* netManager = nullptr;
        // Shows or hides the blocking spinner; Root sets its own when it starts.
        std::function<void(bool)> loadingSpinner = {};
        // The toast strip; null until the display has one, and then toasts are not shown.
        ToastSink* toasts = nullptr;
        engine::AudioPlayer* audio = nullptr;
        engine::Device* device = nullptr;
        engine::PictureCodec* codec = nullptr;
        SignInService* facebook = nullptr;
        SignInService* google = nullptr;
        // The installation folder; sounds are read from its "sound" folder.
        std::filesystem::path installFolder = {};
    };

    // The services live as long as the process (or the test) that installs them.
    static void installServices(const Services& services);
    static engine::Calendar& calendar();
    static engine::Random& random();
    static engine::HttpClient& http();
    static NetManager& net();
    [[nodiscard]] static bool hasNet() { return _services.netManager != nullptr; }
    [[nodiscard]] static ToastSink* toastSink();
    // Null where the platform (or the test) has none.
    [[nodiscard]] static engine::AudioPlayer* audio() { return _services.audio; }
    [[nodiscard]] static engine::Device* device() { return _services.device; }
    [[nodiscard]] static engine::PictureCodec* codec() { return _services.codec; }
    [[nodiscard]] static const std::filesystem::path& installFolder() { return _services.installFolder; }

    // Blocks (true) or frees (false) every touch behind the spinner. Calls do not nest: one false
    // ends the blocking whatever number of trues came before.
    static void toggleLoadingSpinner(bool show);
    static void setLoadingSpinner(std::function<void(bool)> hook);

    // The running application's root; null before one is built and after it has gone.
    [[nodiscard]] static Root* instance() { return _instance; }
    // The current interface texts; the Korean table before start.
    [[nodiscard]] static const TextTable& SYS_TXT();
    static void setSysTxt(const std::string& language);

    // Called by the foreground and background handlers; each an operation or none.
    static std::function<void()> callbackActivate;
    static std::function<void()> callbackDeactivate;

    static void resetForTests();

    // --- the root node. `assets` is the entry class's store and outlives the root.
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

    // Accessors of the services the root owns; null before the start step that makes them.
    [[nodiscard]] static engine::AssetStore* assets();
    [[nodiscard]] static engine::Application* application();
    [[nodiscard]] static engine::UiContext* ui();
    [[nodiscard]] static engine::PopUpManager* popUps();
    [[nodiscard]] static RewardManager* rewardManager();
    [[nodiscard]] static AvatarContainer* avatar();
    [[nodiscard]] static ItemManager* itemManager();
    [[nodiscard]] static BackGroundManager* bgManager();
    // The profile bar, drawn above all screens at (12, 12).
    [[nodiscard]] static ProfileBar* profileBar();
    [[nodiscard]] static ToastManager* toastManager();
    [[nodiscard]] static LoadingContainer* loadingInd();
    [[nodiscard]] static ViewControl* viewControl();

    [[nodiscard]] std::string describe() const override { return "Root"; }

private:
    void onAssetsLoaded();
    void showSpinner(bool show);

    static Services _services;
    static Root* _instance;
    static const TextTable* _sysTxt;

    engine::Application& _app;
    engine::AssetStore& _assets;
    std::unique_ptr<engine::StyleRegistry> _styles;
    std::unique_ptr<engine::UiContext> _ui;
    std::unique_ptr<engine::skeleton::SkeletonClock> _skeletonClock;
    std::unique_ptr<NetManager> _ownNet;
    std::unique_ptr<RewardManager> _rewardManager;
    std::unique_ptr<ItemManager> _itemManager;
    std::unique_ptr<CustomTheme> _theme;
    // Not on the display list: screens borrow the figure and place it themselves.
    std::unique_ptr<AvatarContainer> _avatar;
    BackGroundManager* _bgManager = nullptr;
    ViewControl* _viewControl = nullptr;
    ProfileBar* _profileBar = nullptr;
    engine::PopUpManager* _popUps = nullptr;
    ToastManager* _toastManager = nullptr;
    LoadingContainer* _loadingInd = nullptr;
    LoadingSpinner* _spinner = nullptr;
    bool _started = false;
    bool _assetsLoaded = false;
};

} // namespace app
