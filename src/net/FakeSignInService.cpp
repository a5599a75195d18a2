/*
 * Answers sign-in calls from a preset outcome and posts each event to the UI queue, so no listener
 * runs inside signIn() itself.
 */
#include "src/net/FakeSignInService.h"

#include "engine/core/UiTaskQueue.h"

namespace app {

engine::Status FakeSignInService::setUp(const SignInIds& ids) {
    ++_setUpCount;
    // Counted and stored before the error check, so a test can inspect a failed setup too.
    _ids = ids;
    if (_setUpError)
        return engine::Error{*_setUpError};
    return {};
}

void FakeSignInService::signIn() {
    ++_signInCount;
    SignInEvent event;
    switch (_outcome) {
    case Outcome::Succeed:
        event = {SignInEvent::Kind::SignedIn, _account};
        break;
    case Outcome::Fail:
        event.kind = SignInEvent::Kind::Failed;
        break;
    case Outcome::Cancel:
        event.kind = SignInEvent::Kind::Cancelled;
        break;
    }
    emit(event);
}

void FakeSignInService::emit(const SignInEvent& event) {
    _queue.post(_lifetime.guard([this, event] { report(event); }));
}

} // namespace app
