// Services: the one place the application reaches its process-wide services from
// (Services::calendar(), Services::net(), Services::avatar(), ...). Display-free: the display
// services are only named here. The shell or a test installs the platform before start; Root
// publishes what its start sequence makes.
#pragma once

#include <filesystem>
#include <functional>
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
struct UiContext;
namespace skeleton {
class SkeletonClock;
}
} // namespace engine

namespace app {

class AvatarContainer;
class AvatarKeeper;
class BackGroundManager;
class ItemManager;
class LoadingContainer;
class NetManager;
class ProfileBar;
class RewardManager;
class SignInService;
class TextTable;
class ToastManager;
class ToastSink;

class Services final {
public:
    Services() = delete;

    // What the platform (or a test) hands in; it lives as long as the process or the test.
    struct Platform {
        engine::Calendar* calendar = nullptr;
        engine::Random* random = nullptr;
        engine::HttpClient* http = nullptr;
        // Null: Root makes one on `http` at start.
        NetManager* netManager = nullptr;
        // Null where the platform (or the test) has none; sound then does nothing.
        engine::AudioPlayer* audio = nullptr;
        engine::Device* device = nullptr;
        engine::PictureCodec* codec = nullptr;
        SignInService* facebook = nullptr;
        SignInService* google = nullptr;
        // The installation folder; sounds are read from its "sound" folder.
        std::filesystem::path installFolder = {};
    };

    // What Root owns and publishes as its start sequence makes it; null until then.
    struct Owned {
        engine::AssetStore* assets = nullptr;
        engine::Application* application = nullptr;
        engine::UiContext* ui = nullptr;
        engine::PopUpManager* popUps = nullptr;
        RewardManager* rewardManager = nullptr;
        AvatarContainer* avatar = nullptr;
        AvatarKeeper* avatarKeeper = nullptr; // lends the avatar to the screens' AvatarDocks
        ItemManager* itemManager = nullptr;
        BackGroundManager* bgManager = nullptr;
        ProfileBar* profileBar = nullptr; // drawn above all screens at (12, 12)
        ToastManager* toastManager = nullptr;
        LoadingContainer* loadingInd = nullptr;
        // Advances the skeletal figures (the avatar, the conversation partner) every frame.
        engine::skeleton::SkeletonClock* skeletonClock = nullptr;
    };

    // Also hands the calendar to DateUtils, the audio service to SoundManager and the random
    // source to UploadPostHelper and ShuffleArray.
    static void install(const Platform& platform);
    [[nodiscard]] static const Platform& platform() { return _platform; }
    static void publish(const Owned& owned);

    static engine::Calendar& calendar();
    static engine::Random& random();
    static engine::HttpClient& http();
    [[nodiscard]] static engine::AudioPlayer* audio() { return _platform.audio; }
    [[nodiscard]] static engine::Device* device() { return _platform.device; }
    [[nodiscard]] static engine::PictureCodec* codec() { return _platform.codec; }
    [[nodiscard]] static SignInService* facebook() { return _platform.facebook; }
    [[nodiscard]] static SignInService* google() { return _platform.google; }
    [[nodiscard]] static const std::filesystem::path& installFolder() { return _platform.installFolder; }

    // The server client: the installed one, else the one Root made at start.
    static NetManager& net();
    [[nodiscard]] static bool hasNet() { return _platform.netManager != nullptr; }
    static void setNet(NetManager* net) { _platform.netManager = net; }

    // Blocks (true) or frees (false) every touch behind the blocking spinner. Calls do not nest:
    // one false ends the blocking whatever number of trues came before. Does nothing before start.
    static void toggleLoadingSpinner(bool show);
    static void setLoadingSpinner(std::function<void(bool)> hook);

    // The toast strip; null until the display has one, and then toasts are not shown.
    [[nodiscard]] static ToastSink* toastSink() { return _toasts; }
    static void setToastSink(ToastSink* toasts) { _toasts = toasts; }

    // The current interface texts; the Korean table before start.
    [[nodiscard]] static const TextTable& SYS_TXT();
    static void setSysTxt(const std::string& language);

    // Called by the foreground and background handlers; each an operation or none.
    static std::function<void()> callbackActivate;
    static std::function<void()> callbackDeactivate;

    [[nodiscard]] static engine::AssetStore* assets() { return _owned.assets; }
    [[nodiscard]] static engine::Application* application() { return _owned.application; }
    [[nodiscard]] static engine::UiContext* ui() { return _owned.ui; }
    [[nodiscard]] static engine::PopUpManager* popUps() { return _owned.popUps; }
    [[nodiscard]] static RewardManager* rewardManager() { return _owned.rewardManager; }
    // The learner's one avatar, wherever it stands; a screen shows it through an AvatarDock.
    [[nodiscard]] static AvatarContainer* avatar() { return _owned.avatar; }
    [[nodiscard]] static AvatarKeeper* avatarKeeper() { return _owned.avatarKeeper; }
    [[nodiscard]] static ItemManager* itemManager() { return _owned.itemManager; }
    [[nodiscard]] static BackGroundManager* bgManager() { return _owned.bgManager; }
    [[nodiscard]] static ProfileBar* profileBar() { return _owned.profileBar; }
    [[nodiscard]] static ToastManager* toastManager() { return _owned.toastManager; }
    [[nodiscard]] static LoadingContainer* loadingInd() { return _owned.loadingInd; }
    [[nodiscard]] static engine::skeleton::SkeletonClock* skeletonClock() { return _owned.skeletonClock; }

    static void resetForTests();

private:
    static Platform _platform;
    static Owned _owned;
    static std::function<void(bool)> _loadingSpinner;
    static ToastSink* _toasts;
    static const TextTable* _sysTxt;
};

} // namespace app
