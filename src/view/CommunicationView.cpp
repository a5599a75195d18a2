/*
 * Shows the two board buttons, the top buttons and, after a short delay, the sample figures, and
 * leads on to a board, the profile screen or back to the menu. The profile bar and the background
 * are shared services that outlive a single visit, so the screen shows them on entry, and each way
 * out puts the background into the state its destination needs. The three ways out share _leaving,
 * so the first one taken blocks the others. Flag pictures and figures become ready independently,
 * and the code copes with either order.
 */
#include "src/view/CommunicationView.h"

#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/BackGroundManager.h"
#include "src/component/NationFlag.h"
#include "src/component/ProfileBar.h"
#include "src/theme/CustomTheme.h"
#include "src/view/BoardView.h"

namespace app {

namespace {

constexpr float TOP_BUTTON_Y = 20.0f;
constexpr float TOP_BUTTON_MARGIN = 12.0f;
// The two boards, one above the other: their centres at these parts of the stage height; on a
// tablet, whose stage is short, side by side and smaller, clear of the figures' heads.
constexpr float QUESTION_ROW = 0.19f;
constexpr float FREE_ROW = 0.38f;
// Both boards share this row on a tablet, as a part of the stage height like the two rows above.
constexpr float TABLET_ROW = 0.2f;
constexpr float TABLET_SCALE = 0.75f;
constexpr float TABLET_GAP = 24.0f;
constexpr float LABEL_DROP = 50.0f; // the board's name below the picture's sign
constexpr float BOARD_LABEL_SIZE = 30.0f;
constexpr float NAME_BAR_GAP = 6.0f; // under the feet
constexpr float FLAG_INSET = 14.0f;
constexpr float NAME_SIZE = 20.0f;

} // namespace

// The name serves twice: as the text on the bar and, after "c_", as the key of the figure's
// picture. The number of entries has to match the size of _flags, which addFigures() fills by the
// same index.
const std::array<CommunicationView::SampleLearner, 4>& CommunicationView::SAMPLE_LEARNERS() {
    static const std::array<SampleLearner, 4> learners{{
        {"AvaDuVemay", 1, 90.0f, 345.0f},
        {"Chloe", 2, 215.0f, 195.0f},
        {"Daniel", 3, 362.0f, 325.0f},
        {"Michael", 4, 530.0f, 200.0f},
    }};
    return learners;
}

CommunicationView::CommunicationView(engine::UiContext& ui)
    : Screen(ViewID::COMMUNICATION_VIEW)
    , _ui(ui) {
    showProfileBar();
    showScenery();
    addBoardButtons();
    addTopButtons();
    // Dropped with the screen when it is left first.
    engine::delayedCall(ui.app.animator(), *this, engine::Seconds{FIGURES_DELAY_SECONDS},
                        [this] { addFigures(); });
    // This can run before addFigures() has filled _flags, hence the null test. Flags built earlier
    // are refreshed here.
    NationFlag::require(*this, [this] {
        for (auto* flag : _flags)
            if (flag)
                flag->refresh();
    });
    setBackHandler([this] { goBack(); });
}

// The listener captures this, so it must be taken off a bar that goes on living. A listener id of
// 0 means none was added, and the weak handle covers a bar that has died in the meantime.
CommunicationView::~CommunicationView() {
    if (auto* bar = Services::profileBar(); bar && _profileBarListener && _profileBarAlive.isAlive())
        bar->removeEventListener(_profileBarListener);
}

void CommunicationView::showProfileBar() {
    auto* bar = Services::profileBar();
    if (!bar)
        return;
    bar->init();
    bar->show();
    // Kept for the destructor, which may run when the bar no longer exists.
    _profileBarAlive = bar->lifetime().weak();
    _profileBarListener = bar->addEventListener(ProfileBar::TAB, [this](engine::Event&) { openProfile(); });
}

// Back from the profile screen, which switched the animations off, the scenery is set at once.
void CommunicationView::showScenery() {
    auto* background = Services::bgManager();
    if (!background)
        return;
    // An enabled background brings the scenery in by itself. A disabled one, as openProfile()
    // leaves it, gets cloud and layer placed directly and is then enabled again for later
    // transitions.
    if (background->isEnable()) {
        background->showBottomBgForCommView();
        return;
    }
    background->showBottomCloud(static_cast<float>(AppSettings::height) - CLOUD_FROM_BOTTOM);
    background->showBottomLayer();
    background->setEnable(true);
}

void CommunicationView::addTopButtons() {
    // Right to left: home (the way back), refresh, bookmark list; the last two do nothing.
    float x = static_cast<float>(AppSettings::width);
    for (const char* name : {"btn_home", "btn_refresh", "btn_bookmarkList"}) {
        auto& button = emplaceChild<engine::Button>(_ui);
        button.setName(name);
        button.setSkins(name);
        button.setMinTouchSize(CustomTheme::ICON_TOUCH_SIZE);
        // x is the left edge of the previous button. On a stage 640 wide with buttons 60 wide they
        // stand at 568, 496 and 424.
        x -= TOP_BUTTON_MARGIN + button.size().x;
        button.setPosition(x, TOP_BUTTON_Y);
    }
    // Found by the name given in the loop above; renaming the button there without changing it
    // here would leave a null pointer to write through.
    static_cast<engine::Button*>(childByName("btn_home"))->onTriggered = [this] {
        goBack();
    };
}

void CommunicationView::addBoardButtons() {
    auto make = [this](const char* name, const char* skin, const char* text) -> engine::Button& {
        auto& button = emplaceChild<engine::Button>(_ui, text, "ui-font-style");
        button.setName(name);
        button.setSkins(skin);
        if (auto* label = button.labelNode()) {
            label->format().size = BOARD_LABEL_SIZE;
            label->format().bold = true;
        }
        button.setLabelOffset({0, LABEL_DROP});
        button.setPressedScale(0.98f);
        // With the pivot in the middle, the positions below are centres, and scaling shrinks the
        // button around its centre.
        button.setPivot(button.size().x / 2, button.size().y / 2);
        return button;
    };
    _questionButton = &make("btn_boardQuestion", "btn_boardQuestion", QUESTION_BOARD_TEXT);
    _questionButton->onTriggered = [this] {
        openBoard(BoardView::QUESTION);
    };
    _freeButton = &make("btn_boardFree", "btn_boardFree", FREE_BOARD_TEXT);
    _freeButton->onTriggered = [this] {
        openBoard(BoardView::SOCIAL);
    };

    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    if (AppSettings::isTablet) {
        // Half the distance between the two centres. A button 300 wide is 225 after scaling, so
        // half is (225 + 24) / 2 = 124.5, and 24 stays free between them.
        const float half = (_questionButton->size().x * TABLET_SCALE + TABLET_GAP) / 2;
        _questionButton->setScale(TABLET_SCALE);
        _freeButton->setScale(TABLET_SCALE);
        _questionButton->setPosition(width / 2 - half, height * TABLET_ROW);
        _freeButton->setPosition(width / 2 + half, height * TABLET_ROW);
    } else {
        _questionButton->setPosition(width / 2, height * QUESTION_ROW);
        _freeButton->setPosition(width / 2, height * FREE_ROW);
    }
    // Must follow the placement above, because flyIn() takes the button's current y as its
    // destination.
    flyIn(*_questionButton, 0.4);
    flyIn(*_freeButton, 0.3);
}

// Moves the button down and makes it transparent at once, then brings it back: one at home in 180
// starts from 480.
void CommunicationView::flyIn(engine::Button& button, double seconds) {
    const float home = button.y();
    button.setY(home + FLY_DISTANCE);
    button.setAlpha(0.0f);
    engine::tweenNode(_ui.app.animator(), button, engine::Seconds{seconds}, {.ease = engine::Ease::QuadOut})
        .to(engine::NodeProperty::Y, home)
        .to(engine::NodeProperty::Alpha, 1.0f);
}

void CommunicationView::flyOut(engine::Button& button, double seconds) {
    // A fly-in may still be running when the learner leaves early; it would write the same y and
    // alpha as the new tween. The move below is relative, so it starts from wherever the button
    // has got to.
    engine::killTweensOf(_ui.app.animator(), button);
    engine::tweenNode(_ui.app.animator(), button, engine::Seconds{seconds}, {.ease = engine::Ease::QuadIn})
        .by(engine::NodeProperty::Y, FLY_DISTANCE)
        .to(engine::NodeProperty::Alpha, 0.0f);
}

// Each learner: shadow, figure, and the name bar with the flag under the feet; the whole group
// bounces in from below, one after the other.
void CommunicationView::addFigures() {
    _figuresBuilt = true;
    const auto height = static_cast<float>(AppSettings::height);
    auto& animator = _ui.app.animator();
    for (std::size_t k = 0; k < SAMPLE_LEARNERS().size(); ++k) {
        const SampleLearner& learner = SAMPLE_LEARNERS()[k];
        auto& group = emplaceChild<engine::Node>(std::string("sampleLearner") + std::to_string(k + 1));
        group.setTouchable(false);
        // The group's origin is the point between the feet: the shadow is centred on it, the
        // figure stands on it and the name bar hangs below. On a stage 960 high, 345 above the
        // bottom is y 615.
        group.setPosition(learner.x, height - learner.heightAboveBottom);
        if (auto shadow = _ui.styles.picture("characterShadow")) {
            auto& image = group.emplaceChild<engine::Image>(*shadow, "characterShadow");
            image.setPosition(-image.size().x / 2, -image.size().y / 2);
        }
        if (auto picture = _ui.styles.picture(std::string("c_") + learner.name)) {
            auto& figure = group.emplaceChild<engine::Image>(*picture, std::string("c_") + learner.name);
            figure.setPosition(-figure.size().x / 2, -figure.size().y);
        }
        auto& bar = group.emplaceChild<engine::Node>("nameBar");
        float barWidth = 0.0f;
        float barHeight = 0.0f;
        if (auto picture = _ui.styles.picture("community_nameBar")) {
            auto& image = bar.emplaceChild<engine::Image>(*picture, "community_nameBar");
            barWidth = image.size().x;
            barHeight = image.size().y;
        }
        bar.setPosition(-barWidth / 2, NAME_BAR_GAP);
        auto& flag = bar.emplaceChild<NationFlag>(FLAG_WIDTH, FLAG_HEIGHT);
        flag.setPosition(FLAG_INSET, (barHeight - FLAG_HEIGHT) / 2);
        flag.setCode(learner.nation);
        _flags[k] = &flag;
        auto& name = bar.emplaceChild<engine::Label>(_ui, learner.name, "dark-font-style");
        name.setName("name");
        name.format().size = NAME_SIZE;
        name.format().align = engine::HAlign::Centre;
        const float nameX = FLAG_INSET + FLAG_WIDTH;
        // The name fills what the flag leaves, with the same inset at the right: on a bar 150 wide
        // it starts at 43 and is 93 wide. Longer names shrink to fit.
        name.setWidth(barWidth - nameX - FLAG_INSET);
        name.setHeight(barHeight);
        name.setShrinkToFit(true);
        name.setX(nameX);

        group.setScale(FIGURE_START_SCALE);
        group.setAlpha(0.0f);
        // The tween below moves up by the same distance, relative to here, so the two must stay
        // equal for the feet to land on the spot.
        group.setY(group.y() + FIGURE_DROP);
        // The last of the four starts after 0.3 seconds and lands at 0.8.
        engine::tweenNode(animator, group, engine::Seconds{FIGURE_SECONDS},
                          {.delay = engine::Seconds{FIGURE_STAGGER_SECONDS * static_cast<double>(k)},
                           .ease = engine::Ease::BounceOut})
            .to(engine::NodeProperty::Scale, 1.0f)
            .to(engine::NodeProperty::Alpha, 1.0f)
            .by(engine::NodeProperty::Y, -FIGURE_DROP);
    }
}

void CommunicationView::openBoard(const char* mode) {
    if (_leaving)
        return;
    _leaving = true;
    // Set before the event, since the board screen takes its kind from this static.
    BoardView::MODE = mode;
    if (auto* background = Services::bgManager())
        background->hideBottomBgForCommSubView();
    dispatchEvent(ViewEvent::SHOW_BOARD_VIEW);
}

void CommunicationView::openProfile() {
    if (_leaving)
        return;
    _leaving = true;
    if (auto* background = Services::bgManager()) {
        // The disabled state is also the sign by which showScenery() recognises the return from
        // the profile screen.
        background->setEnable(false);
        background->hideBottomCloud();
        background->hideBottomLayer();
    }
    dispatchEvent(ViewEvent::SHOW_PROFILE_VIEW);
}

// Back to the main menu at once; the buttons fly out meanwhile.
void CommunicationView::goBack() {
    if (_leaving)
        return;
    _leaving = true;
    // The durations mirror the fly-in: the question board came in slower and goes out faster.
    flyOut(*_questionButton, 0.3);
    flyOut(*_freeButton, 0.4);
    if (auto* background = Services::bgManager())
        background->hideBottomBgForCommView();
    // Released on this way out; openBoard() and openProfile() leave the flags loaded.
    NationFlag::release();
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
