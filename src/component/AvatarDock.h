// AvatarDock: the place in a screen's tree where the learner's one avatar stands. A screen adds a
// dock to itself, which moves the figure into it, away from whichever dock held it; when the dock
// goes, the figure goes back to its keeper. The figure is never rebuilt on the way, only
// reconfigured by the screens, so they place, scale, mask, measure and hit-test it as any node.
// AvatarKeeper: keeps the figure while no screen shows it; Root owns the one keeper.
#pragma once

#include "engine/display/Node.h"

#include <memory>
#include <string>

namespace app {

class AvatarContainer;
class AvatarDock;

class AvatarKeeper final {
public:
    explicit AvatarKeeper(std::unique_ptr<AvatarContainer> avatar);
    AvatarKeeper(const AvatarKeeper&) = delete;
    AvatarKeeper& operator=(const AvatarKeeper&) = delete;
    // A dock still holding the figure keeps it, and destroys it with itself.
    ~AvatarKeeper();

    [[nodiscard]] AvatarContainer& avatar() const { return *_avatar; }
    // The dock showing the figure; null while it is kept here.
    [[nodiscard]] AvatarDock* holder() const { return _holder; }

private:
    friend class AvatarDock;
    void lendTo(AvatarDock& dock);
    void takeBackFrom(AvatarDock& dock);

    std::unique_ptr<AvatarContainer> _kept; // null while lent
    AvatarContainer* _avatar = nullptr;
    AvatarDock* _holder = nullptr;
};

class AvatarDock final : public engine::Node {
public:
    // Takes the figure from Services::avatarKeeper(); an empty dock when there is none.
    AvatarDock();
    explicit AvatarDock(AvatarKeeper* keeper);
    ~AvatarDock() override;

    // The figure while this dock holds it; null once another dock has taken it.
    [[nodiscard]] AvatarContainer* avatar() const;

    [[nodiscard]] std::string describe() const override { return "AvatarDock"; }

private:
    friend class AvatarKeeper;
    AvatarKeeper* _keeper = nullptr;
};

} // namespace app
