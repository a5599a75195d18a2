/*
 * Tweens the avatar's scale and height together, with the height computed for the target scale
 * rather than the current one.
 */
#include "src/component/AvatarZoom.h"

#include "engine/display/NodeTween.h"
#include "src/app/AppSettings.h"
#include "src/component/AvatarContainer.h"

#include <algorithm>
#include <cmath>

namespace app {

AvatarZoom::AvatarZoom(engine::Animator& animator, AvatarContainer& avatar, float headClearance)
    : _animator(animator)
    , _avatar(avatar)
    , _headClearance(headClearance)
    , _figureTop(std::max(0.0f, -avatar.localBounds().y)) {}

void AvatarZoom::moveTo(float scale, float heightPart) {
    if (std::abs(_avatar.scaleX() - scale) < 1e-4f)
        return;
    // An unfinished earlier zoom would otherwise keep writing the same properties.
    engine::killTweensOf(_animator, _avatar);
    engine::tweenNode(_animator, _avatar, engine::Seconds{SECONDS})
        .to(engine::NodeProperty::Scale, scale)
        .to(engine::NodeProperty::Y, standingY(scale, heightPart));
}

float AvatarZoom::standingY(float scale, float heightPart) const {
    // With height 800, part 0.5, clearance 100 and top 300, scale 1 gives max(400, 400) = 400 and
    // scale 1.5 gives 550.
    return std::max(static_cast<float>(AppSettings::height) * heightPart,
                    _headClearance + _figureTop * scale);
}

} // namespace app
