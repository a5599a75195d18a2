/*
 * Keeps a list of entries, each tying a pop-up to its overlay and its close callback, in step with
 * the child nodes shown. addPopUp adds the overlay first and the pop-up after it, so the pop-up is
 * drawn above its own overlay. Removal by a caller, by an overlay tap or by removeAllPopUps ends
 * in close(), which drops the entry at once and leaves the nodes to be removed later.
 */
#include "engine/ui/PopUpManager.h"

#include "engine/core/Assert.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"

#include <algorithm>

namespace engine {

PopUpManager::PopUpManager(UiContext& ui, float stageWidth, float stageHeight)
    : Node("popUps")
    , _ui(ui)
    , _width(stageWidth)
    , _height(stageHeight) {
    Stage& stage = ui.app.stage();
    _stage = &stage;
    // _stage is a plain pointer, so the weak lifetime is what tells the destructor whether the
    // stage still exists.
    _stageAlive = stage.lifetime().weak();
    _confirmListener = stage.addEventListener(CONFIRM_KEY, [this](Event&) {
        if (Node* top = topPopUp())
            top->dispatchEvent(Event{CONFIRM_KEY, {}, Bubbles::No});
    });
}

PopUpManager::~PopUpManager() {
    if (_stageAlive.isAlive())
        _stage->removeEventListener(_confirmListener);
}

Node& PopUpManager::addPopUp(std::unique_ptr<Node> popUp, PopUpOptions options) {
    ENGINE_ASSERT(popUp, "addPopUp with a null pop-up");
    Quad* overlay = nullptr;
    if (options.modal == Modal::Yes) {
        overlay = &emplaceChild<Quad>(_width, _height, _overlayLook.color, "popUpOverlay");
        overlay->setAlpha(0.0f);
        tweenNode(_ui.app.animator(), *overlay, _overlayLook.fadeIn)
            .to(NodeProperty::Alpha, _overlayLook.alpha);
        // The overlay is what a touch beneath the pop-up hits, so nothing under it receives one.
        if (options.closeOnOverlayTap == CloseOnOverlayTap::Yes) {
            overlay->addEventListener(TOUCH, [this, overlay](Event& event) {
                const auto* touch = event.payloadAs<TouchEvent>();
                if (!touch || !touch->isTap())
                    return;
                // Looked up at tap time rather than captured: once the pop-up is closed its entry
                // is gone, so a further tap on an overlay still waiting for removal finds nothing.
                // Returning right after the removal matters, because the erase invalidates this
                // loop's iterators.
                for (const Entry& entry : _entries)
                    if (entry.overlay == overlay) {
                        removePopUp(*entry.popUp);
                        return;
                    }
            });
        }
    }
    Node& added = addChild(std::move(popUp));
    if (options.centred == Centred::Yes)
        centre(added);
    _entries.push_back({&added, overlay, std::move(options.onClosed)});
    return added;
}

void PopUpManager::centre(Node& popUp) const {
    Rect b = popUp.bounds(this);
    // The bounds may not begin at the node's origin, so the shift is worked out from where they
    // lie now. With a width of 800 and a pop-up 200 wide at x 10 with b.x 10, the new x is 10 +
    // 300 - 10 = 300.
    popUp.setPosition(popUp.x() + (_width - b.width) / 2 - b.x, popUp.y() + (_height - b.height) / 2 - b.y);
}

bool PopUpManager::isPopUp(const Node& node) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.popUp == &node; });
}

void PopUpManager::removePopUp(Node& popUp) {
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].popUp == &popUp) {
            close(i);
            return;
        }
}

void PopUpManager::removeAllPopUps() {
    // The list is read afresh on each pass, so a pop-up opened by an onClosed callback is closed
    // too.
    while (!_entries.empty())
        close(_entries.size() - 1);
}

void PopUpManager::close(std::size_t index) {
    // Moved out and erased before the callback runs, so onClosed sees a list without this pop-up
    // and may itself add or remove others.
    Entry entry = std::move(_entries[index]);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Deferred: the pop-up's own button may be what asked for this.
    entry.popUp->removeFromParentLater();
    if (entry.overlay)
        entry.overlay->removeFromParentLater();
    if (entry.onClosed)
        entry.onClosed();
}

} // namespace engine
