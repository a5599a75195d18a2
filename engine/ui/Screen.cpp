#include "engine/ui/Screen.h"

namespace engine {

bool Screen::handleBack() {
    if (!_back)
        return false;
    // The handler may clear or replace itself, or navigate away and destroy this screen.
    auto handler = _back;
    handler();
    return true;
}

} // namespace engine
