// Device: what the application asks of the device it runs on. DesktopDevice serves Linux
// desktops and headless runs; FakeDevice is the test double. Mobile ports bring their own.
#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct ScreenSize {
    int width = 0; // device pixels
    int height = 0;
    friend bool operator==(ScreenSize, ScreenSize) = default;
};

enum class FormFactor { Desktop, Mobile };

class Device {
public:
    virtual ~Device() = default;

    // Free text naming the platform; the application looks for "iOS" and "Mac" in it.
    [[nodiscard]] virtual std::string manufacturer() const = 0;
    [[nodiscard]] virtual ScreenSize screenSize() const = 0;
    [[nodiscard]] virtual ScreenSize fullScreenSize() const = 0;
    // Lower-case language code: "ko", "en", "es", "zh" (both "zh-CN" and "zh-TW" read as "zh").
    [[nodiscard]] virtual std::string language() const = 0;
    [[nodiscard]] virtual FormFactor formFactor() const = 0;
    [[nodiscard]] bool isDesktop() const { return formFactor() == FormFactor::Desktop; }
    // Made once per installation and the same ever after.
    [[nodiscard]] virtual std::string uniqueId() = 0;
    // Hands an address (https://, market://, mailto:, ...) to the system's opener.
    virtual Status openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    virtual void setKeepAwake(bool keepAwake) = 0;
    // The application's version from the build, "0.1.0".
    [[nodiscard]] virtual std::string version() const = 0;

    // Foreground and background notices of mobile systems, set by the application. The shell
    // calls notifyForeground/notifyBackground when the system says so (SDL's
    // APP_DIDENTERFOREGROUND and APP_WILLENTERBACKGROUND); a desktop never does.
    std::function<void()> onForeground;
    std::function<void()> onBackground;
    void notifyForeground() {
        if (onForeground)
            onForeground();
    }
    void notifyBackground() {
        if (onBackground)
            onBackground();
    }
};

// A device or locale language tag to the application's language code: "zh-CN", "zh_TW.UTF-8"
// -> "zh"; "ko_KR.UTF-8" -> "ko"; "en-US" -> "en"; empty, "C" or "POSIX" -> "en".
[[nodiscard]] std::string normalizeLanguage(std::string_view tag);

// The version this build was made with (the project's version).
[[nodiscard]] std::string buildVersion();

// An address fit to hand to an opener: a scheme of letters, digits, "+", "-", "." before ":",
// no control characters or spaces, and not starting with "-" (an opener would read an option).
[[nodiscard]] bool isOpenableUrl(std::string_view url);

} // namespace engine
