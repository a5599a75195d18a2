// Root: the start sequence, the display layers and the foreground/background handlers.
#include "src/Root.h"

#include "art/embedded/EmbeddedPictures.h"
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
#include "src/ViewControl.h"
#include "src/app/AppSettings.h"
#include "src/app/AttendanceManager.h"
#include "src/app/CacheData.h"
#include "src/app/ItemManager.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/NetSetup.h"
#include "src/app/RewardManager.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/BackGroundManager.h"
#include "src/component/EmbedAssets.h"
#include "src/component/LoadingContainer.h"
#include "src/component/LoadingSpinner.h"
#include "src/component/PopUpDialog.h"
#include "src/component/ProfileBar.h"
#include "src/component/ToastManager.h"
#include "src/net/NetManager.h"
#include "src/net/NetSettings.h"
#include "src/theme/CustomTheme.h"
#include "src/utils/DateUtils.h"
#include "src/utils/ShuffleArray.h"
#include "src/utils/SoundManager.h"
#include "src/utils/UploadPostHelper.h"

namespace app {

namespace {

constexpr float PROFILE_BAR_X = 12.0f;
constexpr float PROFILE_BAR_Y = 12.0f;

// With a test build's language override the stored language is forced to it at every start. A
// language that cannot be stored is chosen the same way at the next start, so nothing waits on it.
void chooseLanguage() {
    if (AppSettings::testMode) {
        AppSettings::sysLanguage = AppSettings::testLanguage;
        (void)LocalSaveData::setLanguage(AppSettings::sysLanguage);
    } else if (auto stored = LocalSaveData::language()) {
        AppSettings::sysLanguage = *stored;
    } else {
        (void)LocalSaveData::setLanguage(AppSettings::sysLanguage);
    }
}

// The signed-in learner of an earlier run.
void restoreSignIn() {
    if (LocalSaveData::signInState() <= 0)
        return;
    CacheData::isLogged = true;
    CacheData::username = LocalSaveData::username();
    CacheData::userNationIndex = LocalSaveData::nationIndex();
    CacheData::currentSignInState = LocalSaveData::signInState();
}

} // namespace

Root* Root::_instance = nullptr;

ViewControl* Root::viewControl() {
    return _instance ? _instance->_viewControl : nullptr;
}

void Root::resetForTests() {
    Services::resetForTests();
    AppSettings::resetForTests();
    CacheData::resetForTests();
    LocalSaveData::resetForTests();
    AttendanceManager::resetForTests();
    ItemManager::resetForTests();
    NetManager::resetForTests();
    NetSettings::resetForTests();
    DateUtils::resetForTests();
    UploadPostHelper::resetForTests();
    ShuffleArray::resetForTests();
    EmbedAssets::resetForTests();
}

Root::Root(engine::Application& application, engine::AssetStore& assets)
    : Node("root")
    , _app(application)
    , _assets(assets) {
    _instance = this;
    if (DateUtils::hasCalendar())
        DateUtils::initLocalDate();
    _styles = std::make_unique<engine::StyleRegistry>(
        [&assets](std::string_view name) { return assets.region(name); });
    _ui = std::make_unique<engine::UiContext>(engine::UiContext{application, *_styles, nullptr});
    _skeletonClock = std::make_unique<engine::skeleton::SkeletonClock>();
    EmbedAssets::setSource(&application.renderer(), art::embeddedPicture);
    application.loop().addFrameCallback(lifetime().weak(), [this](engine::Seconds delta) {
        if (auto* audio = Services::audio())
            audio->pump();
        _skeletonClock->advance(delta);
    });
    _owned.assets = &assets;
    _owned.application = &application;
    _owned.ui = _ui.get();
    _owned.skeletonClock = _skeletonClock.get();
    Services::publish(_owned);
}

Root::~Root() {
    // The screens go first, while the layers and services they borrow are still here; then the layers.
    if (_viewControl)
        (void)removeChild(*_viewControl);
    _viewControl = nullptr;
    removeAllChildren();
    if (Services::toastSink() == _owned.toastManager)
        Services::setToastSink(nullptr);
    if (_ownNet && Services::hasNet() && &Services::net() == _ownNet.get())
        Services::setNet(nullptr);
    Services::setLoadingSpinner(nullptr);
    Services::publish({});
    EmbedAssets::setSource(nullptr, nullptr);
    if (_instance == this)
        _instance = nullptr;
}

void Root::start(engine::AssetStore& assets) {
    if (_started)
        return;
    _started = true;
    // The server client reads the stored server id.
    makeServerClient();
    chooseLanguage();
    restoreSignIn();
    LocalSaveData::applyFirstStartDefaults();
    decodeProfilePicture();
    _rewardManager = std::make_unique<RewardManager>();
    _avatarKeeper =
        std::make_unique<AvatarKeeper>(std::make_unique<AvatarContainer>(assets, *_skeletonClock));
    _itemManager = std::make_unique<ItemManager>();
    _owned.rewardManager = _rewardManager.get();
    _owned.avatar = &_avatarKeeper->avatar();
    _owned.avatarKeeper = _avatarKeeper.get();
    _owned.itemManager = _itemManager.get();
    Services::setSysTxt(AppSettings::sysLanguage);
    addLayers(assets);
    Services::publish(_owned);
    _viewControl->start();
    startLoadingAfterTheFirstFrame(assets);
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    _spinner = &emplaceChild<LoadingSpinner>(_app.animator());
    _spinner->setPosition((width - LoadingSpinner::SIZE) / 2 + LoadingSpinner::SIZE / 2,
                          height / 2 + LoadingSpinner::SIZE / 2);
    Services::setLoadingSpinner([this](bool show) { showSpinner(show); });
}

// The first frame needs only the embedded pictures; on a software rasteriser the decode threads
// would compete with drawing it, so they start once it is out.
void Root::startLoadingAfterTheFirstFrame(engine::AssetStore& assets) {
    _app.loop().runAfterFrame(lifetime().guard([this, &assets] {
        // Only the embedded logo shows meanwhile, so textures are made as fast as they decode.
        assets.loadQueue(nullptr,
                         lifetime().guard([this](const std::vector<std::string>&) { onAssetsLoaded(); }),
                         engine::UploadPace::AsDecoded);
    }));
}

void Root::makeServerClient() {
    const Services::Platform& platform = Services::platform();
    if (Services::hasNet() || !platform.http)
        return;
    _ownNet = std::make_unique<NetManager>(makeNetSetup(platform));
    Services::setNet(_ownNet.get());
}

// Decoded after the rest of the sequence; a picture that cannot be read stays unset.
void Root::decodeProfilePicture() {
    auto png = LocalSaveData::picProfile();
    if (!png)
        return;
    _app.tasks().post(lifetime().guard([this, bytes = std::move(*png)] {
        engine::PngPictureCodec fallback;
        const engine::PictureCodec& codec = Services::codec() ? *Services::codec() : fallback;
        auto pixels = codec.decodePng(bytes);
        if (!pixels)
            return;
        if (auto texture = _app.renderer().makeTexture(*pixels, 1.0f))
            CacheData::profileTexture = *texture;
    }));
}

// Back to front: background, screens, profile bar, then the pop-ups over them.
void Root::addLayers(engine::AssetStore& assets) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (Services::platform().random)
        _owned.bgManager = &emplaceChild<BackGroundManager>(
            _app.animator(), [&assets](std::string_view name) { return assets.region(name); },
            Services::random(), width, height);
    _viewControl = &emplaceChild<ViewControl>(*_ui, width, height);
    _owned.profileBar = &emplaceChild<ProfileBar>(*_ui);
    _owned.profileBar->setPosition(PROFILE_BAR_X, PROFILE_BAR_Y);
    _owned.popUps = &emplaceChild<engine::PopUpManager>(*_ui, width, height);
    _ui->popUps = _owned.popUps;
}

void Root::onAssetsLoaded() {
    const auto width = static_cast<float>(AppSettings::width);
    // Nothing is styled before the theme exists.
    _theme = std::make_unique<CustomTheme>(*_styles, _owned.popUps);
    // The pop-up layer already lies over the screens; the toasts go above it, under the spinner.
    std::size_t top = childIndex(*_spinner);
    auto toast = std::make_unique<ToastManager>(*_ui, width);
    _owned.toastManager = toast.get();
    addChildAt(std::move(toast), top);
    Services::setToastSink(_owned.toastManager);
    auto indicator = std::make_unique<LoadingContainer>(
        _app.animator(), [this](std::string_view name) { return _assets.region(name); });
    _owned.loadingInd = indicator.get();
    addChildAt(std::move(indicator), top + 1);
    _owned.loadingInd->setX((width - _owned.loadingInd->width()) / 2);
    _owned.loadingInd->stop();
    Services::publish(_owned);
    _assetsLoaded = true;
    // The title comes before the avatar check: the intro's first decision sees no avatar yet.
    _viewControl->showTitle();
    tellSaveNotice();
    // Nothing to collect here: ownership frees memory as it goes.
    if (LocalSaveData::avatarTypes())
        CacheData::completedCustomizeAvt = true;
}

// What happened to the save record is told once, over the first screen, now that dialogs can show.
void Root::tellSaveNotice() {
    const auto& notice = LocalSaveData::notice();
    if (!notice)
        return;
    PopUpDialog::showNotice(*_ui, notice->textKey);
    LocalSaveData::clearNotice();
}

void Root::showSpinner(bool show) {
    _app.stage().setTouchBlocked(show);
    if (show)
        _spinner->show();
    else
        _spinner->hide();
}

void Root::onActivate() {
    if (auto* device = Services::device())
        device->setKeepAwake(true);
    SoundManager::resume();
    if (Services::callbackActivate)
        Services::callbackActivate();
}

void Root::onDeactivate() {
    // Only a run that started signed in tells the server; the replies are not awaited.
    if (Services::hasNet() && CacheData::isLogged) {
        Services::net().setUserGold(LocalSaveData::gold());
        Services::net().setUserGem(LocalSaveData::gemStone());
    }
    SoundManager::pause();
    if (Services::callbackDeactivate)
        Services::callbackDeactivate();
    if (auto* device = Services::device())
        device->setKeepAwake(false);
}

} // namespace app
