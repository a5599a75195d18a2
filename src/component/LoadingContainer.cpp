/*
 * Builds a row of three images and pulses their alpha on one endlessly repeating timeline. The
 * pieces are made once in the constructor and kept as raw pointers to child nodes; start() builds
 * a new timeline over them and stop() kills it through the same handle.
 */
#include "src/component/LoadingContainer.h"

#include "engine/anim/Animator.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"

namespace app {

LoadingContainer::LoadingContainer(engine::Animator& animator, const engine::PictureSource& pictures)
    : Node("loadingInd")
    , _animator(animator) {
    setTouchable(false);
    const float xs[] = {0, 72, 142};
    for (int i = 0; i < 3; ++i) {
        std::string name = "orvelC" + std::to_string(i);
        auto picture = pictures(name);
        // A missing picture still gets an empty image, so no slot of _pieces stays null for
        // start() to dereference.
        auto& image = picture ? emplaceChild<engine::Image>(*picture, name) : emplaceChild<engine::Image>();
        image.setName(name);
        image.setPosition(xs[i], i == 2 ? 4.0f : 0.0f);
        _pieces[i] = &image;
    }
}

void LoadingContainer::start() {
    _timeline.kill();
    setVisible(true);
    // A killed pulse can leave pieces partly dimmed, so the new one starts from full alpha.
    for (auto* piece : _pieces)
        piece->setAlpha(1);
    // Forward the pieces dim one after the other; the backward play brightens them in reverse.
    auto& timeline = _animator.timeline({.repeat = -1, .yoyo = true, .target = engine::tweenTarget(*this)});
    for (auto* piece : _pieces)
        engine::NodeTween(timeline.tween(engine::tweenTarget(*piece), engine::Seconds{PIECE_SECONDS}), *piece)
            .to(engine::NodeProperty::Alpha, DIM_ALPHA);
    _timeline = timeline.handle();
}

void LoadingContainer::stop() {
    _timeline.kill();
    setVisible(false);
}

} // namespace app
