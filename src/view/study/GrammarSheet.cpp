/*
 * Runs one grammar page as a full-screen layer through a fixed sequence: open() requests the
 * chapter's asset folder, build() creates the children once it has loaded and starts the slide up,
 * and close() slides the layer out, gives the folder back and removes the node. _folder doubles as
 * the record that a folder is held and must be released, and _up lets close() act only between the
 * two slides. The spinner switched on in open() stays on until the slide up completes. The load
 * and slide callbacks go through lifetime().guard, which ties them to this node's life.
 */
#include "src/view/study/GrammarSheet.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/component/EmbedAssets.h"
#include "src/utils/SoundManager.h"
#include "src/view/StudyView.h"
#include "src/view/study/GrammarPage.h"

namespace app {

namespace {

constexpr float TITLE_Y = 60.0f;
constexpr float TITLE_HEIGHT = 60.0f;
constexpr float TITLE_WIDTH = 440.0f;
constexpr float CLOSE_MARGIN = 10.0f;
constexpr std::uint32_t BACKDROP_COLOR = 0x73ACFF;

} // namespace

GrammarSheet::GrammarSheet(engine::UiContext& ui, int lesson, int chapter, GrammarEntry entry, int pageIndex)
    : Node("grammarLayer")
    , _ui(ui)
    , _lesson(lesson)
    , _chapter(chapter)
    , _entry(std::move(entry))
    , _pageIndex(pageIndex) {}

// Handles removal at whatever stage the sheet has reached. An empty _folder means that nothing was
// requested or that close() has already released it, so the folder is not given back twice.
GrammarSheet::~GrammarSheet() {
    if (_folder.empty())
        return;
    if (!_page)
        Services::toggleLoadingSpinner(false); // it was still loading
    if (auto* assets = Services::assets())
        assets->releaseFolder(_folder);
}

void GrammarSheet::open() {
    if (!_folder.empty())
        return;
    Services::toggleLoadingSpinner(true);
    CacheData::currentLesson = _lesson;
    CacheData::currentChapter = _chapter;
    // Stored before the request is made, so a sheet destroyed while the pictures are still loading
    // knows which folder to release.
    _folder = StudyView::chapterFolder(_lesson, _chapter);
    auto* assets = Services::assets();
    // Without an asset store there is no load to wait for, so the page is built within this same
    // call.
    if (!assets) {
        build();
        return;
    }
    assets->requireFolder(_folder, lifetime().guard([this](const std::vector<std::string>&) { build(); }));
}

void GrammarSheet::build() {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (auto backdrop = EmbedAssets::getTexture(EmbedAssets::BACKGROUND)) {
        auto& image = emplaceChild<engine::Image>(std::move(backdrop), "grammarBackdrop");
        image.setSize(width, height);
    } else {
        emplaceChild<engine::Quad>(width, height, engine::Color::fromRgb(BACKDROP_COLOR), "grammarBackdrop");
    }
    // Child order matters here: the backdrop comes first, then the page, then the top bar, so the
    // bar lies over the page's scrolling content.
    _page = &emplaceChild<GrammarPage>(_ui, _entry, _pageIndex, width, height);
    auto& top = emplaceChild<engine::Node>("grammarTopBar");
    if (auto picture = _ui.styles.picture("topBarBg")) {
        // Touchable, so the page does not scroll under the bar.
        top.emplaceChild<engine::Image>(*picture, "topBarBg");
    }
    auto& title =
        top.emplaceChild<engine::Label>(_ui, SubTitles::title(_lesson, _chapter), "style-title-label");
    title.setName("grammarTitle");
    title.setTouchable(false);
    title.format().align = engine::HAlign::Centre;
    title.format().verticalAlign = engine::VAlign::Centre;
    title.setWidth(TITLE_WIDTH);
    title.setHeight(TITLE_HEIGHT);
    // Centres the fixed-width title box; on a screen 640 wide its x is (640 - 440) / 2 = 100. A
    // title too long for the box is shrunk to fit.
    title.setPosition((width - TITLE_WIDTH) / 2, TITLE_Y);
    title.setShrinkToFit(true);
    auto& closeButton = top.emplaceChild<engine::Button>(_ui, "style-name-close-button");
    closeButton.setName("btn_close");
    closeButton.setPosition(width - closeButton.size().x - CLOSE_MARGIN, CLOSE_MARGIN);
    closeButton.onTriggered = [this] {
        close();
    };

    // Places the sheet just below the screen before the tween brings Y to 0, so on a screen 960
    // high it travels from 960 to 0.
    setY(height);
    engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{SLIDE_SECONDS},
                      {.ease = engine::Ease::QuadOut, .onComplete = lifetime().guard([this] {
                           Services::toggleLoadingSpinner(false);
                           _up = true;
                           _page->drawMore();
                           if (onUp)
                               onUp();
                       })})
        .to(engine::NodeProperty::Y, 0.0f);
}

void GrammarSheet::close() {
    if (!_up)
        return;
    // Cleared before the slide starts, so another close() during the slide returns at the check
    // above and cannot start a second tween or release.
    _up = false;
    SoundManager::stop();
    setTouchable(false);
    if (onClosing)
        onClosing();
    engine::tweenNode(_ui.app.animator(), *this, engine::Seconds{SLIDE_SECONDS},
                      {.ease = engine::Ease::QuadIn, .onComplete = lifetime().guard([this] {
                           if (auto* assets = Services::assets(); assets && !_folder.empty())
                               assets->releaseFolder(_folder);
                           // Emptied after the release so that the destructor, which runs later,
                           // finds nothing left to give back.
                           _folder.clear();
                           removeFromParentLater();
                           if (onClosed)
                               onClosed();
                       })})
        .to(engine::NodeProperty::Y, static_cast<float>(AppSettings::height));
}

} // namespace app
