// Root's node half: the start sequence, the display layers and the foreground/background handlers.
#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/Device.h"
#include "engine/platform/PictureCodec.h"
#include "engine/platform/PngPictureCodec.h"
#include "engine/skeleton/SkeletonClock.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/Root.h"
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/ItemManager.h"
#include "src/app/LocalSaveData.h"
#include "src/app/RewardManager.h"
#include "src/component/AvatarContainer.h"
#include "src/component/BackGroundManager.h"
#include "src/component/EmbedAssets.h"
#include "src/component/LoadingContainer.h"
#include "src/component/LoadingSpinner.h"
#include "src/component/ProfileBar.h"
#include "src/component/ToastManager.h"
#include "src/net/NetManager.h"
#include "src/theme/CustomTheme.h"
#include "src/utils/DateUtils.h"
#include "src/utils/SoundManager.h"

namespace app {

namespace {

constexpr float PROFILE_BAR_X = 12.0f;
constexpr float PROFILE_BAR_Y = 12.0f;

// With a test build's language override the stored language is forced to it at every start.
void chooseLanguage() {
    // The override is written to the save as well, so code that reads the stored language sees the
    // same value as AppSettings.
    if (AppSettings::testMode) {
        AppSettings::sysLanguage = AppSettings::testLanguage;
        (void)LocalSaveData::setLanguage(AppSettings::sysLanguage);
    } else if (auto stored = LocalSaveData::language()) {
        // A stored choice replaces the value AppSettings starts with. With nothing stored, that
        // value is written to the save instead, so a later start can find it there.
        AppSettings::sysLanguage = *stored;
    } else {
        (void)LocalSaveData::setLanguage(AppSettings::sysLanguage);
    }
}

} // namespace

// These accessors return null while no root exists, so callers have to check. Those for objects
// made later also return null until start() or onAssetsLoaded() has built them.
engine::AssetStore* Root::assets() {
    return _instance ? &_instance->_assets : nullptr;
}
engine::Application* Root::application() {
    return _instance ? &_instance->_app : nullptr;
}
engine::UiContext* Root::ui() {
    return _instance ? _instance->_ui.get() : nullptr;
}
engine::PopUpManager* Root::popUps() {
    return _instance ? _instance->_popUps : nullptr;
}
RewardManager* Root::rewardManager() {
    return _instance ? _instance->_rewardManager.get() : nullptr;
}
AvatarContainer* Root::avatar() {
    return _instance ? _instance->_avatar.get() : nullptr;
}
ItemManager* Root::itemManager() {
    return _instance ? _instance->_itemManager.get() : nullptr;
}
// Stays null even after start() when no random source is installed, since the background is then
// not built.
BackGroundManager* Root::bgManager() {
    return _instance ? _instance->_bgManager : nullptr;
}
ProfileBar* Root::profileBar() {
    return _instance ? _instance->_profileBar : nullptr;
}
// Null until the queued assets have loaded, because onAssetsLoaded() makes the toast layer, not
// start().
ToastManager* Root::toastManager() {
    return _instance ? _instance->_toastManager : nullptr;
}
LoadingContainer* Root::loadingInd() {
    return _instance ? _instance->_loadingInd : nullptr;
}
ViewControl* Root::viewControl() {
    return _instance ? _instance->_viewControl : nullptr;
}

Root::Root(engine::Application& application, engine::AssetStore& assets)
    : Node("root")
    , _app(application)
    , _assets(assets) {
    // Set first, so the static accessors already reach this root while the rest is built. A newer
    // root takes the place of an older one.
    _instance = this;
    if (_services.calendar)
        DateUtils::initLocalDate();
    // The registry gets a lookup instead of finished regions, so it can find art that loads after
    // this point. The lambda holds the store by reference.
    _styles = std::make_unique<engine::StyleRegistry>(
        [&assets](std::string_view name) { return assets.region(name); });
    _ui = std::make_unique<engine::UiContext>(engine::UiContext{application, *_styles, nullptr});
    _skeletonClock = std::make_unique<engine::skeleton::SkeletonClock>();
    EmbedAssets::setRenderer(&application.renderer());
    // The lambda captures this, so the weak lifetime token ties the callback to the root. Audio is
    // looked up on each frame because it may be absent.
    application.loop().addFrameCallback(lifetime().weak(), [this](engine::Seconds delta) {
        if (auto* audio = Root::audio())
            audio->pump();
        _skeletonClock->advance(delta);
    });
}

Root::~Root() {
    // The screens go first, while the layers and services they borrow are still here; then the layers.
    if (_viewControl)
        (void)removeChild(*_viewControl);
    _viewControl = nullptr;
    removeAllChildren();
    // The toast layer is already destroyed here; only its address is compared, so a replacement
    // installed by other code is left in place.
    if (_services.toasts == _toastManager)
        _services.toasts = nullptr;
    // A client installed from outside is not withdrawn. The root's own client is destroyed with
    // the members, after this body, so the shared pointer must be cleared first.
    if (_ownNet && _services.netManager == _ownNet.get())
        _services.netManager = nullptr;
    _services.loadingSpinner = nullptr;
    EmbedAssets::setRenderer(nullptr);
    // A newer root may have taken the static over; clearing it then would hide a live root.
    if (_instance == this)
        _instance = nullptr;
}

void Root::start(engine::AssetStore& assets) {
    if (_started)
        return;
    // Set before the work begins, so a repeated or nested call returns at once and no layer is
    // added twice.
    _started = true;
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);

    // 1. The server client reads the stored server id.
    if (!_services.netManager && _services.http) {
        _ownNet = std::make_unique<NetManager>(
            NetManager::Services{_services.http, _services.facebook, _services.google, _services.device});
        _services.netManager = _ownNet.get();
    }
    // 2.
    chooseLanguage();
    // 3.
    if (LocalSaveData::signInState() > 0) {
        // At state 0 or below the cache keeps what it had. onDeactivate() later reads isLogged to
        // decide whether to report to the server.
        CacheData::isLogged = true;
        CacheData::username = LocalSaveData::username();
        CacheData::userNationIndex = LocalSaveData::nationIndex();
        CacheData::currentSignInState = LocalSaveData::signInState();
    }
    // 4.
    LocalSaveData::applyFirstStartDefaults();
    // 5. Decoded after the rest of the sequence; a picture that cannot be read stays unset.
    if (auto png = LocalSaveData::picProfile()) {
        // The bytes are moved into the task because the local optional is gone when it runs. The
        // guard keeps the task from touching a root that has been destroyed by then.
        _app.tasks().post(lifetime().guard([this, bytes = std::move(*png)] {
            engine::PngPictureCodec fallback;
            // The fallback lives on the task's stack, so the reference stays valid for the decode
            // whichever codec is picked.
            const engine::PictureCodec& codec = _services.codec ? *_services.codec : fallback;
            auto pixels = codec.decodePng(bytes);
            if (!pixels)
                return;
            if (auto texture = _app.renderer().makeTexture(*pixels, 1.0f))
                CacheData::profileTexture = *texture;
        }));
    }
    // 6.
    _rewardManager = std::make_unique<RewardManager>();
    // Gets the same clock that the constructor's frame callback advances.
    _avatar = std::make_unique<AvatarContainer>(assets, *_skeletonClock);
    _itemManager = std::make_unique<ItemManager>();
    // 7.
    setSysTxt(AppSettings::sysLanguage);
    // 8. Back to front: background, screens, profile bar, then the pop-ups over them.
    if (_services.random)
        _bgManager = &emplaceChild<BackGroundManager>(
            _app.animator(), [&assets](std::string_view name) { return assets.region(name); },
            *_services.random, width, height);
    _viewControl = &emplaceChild<ViewControl>(*_ui, width, height);
    _profileBar = &emplaceChild<ProfileBar>(*_ui);
    _profileBar->setPosition(PROFILE_BAR_X, PROFILE_BAR_Y);
    _popUps = &emplaceChild<engine::PopUpManager>(*_ui, width, height);
    // The context was built before this layer existed. The pointer must be set before the next
    // call shows the intro, as screens share this context.
    _ui->popUps = _popUps;
    _viewControl->start();
    // 9.
    // Only the embedded logo shows meanwhile, so textures are made as fast as they decode.
    assets.loadQueue(nullptr, lifetime().guard([this](const std::vector<std::string>&) { onAssetsLoaded(); }),
                     engine::UploadPace::AsDecoded);
    // 10.
    _spinner = &emplaceChild<LoadingSpinner>(_app.animator());
    // The x terms add up to half the width, while y lies half a SIZE past the middle. On a 400 by
    // 800 stage with a SIZE of 40, x is 180 + 20 = 200 and y is 400 + 20 = 420.
    _spinner->setPosition((width - LoadingSpinner::SIZE) / 2 + LoadingSpinner::SIZE / 2,
                          height / 2 + LoadingSpinner::SIZE / 2);
    setLoadingSpinner([this](bool show) { showSpinner(show); });
}

void Root::onAssetsLoaded() {
    const auto width = static_cast<float>(AppSettings::width);
    // 1. Nothing is styled before the theme exists.
    _theme = std::make_unique<CustomTheme>(*_styles, _popUps);
    // 2. The pop-up layer already lies over the screens. 3. The toasts above it, under the spinner.
    std::size_t top = childIndex(*_spinner);
    // Inserting at the spinner's index pushes the spinner up by one. With a background, the
    // children are background 0, screens 1, profile bar 2, pop-ups 3 and spinner 4, so top is 4:
    // the toasts take 4, the indicator takes 5 and the spinner ends at 6.
    auto toast = std::make_unique<ToastManager>(*_ui, width);
    _toastManager = toast.get();
    addChildAt(std::move(toast), top);
    _services.toasts = _toastManager;
    // 4.
    auto indicator = std::make_unique<LoadingContainer>(
        _app.animator(), [this](std::string_view name) { return _assets.region(name); });
    _loadingInd = indicator.get();
    addChildAt(std::move(indicator), top + 1);
    _loadingInd->setX((width - _loadingInd->width()) / 2);
    _loadingInd->stop();
    _assetsLoaded = true;
    // 5. before 7: the intro's first decision sees no avatar yet.
    _viewControl->showTitle();
    // 6. Nothing to collect: ownership frees memory as it goes. 7.
    if (LocalSaveData::avatarTypes())
        CacheData::completedCustomizeAvt = true;
}

// Touches are blocked for as long as the spinner shows. No count of requests is kept here, so one
// call with false unblocks the stage however many calls with true came before.
void Root::showSpinner(bool show) {
    _app.stage().setTouchBlocked(show);
    if (show)
        _spinner->show();
    else
        _spinner->hide();
}

void Root::onActivate() {
    if (auto* device = _services.device)
        device->setKeepAwake(true);
    SoundManager::resume();
    if (callbackActivate)
        callbackActivate();
}

void Root::onDeactivate() {
    // Only a run that started signed in tells the server; the replies are not awaited.
    if (_services.netManager && CacheData::isLogged) {
        // The amounts come from the local save, so whatever has not been saved by now is not
        // reported.
        _services.netManager->setUserGold(LocalSaveData::gold());
        _services.netManager->setUserGem(LocalSaveData::gemStone());
    }
    SoundManager::pause();
    if (callbackDeactivate)
        callbackDeactivate();
    // Undoes the request made in onActivate(), so the device may sleep while the application is in
    // the background.
    if (auto* device = _services.device)
        device->setKeepAwake(false);
}

} // namespace app
