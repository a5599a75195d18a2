// PopUpManager: the layer of pop-ups above the screens. Modal pop-ups lie over an overlay that
// covers the stage, fades in and swallows every touch beneath; the last pop-up added is on top.
#pragma once

#include "engine/core/Clock.h"
#include "engine/display/Node.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Quad;

enum class Modal { No, Yes };
enum class Centred { No, Yes };
// A tap on a pop-up's own overlay closes it (drop-down lists); dialogs keep theirs.
enum class CloseOnOverlayTap { No, Yes };

struct PopUpOptions {
    Modal modal = Modal::Yes;
    Centred centred = Centred::Yes;
    CloseOnOverlayTap closeOnOverlayTap = CloseOnOverlayTap::No;
    // Runs when the pop-up is removed, however that happens.
    std::function<void()> onClosed{};
};

struct OverlayLook {
    Color color{0, 0, 0, 1};
    float alpha = 0.5f;
    Seconds fadeIn{0.5};
};

class PopUpManager final : public Node {
public:
    // The pop-up on top hears CONFIRM_KEY (Enter on the desktop), not bubbling; a dialog
    // listening for it confirms.
    PopUpManager(UiContext& ui, float stageWidth, float stageHeight);
    ~PopUpManager() override;

    void setOverlayLook(OverlayLook look) { _overlayLook = look; }
    [[nodiscard]] const OverlayLook& overlayLook() const { return _overlayLook; }

    Node& addPopUp(std::unique_ptr<Node> popUp, PopUpOptions options = {});
    template <typename T, typename... Args>
    T& emplacePopUp(PopUpOptions options, Args&&... args) {
        return static_cast<T&>(
            addPopUp(std::make_unique<T>(std::forward<Args>(args)...), std::move(options)));
    }
    // Removes and destroys the pop-up and its overlay; safe from the pop-up's own listeners.
    void removePopUp(Node& popUp);
    void removeAllPopUps();
    [[nodiscard]] bool isAnyOpen() const { return !_entries.empty(); }
    [[nodiscard]] bool isPopUp(const Node& node) const;
    [[nodiscard]] std::size_t numPopUps() const { return _entries.size(); }
    [[nodiscard]] Node* topPopUp() const { return _entries.empty() ? nullptr : _entries.back().popUp; }
    // Centres a pop-up again after its size changed.
    void centre(Node& popUp) const;

    [[nodiscard]] std::string describe() const override { return "PopUpManager"; }

private:
    struct Entry {
        Node* popUp;
        Quad* overlay;
        std::function<void()> onClosed;
    };
    void close(std::size_t index);

    UiContext& _ui;
    float _width;
    float _height;
    OverlayLook _overlayLook;
    std::vector<Entry> _entries;
    Node* _stage = nullptr;
    WeakLifetime _stageAlive;
    ListenerId _confirmListener = 0;
};

} // namespace engine
