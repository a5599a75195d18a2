// AvatarZoom: moves the avatar between the views of the screens that dress it (a close-up of the
// head, the whole figure): a 0.3 s tween to a scale and a place given as a part of the stage
// height, skipped when the avatar stands at that scale already. On a short stage (a tablet) the
// figure stands lower rather than reach into the controls at the top.
#pragma once

namespace engine {
class Animator;
}

namespace app {

class AvatarContainer;

class AvatarZoom final {
public:
    static constexpr double SECONDS = 0.3;

    // `headClearance`: how far below the stage's top the figure's head must stay. Measures the
    // figure as it stands now; the avatar must outlive this.
    AvatarZoom(engine::Animator& animator, AvatarContainer& avatar, float headClearance);

    void moveTo(float scale, float heightPart);
    // Where the avatar's feet stand at that scale, for a place of `heightPart` of the stage height.
    [[nodiscard]] float standingY(float scale, float heightPart) const;

private:
    engine::Animator& _animator;
    AvatarContainer& _avatar;
    float _headClearance;
    float _figureTop; // how far the figure reaches above its feet, at scale 1
};

} // namespace app
