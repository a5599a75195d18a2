// DesktopDevice: the Device of Linux desktops and headless runs. Screen sizes come from the
// device profile the shell chose; the unique id lives in a file of the data folder; addresses
// open through xdg-open, started directly (no shell) so an address cannot become a command.
#pragma once

#include "engine/platform/Device.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

class DesktopDevice final : public Device {
public:
    struct Options {
        std::filesystem::path dataFolder;
        ScreenSize screen;
        ScreenSize fullScreen;
        std::function<void()> onQuit; // asks the main loop to end
    };

    explicit DesktopDevice(Options options);

    [[nodiscard]] std::string manufacturer() const override;
    [[nodiscard]] ScreenSize screenSize() const override { return _options.screen; }
    [[nodiscard]] ScreenSize fullScreenSize() const override { return _options.fullScreen; }
    // From LC_ALL, LC_MESSAGES or LANG, the first one set.
    [[nodiscard]] std::string language() const override;
    [[nodiscard]] FormFactor formFactor() const override { return FormFactor::Desktop; }
    // 32 hex digits from the system's entropy, kept in "<data folder>/device-id". A file that is
    // missing or does not hold such an id is written anew (atomically, through a renamed copy).
    [[nodiscard]] std::string uniqueId() override;
    Status openUrl(std::string_view url) override;
    void quit() override;
    // Holds off the screen saver while SDL's video runs; remembered either way.
    void setKeepAwake(bool keepAwake) override;
    [[nodiscard]] bool isKeptAwake() const { return _keepAwake; }
    [[nodiscard]] std::string version() const override { return buildVersion(); }

    static constexpr const char* DEVICE_ID_FILE = "device-id";

private:
    Options _options;
    std::optional<std::string> _uniqueId;
    bool _keepAwake = false;
};

} // namespace engine
