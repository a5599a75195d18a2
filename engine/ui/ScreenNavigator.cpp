/*
 * Moves between screens by changing the stack of ids first, then building the new screen, then
 * handing the old and new ones to start(). A screen's events reach the same push, pop and replace
 * methods through route(). Each of these calls finishTransition() before it touches the stack, so
 * at most one outgoing screen is being animated at a time. Old screens leave through dispose(),
 * which defers their removal.
 */
#include "engine/ui/ScreenNavigator.h"

#include "engine/core/Assert.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"

namespace engine {

ScreenNavigator::ScreenNavigator(UiContext& ui, float width, float height)
    : Node("navigator")
    , _ui(ui)
    , _width(width)
    , _height(height) {
    Stage& stage = ui.app.stage();
    _stage = &stage;
    _stageAlive = stage.lifetime().weak();
    _backListener = stage.addEventListener(BACK_KEY, [this](Event&) { handleBackKey(); });
}

ScreenNavigator::~ScreenNavigator() {
    // The tween's completion callback captures this, so it must not outlive the navigator.
    _transition.kill();
    if (_stageAlive.isAlive())
        _stage->removeEventListener(_backListener);
}

void ScreenNavigator::addScreen(std::string id, ScreenEntry entry) {
    ENGINE_ASSERT(entry.factory, "addScreen needs a factory");
    _entries[std::move(id)] = std::move(entry);
}

void ScreenNavigator::setDefaultTransitions(Transition push, Transition pop) {
    _push = push;
    _pop = pop;
}

const std::string& ScreenNavigator::activeScreenId() const {
    // A reference is returned, so the empty case needs a string that lives as long as the
    // navigator.
    return _stack.empty() ? _none : _stack.back();
}

Screen& ScreenNavigator::build(const std::string& id, std::optional<std::size_t> belowIndex) {
    // The id must be registered, since the lookup result is used unchecked. Callers test
    // hasScreen() first, or take the id from the stack, where it was put after that test.
    const ScreenEntry& entry = _entries.find(id)->second;
    std::unique_ptr<Screen> made = entry.factory();
    ENGINE_ASSERT(made, "a screen factory returned null");
    if (made->name().empty())
        made->setName(id);
    // Without an index the screen goes on top of the other children. popScreen passes the leaving
    // screen's index so that the new one takes that place and the leaving one stays above it.
    Screen& screen = belowIndex ? static_cast<Screen&>(addChildAt(std::move(made), *belowIndex))
                                : static_cast<Screen&>(addChild(std::move(made)));
    // Only the events of this screen's row navigate, and only while it is the active one.
    for (const auto& [event, target] : entry.events) {
        // The route is copied into the listener, so it stays as it was when the screen was built
        // even if addScreen later replaces the row.
        screen.addEventListener(event, [this, &screen, target](Event& e) {
            if (&screen != _active)
                return;
            e.stopPropagation();
            route(screen, target);
        });
    }
    // From here the previous screen's events are ignored, although it may stay in the tree until
    // its transition and deferred removal are done.
    _active = &screen;
    return screen;
}

void ScreenNavigator::activated(const std::string& id) {
    if (onScreenActivated && _active)
        onScreenActivated(id, *_active);
}

void ScreenNavigator::route(Screen&, const Route& target) {
    // The results are dropped: a route to an unregistered id, or a pop at the root, leaves the
    // stack as it was.
    switch (target.action) {
    case NavigationAction::Push:
        pushScreen(target.screen);
        return;
    case NavigationAction::Pop:
        popScreen();
        return;
    case NavigationAction::Replace:
        replaceScreen(target.screen);
        return;
    }
}

bool ScreenNavigator::showRoot(const std::string& id) {
    if (!hasScreen(id))
        return false;
    // Comes first so that a screen still leaving is disposed of too; after it, _active is the one
    // screen left to remove.
    finishTransition();
    dispose(_active);
    _active = nullptr;
    _stack.assign(1, id);
    Screen& screen = build(id, std::nullopt);
    screen.setAlpha(1.0f);
    activated(id);
    return true;
}

bool ScreenNavigator::pushScreen(const std::string& id) {
    if (!hasScreen(id))
        return false;
    finishTransition();
    Screen* old = _active;
    _stack.push_back(id);
    Screen& screen = build(id, std::nullopt);
    // The arriving screen's own transition wins over the default.
    start(_entries.find(id)->second.pushTransition.value_or(_push), screen, old, NavigationAction::Push);
    activated(id);
    return true;
}

bool ScreenNavigator::replaceScreen(const std::string& id) {
    if (!hasScreen(id))
        return false;
    // With nothing to replace, the screen becomes the root and appears without a transition.
    if (_stack.empty())
        return showRoot(id);
    finishTransition();
    Screen* old = _active;
    _stack.back() = id;
    Screen& screen = build(id, std::nullopt);
    start(_entries.find(id)->second.pushTransition.value_or(_push), screen, old, NavigationAction::Replace);
    activated(id);
    return true;
}

bool ScreenNavigator::popScreen() {
    // The last screen on the stack cannot be popped, so a shown root stays.
    if (_stack.size() <= 1)
        return false;
    finishTransition();
    Screen* old = _active;
    // Copied because pop_back() destroys the string, and the id is needed below: the leaving
    // screen's row picks the pop transition, not the row of the screen it uncovers.
    std::string leaving = _stack.back();
    _stack.pop_back();
    // Rebuilt beneath the leaving screen, which uncovers it.
    std::optional<std::size_t> below = old ? std::optional<std::size_t>(childIndex(*old)) : std::nullopt;
    Screen& screen = build(_stack.back(), below);
    start(_entries.find(leaving)->second.popTransition.value_or(_pop), screen, old, NavigationAction::Pop);
    activated(_stack.back());
    return true;
}

void ScreenNavigator::start(const Transition& transition, Screen& incoming, Screen* outgoing,
                            NavigationAction action) {
    // With no screen to leave, or no time to move in, the old one is disposed of now and the new
    // one stays as built. The fields for a running transition are left unset, so isTransitioning()
    // stays false.
    bool instant = transition.kind == TransitionKind::None || transition.duration.count() <= 0.0 || !outgoing;
    if (instant) {
        dispose(outgoing);
        return;
    }
    _incoming = &incoming;
    _outgoing = outgoing;
    // No touches while screens move: a tap must not land on a screen that is going away.
    setTouchable(false);
    // One node moves per transition, on one property. The defaults describe an incoming screen
    // fading in to full alpha; the cases below change what differs and set the starting value.
    Node* moving = &incoming;
    NodeProperty property = NodeProperty::Alpha;
    float end = 1.0f;
    switch (transition.kind) {
    case TransitionKind::Fade:
        if (action == NavigationAction::Pop) {
            moving = outgoing;
            end = 0.0f;
        } else {
            incoming.setAlpha(0.0f);
        }
        break;
    case TransitionKind::CoverUp:
        incoming.setY(_height);
        property = NodeProperty::Y;
        end = 0.0f;
        break;
    case TransitionKind::RevealDown:
        moving = outgoing;
        property = NodeProperty::Y;
        end = _height;
        break;
    case TransitionKind::None:
        break;
    }
    // The switch has by now put the incoming screen at _height, so it is brought back to 0. With a
    // height of 600 the old screen then slides from 0 to 600.
    if (action == NavigationAction::Pop && transition.kind == TransitionKind::CoverUp) {
        // Covering makes no sense for a leaving screen: slide the old one away instead.
        incoming.setY(0.0f);
        moving = outgoing;
        end = _height;
    }
    NodeTween tween = tweenNode(_ui.app.animator(), *moving, transition.duration, {.onComplete = [this] {
                                    finishTransition();
                                }});
    tween.to(property, end);
    // Kept so that a navigation made before the tween ends can kill it.
    _transition = tween.tween().handle();
}

void ScreenNavigator::finishTransition() {
    // Reached both when the tween completes and when another navigation cuts it short. With
    // nothing running it merely turns touches back on.
    _transition.kill();
    _transition = {};
    // A fade or slide that was cut short leaves the screen half transparent or off its place, so
    // its final state is set outright.
    if (_incoming) {
        _incoming->setAlpha(1.0f);
        _incoming->setY(0.0f);
    }
    _incoming = nullptr;
    // Cleared before the disposal, so isTransitioning() no longer counts this screen as leaving.
    Screen* outgoing = _outgoing;
    _outgoing = nullptr;
    dispose(outgoing);
    setTouchable(true);
}

void ScreenNavigator::dispose(Screen* screen) {
    // A screen already waiting for removal is left alone, so disposing of it twice does no harm.
    if (!screen || screen->isRemovalPending())
        return;
    // Deferred: the screen's own listener is usually what navigated.
    screen->setTouchable(false);
    screen->removeFromParentLater();
}

void ScreenNavigator::handleBackKey() {
    // Back is ignored while screens move, as touches are, so a quick second press cannot act on a
    // screen that is still arriving.
    if (isTransitioning() || !_active)
        return;
    _active->handleBack();
}

} // namespace engine
