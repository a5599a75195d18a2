// LoadingContainer: the three pieces of the logo that pulse while a chapter's or the game's
// pictures load. Made once; screens place it vertically and start and stop it.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "engine/ui/StyleRegistry.h"

#include <array>

namespace engine {
class Animator;
class Image;
} // namespace engine

namespace app {

class LoadingContainer final : public engine::Node {
public:
    static constexpr float DIM_ALPHA = 0.2f;
    static constexpr double PIECE_SECONDS = 0.2;

    LoadingContainer(engine::Animator& animator, const engine::PictureSource& pictures);

    // Shows the pieces and plays the pulse from its beginning.
    void start();
    // Hides the pieces and stops the pulse.
    void stop();
    [[nodiscard]] bool isRunning() const { return _timeline.isActive(); }
    [[nodiscard]] engine::Image* piece(int index) const { return _pieces.at(index); }

    [[nodiscard]] std::string describe() const override { return "LoadingContainer"; }

private:
    engine::Animator& _animator;
    std::array<engine::Image*, 3> _pieces{};
    engine::AnimationHandle _timeline;
};

} // namespace app
