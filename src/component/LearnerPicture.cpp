/*
 * Lays out an invisible picture and its frame at once, then asks for the picture over HTTP and
 * reveals it when the texture arrives. _request links the two ends: it holds the id while a fetch
 * is under way, and 0 otherwise, which tells the destructor whether there is something to cancel.
 */
#include "src/component/LearnerPicture.h"

#include "engine/display/Image.h"
#include "engine/display/Renderer.h"
#include "engine/input/Application.h"
#include "engine/platform/PictureLoader.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/Services.h"
#include "src/net/NetSettings.h"
#include "src/utils/ExtPicLoader.h"

namespace app {

LearnerPicture::LearnerPicture(engine::UiContext& ui, const std::string& uniqId, float size,
                               const std::string& frame)
    : Node("learnerPicture")
    , _size(std::max(size, 0.0f)) {
    setTouchable(false);
    const float inner = _size * PICTURE_PART;
    _picture = &emplaceChild<engine::Image>();
    _picture->setName("picture");
    _picture->setCircleMask(true);
    // Centres the disc in the frame: with a size of 100 the inner side is 84, so it starts at 8,
    // 8.
    _picture->setPosition((_size - inner) / 2, (_size - inner) / 2);
    _picture->setVisible(false);
    if (auto picture = ui.styles.picture(frame)) {
        auto& ring = emplaceChild<engine::Image>(*picture, frame);
        ring.setSize(_size, _size);
    }
    fetch(ui, uniqId);
}

LearnerPicture::~LearnerPicture() {
    // HTTP is checked again because the services may have been taken down before this node.
    if (_request != 0 && Services::platform().http)
        Services::http().cancel(_request);
}

bool LearnerPicture::hasPicture() const {
    return _picture->isVisible();
}

void LearnerPicture::fetch(engine::UiContext& ui, const std::string& uniqId) {
    // Without an id, a codec or HTTP the picture stays invisible and just the frame shows.
    auto* codec = Services::codec();
    if (uniqId.empty() || !codec || !Services::platform().http)
        return;
    engine::PictureLoader pictures(Services::http(), *codec, ui.app.tasks());
    ExtPicLoader loader(pictures, [&renderer = ui.app.renderer()](const engine::Pixels& pixels) {
        return renderer.makeTexture(pixels, 1.0f);
    });
    const float inner = _size * PICTURE_PART;
    // The guard ties the callback to this node's lifetime, as it writes to members and to the
    // child picture.
    _request = loader.loadTexture(NetSettings::profilePictureUrl(uniqId),
                                  lifetime().guard([this, inner](engine::TexturePtr texture) {
                                      _request = 0;
                                      _picture->setTexture(std::move(texture));
                                      _picture->setSize(inner, inner);
                                      _picture->setVisible(true);
                                  }));
}

} // namespace app
