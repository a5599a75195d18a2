// SettingView: the settings: the application's version, the learner's profile (picture and name)
// and the interface language. The language changes here; the profile changes in the sign-in
// panel's profile step, opened as a pop-up. Every change is told to the server.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/ui/Screen.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Label;
class NineSlice;
class Picker;
struct UiContext;
} // namespace engine

namespace app {

class SignInContainer;
class TitleBar;

class SettingView final : public engine::Screen {
public:
    // The title as the screen opens, in Korean whatever the interface language.
    static constexpr const char* TITLE = "설정";

    explicit SettingView(engine::UiContext& ui);
    ~SettingView() override;

    // The profile step of the sign-in panel, as a pop-up over this screen.
    void openProfile();
    // The profile pop-up; null while it is closed.
    [[nodiscard]] SignInContainer* profilePanel() const;

    [[nodiscard]] std::string describe() const override { return "SettingView"; }

private:
    engine::Node& addCard(const std::string& name, float y, float height);
    void addVersionBar(float y);
    void addProfileRow(float y);
    void addLanguageRow(float y);
    void showProfile();
    void languageChosen(int row);
    void profileClosed();
    void back();

    engine::UiContext& _ui;
    TitleBar* _titleBar = nullptr;
    engine::Label* _profileLabel = nullptr;
    engine::Label* _languageLabel = nullptr;
    engine::Image* _picture = nullptr;
    engine::Label* _name = nullptr;
    engine::Picker* _languagePicker = nullptr;
    SignInContainer* _panel = nullptr;
    engine::WeakLifetime _panelAlive;
    // What the server was last told, so only real changes are sent.
    std::string _rememberedLanguage;
    std::optional<std::string> _rememberedName;
    int _rememberedNation = -1;
    // The profile's confirm stored the avatar in this build of the screen: every later close
    // sends it.
    bool _avatarStored = false;
};

} // namespace app
