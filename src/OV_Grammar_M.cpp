#include "src/OV_Grammar_M.h"

#include "art/embedded/EmbeddedPictures.h"
#include "engine/assets/AssetStore.h"
#include "engine/input/Application.h"
#include "engine/platform/Device.h"
#include "engine/text/Fonts.h"
#include "src/Root.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/component/EmbedAssets.h"

#include <cmath>

namespace app {

void OV_Grammar_M::prefetchStartPictures() {
    EmbedAssets::prefetch(art::embeddedPicture,
                          {EmbedAssets::BACKGROUND, EmbedAssets::INTRO_BOTTOM, EmbedAssets::LOGO});
}

OV_Grammar_M::OV_Grammar_M(engine::Application& application, Options options)
    : Node("ovGrammarM") {
    sizeStage(application);

    // Names learners type may hold characters the embedded font leaves out.
    engine::Fonts::setFallbackFile((options.installFolder / engine::Fonts::FALLBACK_FILE).string());
    _assets = std::make_unique<engine::AssetStore>(application.renderer(), application.tasks(),
                                                   options.installFolder.string());
    for (const char* folder : {"atlas", "json", "image"})
        _assets->enqueueFolder(folder);

    // Nothing can be stored when the record cannot be opened, but the learner still gets the
    // application; LocalSaveData's notice tells why.
    if (options.dataFolder && !LocalSaveData::isOpen() && !LocalSaveData::init(*options.dataFolder))
        LocalSaveData::openInMemory();

    _root = &emplaceChild<Root>(application, *_assets);
    _root->start(*_assets);

    // Foreground and background are mobile notices; a desktop registers none of it.
    if (auto* device = Services::device(); device && !device->isDesktop()) {
        device->setKeepAwake(false);
        device->onForeground = _root->lifetime().guard([this] { _root->onActivate(); });
        device->onBackground = _root->lifetime().guard([this] { _root->onDeactivate(); });
    }
}

OV_Grammar_M::~OV_Grammar_M() {
    if (auto* device = Services::device()) {
        device->onForeground = nullptr;
        device->onBackground = nullptr;
    }
    // Root and its screens go before the asset store they draw from.
    removeAllChildren();
}

void OV_Grammar_M::sizeStage(engine::Application& application) {
    const engine::StageLayout& layout = application.layout();
    auto* device = Services::device();
    AppSettings::isIOS = device && device->manufacturer().find("iOS") != std::string::npos;
    AppSettings::width = layout.width;
    AppSettings::height = layout.height;
    AppSettings::ratio = layout.ratio;
    AppSettings::rev_ratio = layout.revRatio;
    AppSettings::isTablet = layout.isTablet;
}

} // namespace app
