/*
 * Passes one figure node between a keeper and docks by moving its owning pointer, so one side owns
 * it at a time. Building a dock pulls the figure in, even out of another dock, and destroying the
 * dock returns it; _holder records which dock has it and decides whether a return counts.
 */
#include "src/component/AvatarDock.h"

#include "engine/core/Assert.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"

namespace app {

AvatarKeeper::AvatarKeeper(std::unique_ptr<AvatarContainer> avatar)
    : _kept(std::move(avatar))
    , _avatar(_kept.get()) {
    ENGINE_ASSERT(_avatar, "AvatarKeeper without an avatar");
}

AvatarKeeper::~AvatarKeeper() {
    if (_holder)
        _holder->_keeper = nullptr;
}

void AvatarKeeper::lendTo(AvatarDock& dock) {
    if (_holder == &dock)
        return;
    // Exactly one of _kept and _holder is set, so an empty _kept means the old dock gives up its
    // child.
    std::unique_ptr<engine::Node> figure = _kept ? std::move(_kept) : _holder->removeChild(*_avatar);
    dock.addChild(std::move(figure));
    _holder = &dock;
}

void AvatarKeeper::takeBackFrom(AvatarDock& dock) {
    if (_holder != &dock)
        return;
    std::unique_ptr<engine::Node> figure = dock.removeChild(*_avatar);
    _kept.reset(static_cast<AvatarContainer*>(figure.release()));
    _holder = nullptr;
}

AvatarDock::AvatarDock()
    : AvatarDock(Services::avatarKeeper()) {}

AvatarDock::AvatarDock(AvatarKeeper* keeper)
    : Node("avatarDock")
    , _keeper(keeper) {
    if (_keeper)
        _keeper->lendTo(*this);
}

AvatarDock::~AvatarDock() {
    // Before the children go: the figure is handed back, not destroyed with the screen.
    if (_keeper)
        _keeper->takeBackFrom(*this);
}

AvatarContainer* AvatarDock::avatar() const {
    return _keeper && _keeper->holder() == this ? &_keeper->avatar() : nullptr;
}

} // namespace app
