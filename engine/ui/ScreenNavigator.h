// ScreenNavigator: one stack of screens. Screens are registered by id with a factory and the
// events they may raise; an event pushes, pops or replaces as its row says. The active screen
// is built anew each time it becomes active and disposed once it is covered, replaced or popped.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiContext.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class TransitionKind {
    None,
    Fade,       // push: the new screen fades in; pop: the old one fades out
    CoverUp,    // push: the new screen slides up from the bottom over the old one
    RevealDown, // pop: the old screen slides down, uncovering the one beneath
};

struct Transition {
    TransitionKind kind = TransitionKind::Fade;
    Seconds duration{0.3};
};

enum class NavigationAction { Push, Pop, Replace };

struct Route {
    NavigationAction action = NavigationAction::Push;
    std::string screen{}; // the screen pushed or put in place; empty for a pop

    [[nodiscard]] static Route push(std::string id) { return {NavigationAction::Push, std::move(id)}; }
    [[nodiscard]] static Route pop() { return {NavigationAction::Pop, {}}; }
    [[nodiscard]] static Route replace(std::string id) { return {NavigationAction::Replace, std::move(id)}; }
};

struct ScreenEntry {
    std::function<std::unique_ptr<Screen>()> factory{};
    // Event name -> what it does while this screen is active.
    std::map<std::string, Route, std::less<>> events{};
    std::optional<Transition> pushTransition{}; // when this screen arrives by push or replace
    std::optional<Transition> popTransition{};  // when this screen leaves by pop
};

class ScreenNavigator final : public Node {
public:
    ScreenNavigator(UiContext& ui, float width, float height);
    ~ScreenNavigator() override;

    void addScreen(std::string id, ScreenEntry entry);
    [[nodiscard]] bool hasScreen(std::string_view id) const { return _entries.find(id) != _entries.end(); }
    void setDefaultTransitions(Transition push, Transition pop);

    // Empties the stack and shows this screen at once.
    bool showRoot(const std::string& id);
    // Each returns false and changes nothing when there is no such screen (or nothing to pop).
    bool pushScreen(const std::string& id);
    bool popScreen();
    bool replaceScreen(const std::string& id);

    [[nodiscard]] Screen* activeScreen() const { return _active; }
    [[nodiscard]] const std::string& activeScreenId() const;
    [[nodiscard]] const std::vector<std::string>& stack() const { return _stack; }
    [[nodiscard]] bool isTransitioning() const { return _outgoing != nullptr || _transition.isActive(); }
    // Ends a running transition at once, as if its time had passed.
    void finishTransition();

    // After a screen has been built and made active.
    std::function<void(const std::string& id, Screen& screen)> onScreenActivated;

    [[nodiscard]] std::string describe() const override { return "ScreenNavigator"; }

private:
    Screen& build(const std::string& id, std::optional<std::size_t> belowIndex);
    void route(Screen& from, const Route& route);
    void start(const Transition& transition, Screen& incoming, Screen* outgoing, NavigationAction action);
    void dispose(Screen* screen);
    void handleBackKey();
    void activated(const std::string& id);

    UiContext& _ui;
    float _width;
    float _height;
    std::map<std::string, ScreenEntry, std::less<>> _entries;
    Transition _push{TransitionKind::Fade, Seconds{0.3}};
    Transition _pop{TransitionKind::Fade, Seconds{0.3}};
    std::vector<std::string> _stack;
    Screen* _active = nullptr;
    Screen* _outgoing = nullptr; // leaving while a transition runs
    Screen* _incoming = nullptr;
    AnimationHandle _transition;
    Node* _stage = nullptr;
    WeakLifetime _stageAlive;
    ListenerId _backListener = 0;
    std::string _none;
};

} // namespace engine
