/*
 * Builds a fixed stack of backdrop, cloud layer and bottom layer, then fills the last two on
 * demand: the cloud picture in showBottomCloud, the landscape in showMainBg. The entrance, rise
 * and descent are timelines over the same picture nodes, and they skip pictures that were not
 * found. Rise and descent move by a relative distance, so they return the scenery to its place
 * only when called in pairs. The drawn theme picks the landscape's textures, and changeBG swaps
 * them in place.
 */
#include "src/component/BackGroundManager.h"

#include "engine/anim/Animator.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/platform/Random.h"
#include "src/component/EmbedAssets.h"

namespace app {

namespace {

using engine::NodeProperty;
using engine::Placement;
using engine::Seconds;

} // namespace

BackGroundManager::BackGroundManager(engine::Animator& animator, engine::PictureSource pictures,
                                     engine::Random& random, float width, float height)
    : Node("bgManager")
    , _animator(animator)
    , _pictures(std::move(pictures))
    , _random(random)
    , _width(width)
    , _height(height) {
    setTouchable(false);
    _theme = drawTheme();
    if (auto backdrop = EmbedAssets::getTexture(EmbedAssets::BACKGROUND)) {
        auto& image = emplaceChild<engine::Image>(backdrop, "backdrop");
        image.setSize(_width, _height);
    } else {
        // An empty node keeps the child order and the name when there is no backdrop texture.
        emplaceChild<engine::Node>("backdrop");
    }
    _cloudLayer = &emplaceChild<engine::Node>("cloudLayer");
    _bottomLayer = &emplaceChild<engine::Node>("bottomLayer");
}

int BackGroundManager::drawTheme() {
    // Truncation maps a draw to 0-4, e.g. 0.5 * 5 = 2.5 gives 2; the clamp keeps a draw of 1.0
    // from giving 5.
    return std::min(static_cast<int>(_random.next() * THEME_COUNT), THEME_COUNT - 1);
}

std::string BackGroundManager::landscapeName(int theme, int k) const {
    return std::to_string(theme) + "/bg_" + std::to_string(k);
}

void BackGroundManager::showBottomCloud(float posY) {
    if (!_cloud) {
        if (auto picture = _pictures("bg_cloud"))
            _cloud = &_cloudLayer->emplaceChild<engine::Image>(*picture, "bg_cloud");
    }
    _cloudLayer->setVisible(true);
    // Runs after the picture is added, since the bottom position needs the layer's height.
    _cloudLayer->setY(posY > 0 ? posY : _height - _cloudLayer->height());
}

void BackGroundManager::hideBottomCloud() {
    _cloudLayer->setVisible(false);
}

void BackGroundManager::showBottomLayer() {
    _bottomLayer->setVisible(true);
}

void BackGroundManager::hideBottomLayer() {
    _bottomLayer->setVisible(false);
}

void BackGroundManager::showMainBg(int, float offsetY) {
    _bottomLayer->setVisible(true);
    if (_landscape[0])
        return;
    buildLandscape(offsetY);

    // Starts fall at 0.5, 0.75 and 1.0 s from back to front, as each 0.5 s tween overlaps the one
    // before by half; the last ends at 1.5 s.
    auto& timeline = _animator.timeline({.delay = Seconds{0.5}, .target = engine::tweenTarget(*this)});
    auto enter = [&](engine::Image* picture, Placement placement, engine::Ease ease) {
        if (!picture)
            return;
        float home = picture->y();
        // Set at once, not by the timeline, so the picture does not show at its final place during
        // the delay.
        picture->setY(home + 100);
        picture->setAlpha(0);
        engine::tweenNode(timeline, *picture, Seconds{0.5}, {.ease = ease}, placement)
            .to(NodeProperty::Y, home)
            .to(NodeProperty::Alpha, 1);
    };
    enter(_landscape[2], Placement::afterPrevious(), engine::Ease::Linear);
    enter(_landscape[1], Placement::overlap(Seconds{0.25}), engine::Ease::BounceOut);
    enter(_landscape[0], Placement::overlap(Seconds{0.25}), engine::Ease::BounceOut);
    _timelineBottmBg = timeline.handle();
}

void BackGroundManager::buildLandscape(float offsetY) {
    // Back to front, so bg_1 is drawn last.
    for (int k = 3; k >= 1; --k) {
        auto picture = _pictures(landscapeName(_theme, k));
        if (!picture)
            continue;
        auto& image = _bottomLayer->emplaceChild<engine::Image>(*picture, "bg_" + std::to_string(k));
        image.centrePivot();
        image.setScale(LANDSCAPE_SCALE);
        _landscape[k - 1] = &image;
    }
    float layerHeight = _bottomLayer->height();
    // The pictures are centred on the layer's origin, so the origin goes half a layer height above
    // the bottom edge: height 1280, layer 400 and no offset give 1280 - 400 + 200 = 1080.
    _bottomLayer->setPosition(_width / 2, _height - layerHeight + layerHeight / 2 + offsetY);
}

void BackGroundManager::showBottomBgForCommView() {
    if (!_isEnable)
        return;
    auto& timeline = _animator.timeline({.delay = Seconds{0.1}, .target = engine::tweenTarget(*this)});
    auto rise = [&](engine::Node* node, float scale, Placement placement) {
        if (!node)
            return;
        // Alpha returns to 1 here because the sub-view descent may have faded the picture out.
        engine::tweenNode(timeline, *node, Seconds{0.4}, {}, placement)
            .to(NodeProperty::Scale, scale)
            .by(NodeProperty::Y, -COMM_RISE)
            .to(NodeProperty::Alpha, 1);
    };
    rise(_landscape[2], 2.2f, Placement::afterPrevious());
    rise(_landscape[1], 2.3f, Placement::overlap(Seconds{0.35}));
    rise(_landscape[0], 2.4f, Placement::overlap(Seconds{0.35}));
    rise(_cloud, 1.0f, Placement::overlap(Seconds{0.4}));
    _timelineBottmBg = timeline.handle();
}

void BackGroundManager::hideBottomBgForCommView() {
    if (_isEnable)
        playDescent(false);
}

void BackGroundManager::hideBottomBgForCommSubView() {
    if (_isEnable)
        playDescent(true);
}

void BackGroundManager::playDescent(bool fadeOut) {
    auto& timeline = _animator.timeline({.target = engine::tweenTarget(*this)});
    auto descend = [&](engine::Node* node, float scale, Placement placement) {
        if (!node)
            return;
        auto tween = engine::tweenNode(timeline, *node, Seconds{0.4}, {}, placement);
        tween.to(NodeProperty::Scale, scale).by(NodeProperty::Y, COMM_RISE);
        if (fadeOut)
            tween.to(NodeProperty::Alpha, 0);
    };
    descend(_cloud, 1.0f, Placement::afterPrevious());
    // The front picture follows the cloud first: 0.4 s tweens overlapping by 0.32, 0.32 and 0.35
    // start at 0.08, 0.16 and 0.21 s.
    descend(_landscape[0], LANDSCAPE_SCALE, Placement::overlap(Seconds{0.32}));
    descend(_landscape[1], LANDSCAPE_SCALE, Placement::overlap(Seconds{0.32}));
    descend(_landscape[2], LANDSCAPE_SCALE, Placement::overlap(Seconds{0.35}));
    _timelineBottmBg = timeline.handle();
}

void BackGroundManager::changeBG() {
    int next = drawTheme();
    if (next == _theme)
        return;
    _theme = next;
    for (int k = 1; k <= 3; ++k) {
        auto* image = _landscape[k - 1];
        if (!image)
            continue;
        // The node itself stays, so its place in the layer and a running tween carry on; a picture
        // missing from the new theme leaves the old one showing.
        if (auto picture = _pictures(landscapeName(_theme, k)))
            image->setRegion(*picture);
    }
}

} // namespace app
