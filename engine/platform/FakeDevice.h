// FakeDevice: the test double of Device. Every answer is a settable field; actions are counted.
#pragma once

#include "engine/platform/Device.h"

#include <vector>

namespace engine {

// Answers from public fields that a test may change at any time, and records actions in others for
// the test to read back. The defaults describe a phone-like device: a portrait screen and the
// Mobile form factor, so isDesktop() is false until a test changes the kind. The language still
// goes through the shared normalizing, which turns the default tag into "ko".
class FakeDevice final : public Device {
public:
    std::string manufacturerText = "Linux x86_64";
    ScreenSize screen{1080, 1920};
    ScreenSize fullScreen{1080, 1920};
    std::string languageTag = "ko-KR"; // read through normalizeLanguage, like a device's
    FormFactor kind = FormFactor::Mobile;
    // Shorter than the 32 hex digits a desktop id has, and returned without any check.
    std::string id = "fake-device-0001";
    std::string versionText = "0.1.0";

    std::vector<std::string> openedUrls;
    int quitCount = 0;
    bool keptAwake = false;

    [[nodiscard]] std::string manufacturer() const override { return manufacturerText; }
    [[nodiscard]] ScreenSize screenSize() const override { return screen; }
    [[nodiscard]] ScreenSize fullScreenSize() const override { return fullScreen; }
    [[nodiscard]] std::string language() const override { return normalizeLanguage(languageTag); }
    [[nodiscard]] FormFactor formFactor() const override { return kind; }
    [[nodiscard]] std::string uniqueId() override { return id; }
    // Applies the same address check as the desktop device, so a refused address yields an error
    // and leaves no trace in openedUrls.
    Status openUrl(std::string_view url) override {
        if (!isOpenableUrl(url))
            return Error{"cannot open \"" + std::string(url) + "\""};
        openedUrls.emplace_back(url);
        return {};
    }
    void quit() override { ++quitCount; }
    void setKeepAwake(bool keepAwake) override { keptAwake = keepAwake; }
    [[nodiscard]] std::string version() const override { return versionText; }
};

} // namespace engine
