// ProfilePicture: the learner's 142 x 142 profile picture, the avatar drawn small inside a circle
// on a transparent square; made off-screen from the one avatar, as a texture and as PNG bytes.
#pragma once

#include "engine/core/Result.h"
#include "engine/display/Texture.h"

#include <cstdint>
#include <vector>

namespace app {

class AvatarContainer;

class ProfilePicture {
public:
    static constexpr int SIZE = 142;
    static constexpr float AVATAR_SCALE = 0.39f;
    // The circle, in the avatar's own units: its radius and how far above the anchor its centre lies.
    static constexpr float MASK_RADIUS = 170.0f;
    static constexpr float MASK_LIFT = 75.0f;
    // Where the avatar's anchor stands in the picture.
    static constexpr float ANCHOR_X = 71.0f;
    static constexpr float ANCHOR_Y = 100.0f;

    struct Made {
        engine::TexturePtr texture;
        std::vector<std::uint8_t> png;
    };

    ProfilePicture() = delete;

    // Scales the avatar down, stops it and masks it with the circle (it stays so until the
    // mask is removed or the avatar is rebuilt), then draws it. A figure never built is built
    // from the stored code first. Needs the running application's renderer.
    [[nodiscard]] static engine::Result<Made> make(AvatarContainer& avatar);
    // Takes the circle off the avatar.
    static void removeMask(AvatarContainer& avatar);
};

} // namespace app
