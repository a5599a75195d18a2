/*
 * Runs the screen of one chapter's conversation: a scene with two figures above a scrolling stack
 * of speech balloons and a play button. Tapping a balloon plays that line alone, the play button
 * plays the lines in a row, and both go through playLine, which starts the recording, the gesture
 * and the pictures. In a row, the end of a recording reaches lineEnded, which moves _current on
 * and plays the next line. _generation grows with each line started or playback stopped, so that
 * late callbacks of earlier lines can be told apart and dropped.
 */
#include "src/view/study/ConversationPage.h"

#include "engine/assets/AssetStore.h"
#include "engine/display/Image.h"
#include "engine/display/NodeTween.h"
#include "engine/input/Application.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/StyleRegistry.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "src/component/AvatarContainer.h"
#include "src/component/AvatarDock.h"
#include "src/component/ImageBallon.h"
#include "src/utils/SoundManager.h"
#include "src/utils/TextColours.h"

#include <algorithm>
#include <array>
#include <utility>

namespace app {

namespace {

using engine::NodeProperty;
using engine::Seconds;

constexpr const char* MAIN_FILE = "conversation_main";
constexpr const char* SCENE_PREFIX = "lesson_01_0"; // + the chapter number, in every lesson's folder
constexpr const char* LOWER_PICTURE = "bg";
constexpr const char* WAVE_PICTURE = "waveLine";
constexpr const char* CONTROL_PICTURE = "blockGradation";
constexpr const char* PLAY_STOPPED = "btn_play_n";
constexpr const char* PLAY_PLAYING = "btn_play_s";
constexpr const char* IDLE = "normal";
constexpr const char* GREETING = "hello2";
constexpr int LOOP = -1;
// Lesson 3's chapters move into a shop at line 5, where a shop assistant serves.
constexpr int SHOP_LESSON = 2;
// Lines count from 0 like lessons do, so 4 is the fifth line and the greeting belongs to the
// sixth.
constexpr int SHOP_LINE = 4;
constexpr int SHOP_GREETING_LINE = 5;

// The info card.
constexpr const char* CARD_PICTURE = "bookMarkList";
// The stretching middle of the card's picture: it starts 30 in from the left and top and is 566
// wide and 45 high. The corners around it keep their size whatever the card's height.
constexpr engine::Rect CARD_CENTRE{30, 30, 566, 45};
constexpr float CARD_WIDTH = 610.0f;
constexpr float CARD_BELOW_STAGE = 50.0f; // the card is this much lower than the stage
constexpr float CARD_ALPHA = 0.98f;
constexpr float CLOSE_INSET = 14.0f;
constexpr float FRAME_TOP = 46.0f;
constexpr float PICTURE_INSET = 8.0f;
constexpr float TEXT_MARGIN = 35.0f;
constexpr float TITLE_GAP = 22.0f;
constexpr float SOURCE_GAP = 18.0f;
constexpr float CARD_BOTTOM_PADDING = 36.0f;
constexpr float TITLE_SIZE = 30.0f;
constexpr float DESCRIPTION_SIZE = 26.0f;
constexpr float SOURCE_SIZE = 24.0f;
constexpr std::uint32_t SOURCE_COLOR = text_colours::GREY;

using Mode = SpeechBalloon::Mode;

// Speaker names as they stand in the lesson data, compared byte for byte, with the partner skin
// each one wears.
constexpr std::array<std::pair<std::string_view, const char*>, 14> COSTUMES{{
    {"주인", "cloth_MlodgingOwner"},
    {"민수", "cloth_Mminsu"},
    {"렌트카", "cloth_MrentalCar"},
    {"점원", "cloth_MshopAssistant"},
    {"택시기사", "cloth_MtexiDriver"},
    {"여행객", "cloth_Mtourist"},
    {"유진", "cloth_Weugene"},
    {"하영", "cloth_Whayoung"},
    {"직원", "cloth_Whotelier"},
    {"상인", "cloth_Wliquor"},
    {"민영", "cloth_Wminyoung"},
    {"기념품", "cloth_WshopAssistant"},
    {"수지", "cloth_Wsuzy"},
    {"매표소", "cloth_WticketCounter"},
}};

Mode modeOf(const ConversationLine& line) {
    // Any speaker other than the learner's marker counts as the partner, so a chapter may have
    // several partners that share one figure.
    return line.spk == AppSettings::CONV_USER_STR ? Mode::Learner : Mode::Partner;
}

engine::Label& addText(engine::UiContext& ui, engine::Node& parent, const std::string& name,
                       const std::string& text, float size, engine::HAlign align) {
    auto shared = ui.styles.format("darkFontStyles");
    // A copy, so that size and alignment set here do not reach other users of the theme's format.
    auto format = std::make_shared<engine::TextFormat>(shared ? *shared : engine::TextFormat{});
    format->size = size;
    format->align = align;
    format->verticalAlign = engine::VAlign::Top;
    auto& label = parent.emplaceChild<engine::Label>(std::string(), format);
    label.setName(name);
    label.setTouchable(false);
    label.setText(text, engine::Markup::Plain);
    label.setWordWrap(engine::WordWrap::Yes);
    // 610 - 2 x 35 = 540. The width has to be set before callers read textHeight, since the
    // wrapping decides the height.
    label.setWidth(CARD_WIDTH - 2 * TEXT_MARGIN);
    label.setX(TEXT_MARGIN);
    return label;
}

// The card of one info record: the picture in its frame, the title, and the text with its credit
// in a scrolling area.
std::unique_ptr<engine::Node> makeInfoCard(engine::UiContext& ui, const InfoRecord& record, float height,
                                           std::function<void()> onClose) {
    // The card is laid out from the top down, with y as the lower edge of what has been placed so
    // far. A missing picture takes no room, and the parts below move up.
    auto card = std::make_unique<engine::Node>("infoCard");
    if (auto region = ui.styles.picture(CARD_PICTURE)) {
        auto& background = card->emplaceChild<engine::NineSlice>(*region, CARD_CENTRE, "infoCardBackground");
        background.setSize(CARD_WIDTH, height);
        background.setAlpha(CARD_ALPHA);
    } else {
        card->emplaceChild<engine::Quad>(CARD_WIDTH, height, engine::Color::fromRgb(0xFFFFFF));
    }

    float y = FRAME_TOP;
    if (auto frameRegion = ui.styles.picture("cPictureEdge")) {
        auto& frame = card->emplaceChild<engine::Image>(*frameRegion, "cPictureEdge");
        // Centred and rounded to whole units: a frame 400 wide lands at (610 - 400) / 2 = 105.
        frame.setPosition(std::round((CARD_WIDTH - frame.size().x) / 2), y);
        if (auto pictureRegion = ui.styles.picture("cPicture")) {
            // Behind the frame, so the frame's rounded inner edge lies over the picture's corners.
            auto picture = std::make_unique<engine::Image>(*pictureRegion, "cPicture");
            picture->setPosition(frame.x() + PICTURE_INSET, y + PICTURE_INSET);
            card->addChildAt(std::move(picture), card->childIndex(frame));
        }
        // Moves on by the frame's height alone, as the picture lies inside it. Without a frame
        // there is no picture either.
        y += frame.size().y;
    }
    auto& title = addText(ui, *card, "infoTitle", record.title, TITLE_SIZE, engine::HAlign::Centre);
    title.setY(y + TITLE_GAP);
    // The title may wrap to several lines, so its measured height decides where the scrolling area
    // begins.
    y = title.y() + title.textHeight() + TITLE_GAP;

    // The text gets the height that is left: a card 1150 high with y at 500 leaves 1150 - 500 - 36
    // = 614. The lower bound of 0 covers a stage too low for the picture and title.
    auto& area = card->emplaceChild<engine::ScrollContainer>(
        ui, CARD_WIDTH, std::max(0.0f, height - y - CARD_BOTTOM_PADDING));
    area.setName("infoText");
    area.setY(y);
    auto& description =
        addText(ui, area.content(), "infoDescription", record.desc, DESCRIPTION_SIZE, engine::HAlign::Left);
    auto& source =
        addText(ui, area.content(), "infoSource", record.source, SOURCE_SIZE, engine::HAlign::Left);
    source.setColor(engine::Color::fromRgb(SOURCE_COLOR));
    // The credit follows the description's real height, and the content size below is taken from
    // the credit's lower end, so both must be placed in this order.
    source.setY(description.textHeight() + SOURCE_GAP);
    area.setContentSize(engine::Vec2{CARD_WIDTH, source.y() + source.textHeight()});

    auto& close = card->emplaceChild<engine::Button>(ui);
    close.setName("btn_close_cross");
    close.setSkins("btn_close_cross");
    close.setMinTouchSize({90, 90});
    // Placed after the skins are set, because the position is worked out from the button's own
    // width.
    close.setPosition(CARD_WIDTH - close.size().x - CLOSE_INSET, CLOSE_INSET);
    close.onTriggered = std::move(onClose);
    return card;
}

} // namespace

ConversationPage::Chapter ConversationPage::Chapter::read(const engine::AssetStore& assets, int lesson,
                                                          int chapter, std::string_view language) {
    // Lesson and chapter are filled in before anything can fail, so even a chapter without lines
    // still names its scene. Translations and info are extras: when they are missing or
    // unreadable, the lines are shown without them.
    Chapter out;
    out.lesson = lesson;
    out.chapter = chapter;
    const auto* main = assets.json(MAIN_FILE);
    if (!main)
        return out;
    auto lines = StudyContent::readConversation(*main, lesson, MAIN_FILE);
    if (!lines)
        return out;
    // Positions count through the whole lesson. The same list picks both lines and translations,
    // which keeps entry i of one belonging to entry i of the other.
    const auto positions = StudyContent::chapterPositions(*lines, chapter);
    for (std::size_t position : positions)
        out.lines.push_back((*lines)[position]);
    const std::string name = StudyContent::translationFileName(language);
    if (const auto* file = assets.json(name)) {
        // Matched by position: a translation that does not line up with the main file is not shown.
        if (auto translations = StudyContent::readTranslation(*file, lesson, name, *lines))
            for (std::size_t position : positions)
                out.translations.push_back((*translations)[position]);
    }
    if (const auto* file = assets.json(INFO_FILE)) {
        if (auto info = StudyContent::readInfo(*file, INFO_FILE))
            out.info = std::move(*info);
    }
    return out;
}

// Reads the chapter currently chosen in CacheData. Without an asset store the page still opens,
// with no lines.
ConversationPage::ConversationPage(engine::UiContext& ui, bool skipEntrance)
    : ConversationPage(ui,
                       Services::assets()
                           ? Chapter::read(*Services::assets(), CacheData::currentLesson,
                                           CacheData::currentChapter, AppSettings::sysLanguage)
                           : Chapter{CacheData::currentLesson, CacheData::currentChapter, {}, {}, {}},
                       skipEntrance) {}

ConversationPage::ConversationPage(engine::UiContext& ui, Chapter chapter, bool skipEntrance)
    : ConversationPageBase("conversationPage")
    , _ui(ui)
    , _chapter(std::move(chapter))
    , _stageHeight(static_cast<float>(AppSettings::height)) {
    // The split line and the figure measures come first, since the parts built below take their
    // sizes and places from them. The add calls run from back to front, because later children lie
    // over earlier ones.
    _split = splitLine(_stageHeight, AppSettings::isTablet);
    _figureHeight = AppSettings::isTablet ? TABLET_FIGURE_HEIGHT : FIGURE_HEIGHT;
    _figureShift = _split - _figureHeight;
    if (auto* avatar = Services::avatar())
        _gender = avatar->gender() == 0 ? LearnerGender::Male : LearnerGender::Female;
    // The first partner to speak decides the costume for the chapter. With no partner line the
    // name stays empty.
    auto firstPartner =
        std::find_if(_chapter.lines.begin(), _chapter.lines.end(),
                     [](const ConversationLine& line) { return modeOf(line) == Mode::Partner; });
    _chapterCostume = firstPartner != _chapter.lines.end() ? partnerSkin(firstPartner->spk) : std::string();

    addScene();
    addFigures();
    // In front of the figures, under the lower part that slides over everything on the way out.
    _thought = &emplaceChild<ImageBallon>(ui);
    _thought->setPosition(THOUGHT_AT.x, THOUGHT_AT.y);
    addLowerPart();
    addList();
    addControl();
    startIdle();
    if (skipEntrance)
        placeAtOnce();
    else
        enter();
    listen();
}

// The info card hangs in the pop-up manager, not under this page, and its close button calls back
// into the page, so it must go before the page does. The learner's figure gets back the scale that
// addFigures changed.
ConversationPage::~ConversationPage() {
    SoundManager::stop();
    closeInfo();
    if (auto* avatar = learner())
        avatar->setScale(1.0f);
}

std::string ConversationPage::clipName(int lesson, int chapter, int sequence, LearnerGender gender, Mode mode,
                                       bool hasAlt) {
    // Unmarked recordings are a female learner's; a male learner's own lines lie in "m", and the
    // lines that address him carry the "a".
    const bool male = gender == LearnerGender::Male;
    return "conv/Ls" + std::to_string(lesson + 1) + (male && mode == Mode::Learner ? "/m" : "") + "/ch" +
           std::to_string(chapter + 1) + "/d" + std::to_string(sequence) + (male && hasAlt ? "a" : "");
}

std::string ConversationPage::partnerSkin(std::string_view speaker) {
    for (const auto& [name, skin] : COSTUMES)
        if (name == speaker)
            return skin;
    return {};
}

float ConversationPage::splitLine(float stageHeight, bool isTablet) {
    // On a phone both bounds are FIGURE_HEIGHT, so the share has no effect. On a tablet the line
    // moves between the two heights, which needs TABLET_FIGURE_HEIGHT to be no greater than
    // FIGURE_HEIGHT.
    return std::clamp(SPLIT_SHARE * stageHeight, isTablet ? TABLET_FIGURE_HEIGHT : FIGURE_HEIGHT,
                      FIGURE_HEIGHT);
}

engine::Node* ConversationPage::infoCard() const {
    // The raw pointer is trusted only while the card's lifetime token is alive, so a card removed
    // by someone else reads as no card.
    return _infoAlive.isAlive() ? _infoCard : nullptr;
}

AvatarContainer* ConversationPage::learner() const {
    return _dock ? _dock->avatar() : nullptr;
}

void ConversationPage::addScene() {
    auto region = _ui.styles.picture(SCENE_PREFIX + std::to_string(_chapter.chapter + 1));
    // Chapter 0 looks for "lesson_01_01". The cast gives both branches the common type Node&, as
    // an Image and a Quad could not share the conditional otherwise.
    auto& scene = region ? static_cast<engine::Node&>(emplaceChild<engine::Image>(*region))
                         : emplaceChild<engine::Quad>(static_cast<float>(AppSettings::width), FIGURE_HEIGHT,
                                                      engine::Color::fromRgb(0xE3F6F8));
    scene.setName("conversationScene");
    scene.setTouchable(false);
}

void ConversationPage::addFigures() {
    _figures = &emplaceChild<engine::Node>("conversationFigures");
    _figures->setTouchable(false);
    // The partner stands behind the learner; it is read with the learner's skeleton reader.
    auto* avatar = Services::avatar();
    auto* assets = Services::assets();
    auto* clock = Services::skeletonClock();
    const auto* json = assets ? assets->json(PARTNER_SKELETON) : nullptr;
    // All of these are needed for the partner. If one is missing, _partner stays null and the
    // conversation runs without that figure; dressPartner and playPartner both allow for it.
    if (avatar && avatar->skeletonJson() && clock && json) {
        if (auto data = avatar->skeletonJson()->read(*json, PARTNER_SKELETON)) {
            _partner =
                &_figures->emplaceChild<engine::skeleton::SkeletonNode>(*data, *clock, "partnerFigure");
            _partner->setPosition(PARTNER_AT.x, PARTNER_AT.y);
            _partner->setScale(FIGURE_SCALE);
        }
    }
    // Added after the partner, which puts the learner in front.
    _dock = &_figures->emplaceChild<AvatarDock>();
    if (auto* figure = learner()) {
        figure->setPosition(LEARNER_AT.x, LEARNER_AT.y);
        figure->setScale(FIGURE_SCALE);
    }
}

void ConversationPage::addLowerPart() {
    const auto width = static_cast<float>(AppSettings::width);
    _lower = &emplaceChild<engine::Node>("conversationLower");
    _lower->setTouchable(false);
    // Tall enough to cover the whole stage when it slides up on the way out.
    const float height = _stageHeight - EXIT_TOP;
    if (auto region = _ui.styles.picture(LOWER_PICTURE)) {
        auto& background = _lower->emplaceChild<engine::Image>(*region, "conversationBg");
        background.setSize(width, height);
    } else {
        _lower->emplaceChild<engine::Quad>(width, height, engine::Color::fromRgb(0xFBF8F3));
    }
    if (auto region = _ui.styles.picture(WAVE_PICTURE)) {
        auto& wave = _lower->emplaceChild<engine::Image>(*region, WAVE_PICTURE);
        // Raised by its own height, so the wave sits on top of the lower part's upper edge and
        // moves along with it.
        wave.setY(-wave.size().y);
    }
}

void ConversationPage::addList() {
    const auto width = static_cast<float>(AppSettings::width);
    _list = &emplaceChild<engine::ScrollContainer>(_ui, width, _stageHeight - _split,
                                                   engine::ScrollAxis::Vertical);
    _list->setName("conversationList");
    for (std::size_t i = 0; i < _chapter.lines.size(); ++i) {
        const ConversationLine& line = _chapter.lines[i];
        const Mode mode = modeOf(line);
        // The translations are either complete or empty, so the index check also covers a chapter
        // that has none.
        std::string translation = i < _chapter.translations.size()
                                      ? SpeechBalloon::translationText(_chapter.translations[i], _gender)
                                      : std::string();
        auto& balloon = _list->content().emplaceChild<SpeechBalloon>(
            _ui, line.ani, line.dlg, std::move(translation), mode, SpeechBalloon::pictureNames(line.img),
            line.alt, _gender);
        // The index is what the balloon's events carry back, and it is used directly as a position
        // in _balloons. Sequence and order must therefore stay the same.
        balloon.setSequence(static_cast<int>(i));
        balloon.setName("speechBalloon" + std::to_string(i));
        // The learner's balloons keep to the left edge. The partner's are set by their right edge,
        // so they line up there whatever their width.
        balloon.setX(mode == Mode::Learner ? BALLOON_SIDE : width - BALLOON_SIDE - balloon.bubbleWidth());
        _balloons.push_back(&balloon);
    }
    restack();
}

void ConversationPage::addControl() {
    const auto width = static_cast<float>(AppSettings::width);
    _control = &emplaceChild<engine::Node>("conversationControl");
    if (auto region = _ui.styles.picture(CONTROL_PICTURE)) {
        auto& strip = _control->emplaceChild<engine::Image>(*region, CONTROL_PICTURE);
        strip.setSize(width, CONTROL_HEIGHT);
        // Keeps the decorative strip from taking touches meant for what lies behind it.
        strip.setTouchable(false);
    }
    _playButton = &_control->emplaceChild<engine::Button>(_ui);
    _playButton->setName("btn_play");
    _playButton->setSkins(PLAY_STOPPED);
    _playButton->setPosition(std::round((width - _playButton->size().x) / 2),
                             std::round((CONTROL_HEIGHT - _playButton->size().y) / 2));
}

void ConversationPage::startIdle() {
    if (auto* figure = learner())
        (void)figure->startAnimation(IDLE, LOOP);
    // Dressed before the animation starts, so that the setup pose playPartner applies is taken
    // with the new skin.
    dressPartner(_chapterCostume);
    playPartner(IDLE, LOOP);
}

// Each part is put at its starting place and then slid to its resting place. The list and the
// figures follow after a delay. The end positions must match those in placeAtOnce.
void ConversationPage::enter() {
    auto& animator = _ui.app.animator();
    const Seconds slide{SLIDE_SECONDS};
    const engine::TweenOptions later{.delay = Seconds{LIST_DELAY_SECONDS}};
    _lower->setY(0);
    engine::tweenNode(animator, *_lower, slide).to(NodeProperty::Y, _split);
    _control->setY(_stageHeight);
    engine::tweenNode(animator, *_control, slide).to(NodeProperty::Y, _stageHeight - CONTROL_HEIGHT);
    _list->setY(_stageHeight);
    engine::tweenNode(animator, *_list, slide, later).to(NodeProperty::Y, _split);
    // This sum equals _split, so the figures' group starts level with the resting edge of the
    // lower part and rises from behind it.
    _figures->setY(_figureShift + _figureHeight);
    engine::tweenNode(animator, *_figures, slide, later).to(NodeProperty::Y, _figureShift);
}

void ConversationPage::placeAtOnce() {
    _lower->setY(_split);
    _control->setY(_stageHeight - CONTROL_HEIGHT);
    _list->setY(_split);
    _figures->setY(_figureShift);
}

void ConversationPage::listen() {
    // The balloons' events are caught here on the page and stopped, so nodes further up do not see
    // them. A payload of another type is ignored.
    addEventListener(SpeechBalloon::SELECT, [this](engine::Event& event) {
        event.stopPropagation();
        if (const auto* sequence = event.payloadAs<int>())
            selectLine(*sequence);
    });
    addEventListener(SpeechBalloon::CHANGE, [this](engine::Event& event) {
        event.stopPropagation();
        if (const auto* change = event.payloadAs<SpeechBalloon::Change>())
            toggleTranslation(change->sequence, change->unfolded);
    });
    addEventListener(SpeechBalloon::ON_INFO, [this](engine::Event& event) {
        event.stopPropagation();
        if (const auto* sequence = event.payloadAs<int>())
            openInfo(*sequence);
    });
    _playButton->onTriggered = [this] {
        pressPlay();
    };
    // While a translation unfolds the balloons below it follow frame by frame, after the
    // animations of the frame have moved.
    _ui.app.loop().addFrameCallback(lifetime().weak(), [this](Seconds) {
        // The flag keeps ordinary frames free of layout work.
        if (!_isUnfolding)
            return;
        restack();
        // Finished animations are dropped only after restacking, so the frame in which one ends
        // still places the balloons by its final height.
        std::erase_if(_unfoldings, [](const engine::AnimationHandle& handle) { return !handle.isActive(); });
        _isUnfolding = !_unfoldings.empty();
    });
}

void ConversationPage::hide(std::function<void()> onComplete) {
    closeInfo();
    auto& animator = _ui.app.animator();
    // A page may be left while it is still sliding in. Without this the entrance tweens would go
    // on moving the same Y values as the exit.
    for (engine::Node* node : std::initializer_list<engine::Node*>{_lower, _list, _control, _figures})
        engine::killTweensOf(animator, *node);
    const Seconds exit{EXIT_SECONDS};
    engine::tweenNode(animator, *_lower, exit).to(NodeProperty::Y, EXIT_TOP);
    engine::tweenNode(animator, *_list, exit).to(NodeProperty::Y, _stageHeight);
    engine::tweenNode(animator, *_control, exit).to(NodeProperty::Y, _stageHeight);
    engine::TweenOptions options;
    // The caller is told when the figures have gone, so FIGURES_EXIT_SECONDS decides when the exit
    // counts as done.
    options.onComplete = std::move(onComplete);
    engine::tweenNode(animator, *_figures, Seconds{FIGURES_EXIT_SECONDS}, std::move(options))
        .to(NodeProperty::Y, _stageHeight);
}

bool ConversationPage::onBack() {
    // The back press is used up only by an open card. False leaves it to the caller.
    if (!infoCard())
        return false;
    closeInfo();
    return true;
}

void ConversationPage::playLine(int sequence, Trigger trigger) {
    if (sequence < 0 || sequence >= static_cast<int>(_balloons.size()))
        return;
    _current = sequence;
    // Raised before playRecording, which captures the new number. From here on, an end reported
    // for the previous line no longer matches.
    ++_generation;
    const SpeechBalloon& balloon = *_balloons[static_cast<std::size_t>(sequence)];
    playRecording(balloon, trigger);
    if (balloon.mode() == Mode::Learner) {
        gestureLearner(balloon);
        // If the learner speaks the line that enters the shop, the partner changes into the
        // assistant here, since gesturePartner does not run for a learner's line.
        if (_chapter.lesson == SHOP_LESSON && sequence == SHOP_LINE) {
            dressPartner(SHOP_ASSISTANT);
            playPartner(IDLE, LINE_PLAYS);
        }
    } else {
        gesturePartner(balloon, trigger);
    }
    showPictures(balloon);
}

void ConversationPage::playRecording(const SpeechBalloon& balloon, Trigger trigger) {
    const std::string clip = clipName(_chapter.lesson, _chapter.chapter, balloon.sequence(), _gender,
                                      balloon.mode(), !balloon.altText().empty());
    SoundManager::stop();
    // A tapped line is played without an end callback, so nothing follows it.
    if (trigger == Trigger::Tap) {
        (void)SoundManager::play(clip);
        return;
    }
    // Captured by value: if this line is number 7 and another starts as 8, the late end of 7 is
    // recognised and ignored.
    const unsigned generation = _generation;
    if (SoundManager::play(clip, lifetime().guard([this, generation] { lineEnded(generation); })))
        return;
    // A recording that cannot be loaded counts as a line heard: after a pause to read it the lines
    // go on, unless the learner has left the page meanwhile (a clip would have been stopped then).
    engine::delayedCall(_ui.app.animator(), *this, Seconds{SILENT_LINE_SECONDS}, [this, generation] {
        if (isVisible())
            lineEnded(generation);
    });
}

void ConversationPage::gestureLearner(const SpeechBalloon& balloon) {
    if (auto* figure = learner())
        (void)figure->startAnimation(balloon.animationName(), LINE_PLAYS);
}

void ConversationPage::gesturePartner(const SpeechBalloon& balloon, Trigger trigger) {
    const bool inShopLesson = _chapter.lesson == SHOP_LESSON;
    // Lesson 3 keeps whatever the partner wears: the shop assistant stays once line 5 has played.
    if (!inShopLesson)
        dressPartner(_chapterCostume);
    // Playing a row leaves the learner's last gesture to run out, while a tap may interrupt it and
    // so puts the figure back to idle.
    if (trigger == Trigger::Tap) {
        if (auto* figure = learner())
            (void)figure->startAnimation(IDLE, LOOP);
    }
    std::string animation = balloon.animationName();
    // On these two lines the shop's costume and animation replace what the line itself asks for.
    // Setting the costume on both also covers a tap on the sixth line before the fifth was ever
    // played.
    if (inShopLesson && balloon.sequence() == SHOP_LINE) {
        dressPartner(SHOP_ASSISTANT);
        animation = IDLE;
    } else if (inShopLesson && balloon.sequence() == SHOP_GREETING_LINE) {
        dressPartner(SHOP_ASSISTANT);
        animation = GREETING;
    }
    playPartner(animation, LINE_PLAYS);
}

// The balloon comes in from the speaker's side: the learner's on the left, the partner's on the right.
void ConversationPage::showPictures(const SpeechBalloon& balloon) {
    // Hides the pictures of the line before, which would otherwise stay beside a line that has
    // none.
    if (balloon.images().empty()) {
        _thought->hide();
        return;
    }
    _thought->setImages(balloon.images());
    _thought->show(balloon.mode() == Mode::Learner ? ImageBallon::Direction::Left
                                                   : ImageBallon::Direction::Right);
}

void ConversationPage::dressPartner(const std::string& skin) {
    // Remembered even when there is no partner figure to dress.
    _partnerCostume = skin;
    if (_partner)
        (void)_partner->skeleton().setSkin(skin);
}

void ConversationPage::playPartner(const std::string& animation, int repeat) {
    if (!_partner)
        return;
    // Clears the pose the previous animation left, so parts the new one does not move do not stay
    // out of place.
    _partner->skeleton().setToSetupPose();
    _partner->animationState().setSpeed(PARTNER_SPEED);
    (void)_partner->play(animation, repeat);
}

void ConversationPage::pressPlay() {
    if (_isPlaying)
        stopPlayback();
    else
        startPlayback();
}

void ConversationPage::startPlayback() {
    if (_balloons.empty())
        return;
    setPlaying(true);
    // Starts from _current, which is the line last stopped or tapped, so play resumes there.
    // playLine sets it before the scrolling and dimming below use it.
    playLine(_current, Trigger::Playback);
    scrollToBalloon(_current);
    _list->setElasticEdges(false);
    dimOthers(true);
}

void ConversationPage::lineEnded(unsigned generation) {
    // Both checks count: the number rejects the end of an older line, and the flag rejects an end
    // arriving when no row is playing.
    if (generation != _generation || !_isPlaying)
        return;
    ++_current;
    dimOthers(true);
    // Of 12 lines, the end of the last one raises _current from 11 to 12. Nothing is left to play,
    // so it returns to 0 and the next press starts over.
    if (_current < static_cast<int>(_balloons.size())) {
        scrollToBalloon(_current);
        playLine(_current, Trigger::Playback);
        return;
    }
    _current = 0;
    _list->setElasticEdges(true);
    setPlaying(false);
    dimOthers(false);
}

void ConversationPage::stopPlayback() {
    // The flag alone would not do: if play were pressed again during a silent line's pause, the
    // old pause would end with _isPlaying true and skip a line. Raising the number rules that out.
    ++_generation;
    _list->setElasticEdges(true);
    SoundManager::stop();
    dimOthers(false);
    setPlaying(false);
}

void ConversationPage::setPlaying(bool playing) {
    _isPlaying = playing;
    _playButton->setSkins(playing ? PLAY_PLAYING : PLAY_STOPPED);
}

void ConversationPage::scrollToBalloon(int sequence) {
    const SpeechBalloon& balloon = *_balloons[static_cast<std::size_t>(sequence)];
    // The gap is left above the balloon. The first one stands at BALLOON_GAP, so it scrolls to
    // exactly 0.
    _list->scrollTo(0, balloon.y() - BALLOON_GAP, Seconds{SCROLL_SECONDS});
}

void ConversationPage::dimOthers(bool dimmed) {
    // Compares with _current, so this has to be called after _current has moved. Passing false
    // gives every balloon its full alpha.
    for (auto* balloon : _balloons)
        balloon->setAlpha(dimmed && balloon->sequence() != _current ? DIMMED_ALPHA : 1.0f);
}

void ConversationPage::selectLine(int sequence) {
    _list->setElasticEdges(true);
    // A tap ends a running row before its line plays. _current stays on the tapped line, where the
    // play button then picks up.
    setPlaying(false);
    dimOthers(false);
    playLine(sequence, Trigger::Tap);
}

void ConversationPage::toggleTranslation(int sequence, bool unfolded) {
    if (sequence < 0 || sequence >= static_cast<int>(_balloons.size()))
        return;
    SpeechBalloon& balloon = *_balloons[static_cast<std::size_t>(sequence)];
    // Several balloons may be folding at once, so each animation's handle is kept until it ends,
    // and the frame callback restacks as long as one is left.
    _unfoldings.push_back(unfolded ? balloon.expand() : balloon.callapse());
    _isUnfolding = true;
}

void ConversationPage::restack() {
    float y = BALLOON_GAP;
    for (auto* balloon : _balloons) {
        balloon->setY(y);
        y += balloon->getVisibleHeight() + BALLOON_GAP;
    }
    // The spacer after the last line: room for the last line to scroll up to the top like the
    // others, and no further.
    const float view = _list->viewSize().y;
    const float lastTop = _balloons.empty() ? 0.0f : _balloons.back()->y();
    // Take a gap of 10, balloons 100 and 80 high and a view of 500. They stand at 10 and 120, and
    // y ends at 210. The content becomes max(210, 120 - 10 + 500) = 610, so the list scrolls by at
    // most 110, just what scrollToBalloon asks for the last line.
    _list->setContentSize(engine::Vec2{_list->viewSize().x, std::max(y, lastTop - BALLOON_GAP + view)});
}

void ConversationPage::openInfo(int sequence) {
    // Only one card is open at a time, and a second request is ignored until it is closed.
    if (infoCard() || !_ui.popUps || sequence < 0 || sequence >= static_cast<int>(_balloons.size()))
        return;
    const InfoRecord* record =
        SpeechBalloon::infoFor(_balloons[static_cast<std::size_t>(sequence)]->koreanSource(), _chapter.info);
    if (!record)
        return;
    auto card = makeInfoCard(_ui, *record, _stageHeight - CARD_BELOW_STAGE, [this] { closeInfo(); });
    // The token is taken before the card is moved into the pop-up manager, which owns it from then
    // on. The page keeps just a pointer and this token.
    _infoAlive = card->lifetime().weak();
    _infoCard = &_ui.popUps->addPopUp(std::move(card));
}

void ConversationPage::closeInfo() {
    // May be called with no card open, as hide and the destructor do; infoCard then gives null and
    // nothing is removed.
    if (auto* card = infoCard(); card && _ui.popUps)
        _ui.popUps->removePopUp(*card);
    _infoCard = nullptr;
}

} // namespace app
