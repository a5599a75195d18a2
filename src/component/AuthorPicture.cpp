/*
 * Shows one learner's picture inside a frame and lets the same node be reused for another learner.
 * show() records the wanted id, hides the old picture, then takes the texture from the cache at
 * once or requests it; on both ways place() sizes and reveals it.
 */
#include "src/component/AuthorPicture.h"

#include "engine/display/Image.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/component/PictureCache.h"
#include "src/net/NetSettings.h"

namespace app {

AuthorPicture::AuthorPicture(engine::UiContext& ui, PictureCache& cache, Shape shape, float size, float inset)
    : Node("authorPicture")
    , _cache(cache)
    , _size(size)
    , _inset(inset) {
    setTouchable(false);
    _picture = &emplaceChild<engine::Image>();
    _picture->setName("picture");
    _picture->setCircleMask(shape == Shape::Circle);
    _picture->setVisible(false);
    // The frame lies over the picture's edge.
    if (auto frame = ui.styles.picture(shape == Shape::Circle ? CIRCLE_FRAME : SQUARE_FRAME)) {
        auto& image = emplaceChild<engine::Image>(*frame, "frame");
        image.setSize(size, size);
    }
}

void AuthorPicture::show(const std::string& uniqId) {
    // The same id again returns early even if its picture never came, so repeating the call sends
    // no new request.
    if (uniqId == _uniqId)
        return;
    _uniqId = uniqId;
    _picture->setVisible(false);
    if (uniqId.empty())
        return;
    const std::string url = NetSettings::profilePictureUrl(uniqId);
    if (auto texture = _cache.find(url)) {
        place(texture);
        return;
    }
    // A row handed another learner meanwhile keeps that learner's picture.
    _cache.request(url, lifetime().guard([this, uniqId](const engine::TexturePtr& texture) {
        if (uniqId == _uniqId)
            place(texture);
    }));
}

bool AuthorPicture::hasPicture() const {
    return _picture->isVisible();
}

void AuthorPicture::place(const engine::TexturePtr& texture) {
    if (!texture)
        return;
    _picture->setTexture(texture);
    // With size 60 and inset 4 the picture is 52 wide and sits at (4, 4).
    _picture->setSize(_size - 2 * _inset, _size - 2 * _inset);
    _picture->setPosition(_inset, _inset);
    _picture->setVisible(true);
}

} // namespace app
