// IntroView: the root screen. Shows the embedded backdrop and logo while the asset folders load,
// then the title; a learner signed in on this device goes on to the main menu after a second,
// anyone else gets the sign-in panel, and a new account is offered the level test.
#pragma once

#include "engine/ui/Screen.h"

namespace engine {
class Image;
struct UiContext;
} // namespace engine

namespace app {

class PopUpDialog;
class SignInContainer;

class IntroView final : public engine::Screen {
public:
    static constexpr float LOGO_HEIGHT_RATIO = 0.42f;
    static constexpr double MAIN_MENU_DELAY_SECONDS = 1.0;

    // The level-test offer, in Korean whatever the interface language.
    static constexpr const char* OFFER_TITLE = "복습 하기";
    static constexpr const char* OFFER_TEXT =
        "해당 앱은 한국어 초급자에게는 다소 어려울 수 있습니다. 「다솜 한국어 문법 초급」 복습 후 이용해 "
        "주실 것을 권장 합니다.";
    static constexpr const char* OFFER_START = "시작";
    static constexpr const char* OFFER_IGNORE = "무시";

    explicit IntroView(engine::UiContext& ui);

    // Swaps the logo for the title and goes on: to the main menu for a stored sign-in, else to
    // the sign-in panel (at the profile step when an avatar was just made).
    void showTitle();
    [[nodiscard]] bool isShowingTitle() const { return _title != nullptr; }
    // The sign-in panel; null before it opens.
    [[nodiscard]] SignInContainer* panel() const { return _panel; }

    [[nodiscard]] std::string describe() const override { return "IntroView"; }

private:
    void openPanel();
    void placePanel();
    void signedIn();
    void offerLevelTest();
    void startLevelTest();
    void finish();
    void back();

    engine::UiContext& _ui;
    engine::Image* _logo = nullptr;
    engine::Image* _title = nullptr;
    SignInContainer* _panel = nullptr;
    PopUpDialog* _offer = nullptr;
    bool _finished = false;
};

} // namespace app
