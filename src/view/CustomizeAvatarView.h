// CustomizeAvatarView: where the learner builds the avatar's body, tab by tab: gender and skin
// tone, hair style and colour, face and eye colour, outfit and pose. Works on the one avatar and
// stores nothing: the form that opened it reads the avatar when the learner confirms that form.
#pragma once

#include "engine/ui/Screen.h"
#include "engine/ui/ToggleGroup.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ScrollContainer;
class ToggleButton;
struct UiContext;
} // namespace engine

namespace app {

class AvatarContainer;
class AvatarZoom;
class CustomizeTopBar;
class PopUpDialog;

class CustomizeAvatarView final : public engine::Screen {
public:
    static constexpr int TAB_COUNT = 4;
    // The tabs' titles, in Korean whatever the interface language.
    static constexpr std::array<const char*, TAB_COUNT> TITLES{"성별", "머리모양", "얼굴", "의상"};
    static constexpr const char* CONFIRM_TEXT = "아바타 설정을 마칩니다.";
    static constexpr const char* RESET_TEXT = "재설정";

    // Where the avatar stands, as parts of the stage height, and how large.
    static constexpr float OPENING_Y = 0.47f;
    static constexpr float WHOLE_Y = 0.42f;
    static constexpr float WHOLE_SCALE = 1.3f;
    static constexpr float CLOSE_UP_Y = 0.63f;
    static constexpr float CLOSE_UP_SCALE = 2.0f;
    static constexpr float TABLET_CLOSE_UP_SCALE = 1.8f;
    static constexpr float CONFIRM_SCALE = 1.2f;
    static constexpr double SCROLL_BACK_SECONDS = 0.3;
    // The marked button's pulse: to this opacity and back, each way this long, after a wait.
    static constexpr float PULSE_ALPHA = 0.5f;
    static constexpr double PULSE_SECONDS = 1.0;
    static constexpr double PULSE_DELAY_SECONDS = 1.0;

    explicit CustomizeAvatarView(engine::UiContext& ui);
    ~CustomizeAvatarView() override;

    [[nodiscard]] int tab() const { return _tab; }
    // The marked choice button's value, or -1 when none is marked.
    [[nodiscard]] int markedValue() const { return _markedValue; }
    [[nodiscard]] bool isConfirming() const { return _confirmation != nullptr; }
    [[nodiscard]] static float closeUpScale();

    [[nodiscard]] std::string describe() const override { return "CustomizeAvatarView"; }

private:
    void addTopControls();
    void addRows();
    void openTab(int tab);
    void addChoices(int tab);
    void addToggles(int tab);
    void showToggleChecks();
    void showView(bool closeUp);
    void moveAvatar(float scale, float yRatio);

    void choiceTapped(engine::Button& button, int value);
    void mark(engine::Button& button, int value);
    void unmark();
    void confirmTab();
    void writeChoice(int value);
    void writeToggle(int value);
    void write(void (AvatarContainer::*property)(int), int value);

    void openConfirmation();
    void closeConfirmation();
    void reset();
    void setControlsVisible(bool visible);
    void finish();

    engine::UiContext& _ui;
    AvatarContainer* _avatar = nullptr;
    CustomizeTopBar* _topBar = nullptr;
    std::unique_ptr<AvatarZoom> _zoom;
    engine::ScrollContainer* _choiceRow = nullptr;
    engine::Node* _toggleRow = nullptr;
    engine::ToggleGroup _toggles{engine::EmptySelection::Allowed};
    engine::Button* _marked = nullptr;
    engine::Image* _markedCheck = nullptr;
    PopUpDialog* _confirmation = nullptr;
    float _choicesTop = 0.0f; // the top of the choice buttons in their row
    int _tab = 0;
    int _markedValue = -1;
    bool _finished = false;
};

} // namespace app
