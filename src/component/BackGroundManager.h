// BackGroundManager: the scenery behind every screen: the embedded backdrop, a cloud band and a
// three-layer landscape at the bottom, with the entrance, rise and descent animations.
#pragma once

#include "engine/anim/Animation.h"
#include "engine/display/Node.h"
#include "engine/ui/StyleRegistry.h"

#include <array>

namespace engine {
class Animator;
class Image;
class Random;
class Timeline;
} // namespace engine

namespace app {

class BackGroundManager final : public engine::Node {
public:
    static constexpr int THEME_COUNT = 5;
    static constexpr float LANDSCAPE_SCALE = 2.0f;
    static constexpr float COMM_RISE = 280.0f;

    // `pictures` finds the asset textures ("bg_cloud", "T/bg_k").
    BackGroundManager(engine::Animator& animator, engine::PictureSource pictures, engine::Random& random,
                      float width, float height);

    [[nodiscard]] int theme() const { return _theme; }
    [[nodiscard]] bool isEnable() const { return _isEnable; }
    void setEnable(bool enable) { _isEnable = enable; }

    // posY > 0 places the cloud's top there; otherwise it sits on the bottom.
    void showBottomCloud(float posY = -1);
    void hideBottomCloud();
    void showBottomLayer();
    void hideBottomLayer();
    // Shows the landscape; the first call builds it and plays its entrance. `type` has no effect.
    void showMainBg(int type = 0, float offsetY = 0);
    void showBottomBgForCommView();
    void hideBottomBgForCommView();
    void hideBottomBgForCommSubView();
    // A new random theme; the same one as now changes nothing.
    void changeBG();

    [[nodiscard]] engine::Node& cloudLayer() const { return *_cloudLayer; }
    [[nodiscard]] engine::Node& bottomLayer() const { return *_bottomLayer; }
    // bg_1 (front) to bg_3 (back); null before the first showMainBg.
    [[nodiscard]] engine::Image* landscape(int k) const { return _landscape.at(k - 1); }
    [[nodiscard]] engine::Image* cloud() const { return _cloud; }
    [[nodiscard]] const engine::AnimationHandle& timelineBottmBg() const { return _timelineBottmBg; }

    [[nodiscard]] std::string describe() const override { return "BackGroundManager"; }

private:
    [[nodiscard]] int drawTheme();
    [[nodiscard]] std::string landscapeName(int theme, int k) const;
    void buildLandscape(float offsetY);
    void playDescent(bool fadeOut);

    engine::Animator& _animator;
    engine::PictureSource _pictures;
    engine::Random& _random;
    float _width;
    float _height;
    int _theme = 0;
    bool _isEnable = true;
    engine::Node* _cloudLayer = nullptr;
    engine::Node* _bottomLayer = nullptr;
    engine::Image* _cloud = nullptr;
    std::array<engine::Image*, 3> _landscape{};
    engine::AnimationHandle _timelineBottmBg;
};

} // namespace app
