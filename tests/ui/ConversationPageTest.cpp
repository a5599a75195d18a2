// The conversation page as a learner meets it, by taps from the main menu into a chapter: the
// variants and recordings chosen by the avatar's gender, the thought balloon, the play control's
// automatic playback with its interruptions, unfolding translations, the partner's costume, the
// info card, and every chapter's conversation played to its end. The app runs on the built
// installation folder with the audio double, which ends or breaks a clip when the test says.
#include "src/view/study/ConversationPage.h"

#include "engine/display/Image.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/ScrollContainer.h"
#include "engine/ui/ToggleButton.h"
#include "src/Root.h"
#include "src/app/AppSettings.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/SubTitles.h"
#include "src/app/ViewID.h"
#include "src/component/AvatarContainer.h"
#include "src/component/ImageBallon.h"
#include "src/view/StudyView.h"
#include "tests/ui/StudySupport.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace app::testing {
namespace {

using Mode = SpeechBalloon::Mode;

// Stored before the boot, this code makes the learner a man. Without it the flow runs with a
// woman's avatar, so tests about the woman's recordings set nothing.
const std::vector<int> MALE_AVATAR{0, 1, 1, 2, 0, 1, 0, 0, -1, -1, -1, -1, -1};
// One inner list for each lesson, one entry for each chapter: eight chapters of lesson 1 and seven
// of lesson 2, all at 100. Tests that go into lesson 3 set this first.
const std::vector<std::vector<int>> TWO_LESSONS_DONE{std::vector<int>(8, 100), std::vector<int>(7, 100)};

struct ConversationFlow : StudyScreenFixture {
    // Boots the app itself, so progress and the avatar code have to be set before this call. The
    // wait at the end outlasts the entrance, which a test of the entrance therefore has to reach
    // by another way.
    void openConversation(int lesson, int chapter) {
        bootToMenu();
        openChapter(lesson, chapter);
        // The scene and the list have come in.
        ui().advance(1.2);
    }

    // Asks the study screen afresh on each call instead of keeping a pointer, because the page
    // exists only once the study screen has built its pages. Call it only while that screen is up.
    [[nodiscard]] ConversationPage& page() const {
        auto* conversation = dynamic_cast<ConversationPage*>(study()->conversationPage());
        EXPECT_NE(conversation, nullptr);
        return *conversation;
    }

    // The sequence is the line's zero-based place in the chapter, the same number as in its clip
    // name. A number past the end, or a negative one turned huge by the cast, makes at() throw.
    [[nodiscard]] SpeechBalloon& balloon(int sequence) const {
        return *page().balloons().at(static_cast<std::size_t>(sequence));
    }

    // Scrolls the list so the balloon stands in view, as a learner's drag would leave it.
    void bringIntoView(int sequence) {
        // Leaves 20 above the balloon and never scrolls above the top: a balloon at 300 gives 280,
        // one at 12 gives 0 instead of -8.
        page().list().setScrollPosition({0, std::max(0.0f, balloon(sequence).y() - 20)});
        ui().advance(0.05);
    }

    // Scrolls first, since a touch can only land on a balloon that is on the screen. A failed
    // ASSERT leaves just this helper; the test that called it goes on to its next line.
    void tapBalloon(int sequence) {
        bringIntoView(sequence);
        ASSERT_TRUE(ui().tap(balloon(sequence).bubble()));
        ui().advance(0.05);
    }

    // The same button starts and stops playback, so what a press does depends on the state before
    // it. Tests check isPlaying() or the skin around a press for that reason.
    void pressPlay() {
        ASSERT_TRUE(ui().tap(page().playButton()));
        ui().advance(0.05);
    }

    // The clip playing, as a name below the package's "sound" folder without ".mp3"; empty for none.
    [[nodiscard]] std::string playingClip() const {
        // No clip becomes an empty string, so a test can compare silence and a clip name in the
        // same way.
        auto clip = audio->currentClip();
        return clip ? clipNameOf(*clip) : std::string();
    }

    // Turns the file below "sound/conv/Ls1/ch1/d0.mp3" into "conv/Ls1/ch1/d0". The generic form
    // keeps forward slashes on every platform, which the expected names are written with.
    [[nodiscard]] std::string clipNameOf(const std::filesystem::path& file) const {
        return file.lexically_relative(installFolder() / "sound").replace_extension().generic_string();
    }

    // "btn_play_s" is the skin while the control plays and "btn_play_n" the one while it is
    // stopped.
    [[nodiscard]] std::string playSkin() const { return page().playButton().upSkin(); }

    // Ends the clip as if it had played through, and lets the next line scroll into place.
    void finishClip() {
        // The double holds a clip until told to end it, so a test walks through a conversation one
        // line per call, however long the recordings are.
        ASSERT_TRUE(audio->finishCurrent());
        ui().advance(0.25);
    }

    // Tests compare this list exactly with a list of 1.0, so undimming has to set full opacity and
    // not merely come close to it.
    [[nodiscard]] std::vector<float> alphas() const {
        std::vector<float> out;
        for (auto* b : page().balloons())
            out.push_back(b->alpha());
        return out;
    }

    // Reads the same installed data the app runs on, so expected texts and counts follow the
    // package and are not copied into the tests. A file that cannot be read makes the parser
    // throw, which fails the test.
    [[nodiscard]] nlohmann::json packageJson(const std::string& name) const {
        std::ifstream in(installFolder() / "json" / (name + ".json"));
        return nlohmann::json::parse(in);
    }
};

// Two marks vary independently for a man: the "m" folder for his own lines, and the trailing "a"
// for lines with a variant, whoever speaks. A woman's names carry neither.
TEST(ConversationNames, RecordingsFollowTheLearnersGenderAndTheLinesSpeaker) {
    struct Case {
        LearnerGender gender;
        Mode mode;
        bool hasAlt;
        const char* clip;
    };
    const Case cases[] = {
        {LearnerGender::Male, Mode::Learner, false, "conv/Ls1/m/ch1/d1"},
        {LearnerGender::Male, Mode::Learner, true, "conv/Ls1/m/ch1/d1a"},
        {LearnerGender::Male, Mode::Partner, true, "conv/Ls1/ch1/d1a"},
        {LearnerGender::Male, Mode::Partner, false, "conv/Ls1/ch1/d1"},
        {LearnerGender::Female, Mode::Learner, true, "conv/Ls1/ch1/d1"},
        {LearnerGender::Female, Mode::Partner, true, "conv/Ls1/ch1/d1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        EXPECT_EQ(ConversationPage::clipName(0, 0, 1, c.gender, c.mode, c.hasAlt), c.clip);
    }
    // Lesson and chapter are raised by one but the line is not: 4, 7 and 11 become "Ls5", "ch8"
    // and "d11".
    EXPECT_EQ(ConversationPage::clipName(4, 7, 11, LearnerGender::Male, Mode::Learner, false),
              "conv/Ls5/m/ch8/d11");
    EXPECT_EQ(ConversationPage::partnerSkin("택시기사"), "cloth_MtexiDriver");
    EXPECT_EQ(ConversationPage::partnerSkin("기념품"), "cloth_WshopAssistant");
    EXPECT_EQ(ConversationPage::partnerSkin("선생님"), "") << "an unknown speaker wears the empty skin name";
    // The results do not follow one factor of the height: with true as second argument 1100 gives
    // 605, which is 55 percent, while 854 gives 520, about 61 percent.
    EXPECT_EQ(ConversationPage::splitLine(1138, false), 635.0f);
    EXPECT_EQ(ConversationPage::splitLine(854, true), 520.0f);
    EXPECT_EQ(ConversationPage::splitLine(1100, true), 605.0f);
}

TEST(ConversationNames, TextsInfoAndPicturesOfALine) {
    // The woman gets the second text. The data opens its emphasis with a "b" tag and closes it
    // with an "f" tag, and both have to be rewritten into a matching font pair for the label.
    EXPECT_EQ(SpeechBalloon::koreanText("다니엘 씨<b>처럼</f>", "안나 씨<b>처럼</f>", LearnerGender::Female),
              "안나 씨<font color=\"#1C8084\">처럼</font>");
    EXPECT_EQ(SpeechBalloon::koreanText("다니엘 씨", "안나 씨", LearnerGender::Male), "다니엘 씨");
    // The variant here is one syllable but three bytes in UTF-8, so a rule that counts bytes has
    // to allow for that to reach the same answer.
    EXPECT_EQ(SpeechBalloon::koreanText("네.", "응", LearnerGender::Female), "네.")
        << "one character is no variant";
    // An empty variant falls back to the common translation, so a woman never faces a blank line.
    EXPECT_EQ(SpeechBalloon::translationText({1, "Daniel", ""}, LearnerGender::Female), "Daniel");
    EXPECT_EQ(SpeechBalloon::translationText({1, "Daniel", "Anna"}, LearnerGender::Female), "Anna");

    const std::vector<InfoRecord> records{{1, "한옥", "전통 집", "글"}, {2, "전주 한옥마을", "마을", "글"}};
    // The emphasis tags inside the underlined part are dropped before the words are compared with
    // the titles; left in, they would keep this line from matching its record.
    EXPECT_EQ(SpeechBalloon::underlinedWords("어서 오세요! <u>전주 <b>한옥</f>마을</u>에"), "전주 한옥마을");
    // The first record's title, "한옥", is contained in the underlined words too, yet the second
    // record is chosen. Finding a title somewhere inside the words is therefore not enough for a
    // match.
    EXPECT_EQ(SpeechBalloon::infoFor("<u>전주 한옥마을</u>에 오신", records)->code, 2);
    EXPECT_EQ(SpeechBalloon::infoFor("<u>경복궁</u>", records)->code, 1) << "no title matches: the first";
    // With no records there is no first one to fall back on, so the result is null and callers
    // have to test for it.
    EXPECT_EQ(SpeechBalloon::infoFor("<u>한옥</u>", {}), nullptr);

    // An empty field yields no names at all, not a list with one empty name, so a line without
    // pictures can be told by its empty list.
    EXPECT_EQ(SpeechBalloon::pictureNames(""), std::vector<std::string>{});
    EXPECT_EQ(SpeechBalloon::pictureNames("kimbab,bdcake"), (std::vector<std::string>{"kimbab", "bdcake"}));
    EXPECT_EQ(SpeechBalloon::pictureNames("kimbab, bdcake"), (std::vector<std::string>{"kimbab", " bdcake"}))
        << "taken as written";
}

// Lesson 1, chapter 1: line 0 is the owner's greeting with a variant for Anna, line 1 the
// learner's answer without one.
TEST_F(ConversationFlow, AManHearsHisOwnRecordingsAndReadsTheLinesForDaniel) {
    // Stored before the boot so that the app comes up with the man's avatar and the page picks
    // texts and clips for him.
    ASSERT_TRUE(LocalSaveData::setAvatarTypes(MALE_AVATAR));
    openConversation(0, 0);
    EXPECT_NE(balloon(0).koreanLabel().plainText().find("다니엘"), std::string::npos);
    tapBalloon(1);
    EXPECT_EQ(playingClip(), "conv/Ls1/m/ch1/d1");
    tapBalloon(0);
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d0a");
    // A name can match the expected pattern and still have no recording, so the files asked for
    // are also looked up on disk.
    for (const auto& file : audio->playedFiles())
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(ConversationFlow, AWomanHearsTheUnmarkedRecordingsAndReadsTheLinesForAnna) {
    openConversation(0, 0);
    EXPECT_NE(balloon(0).koreanLabel().plainText().find("안나"), std::string::npos);
    ASSERT_NE(balloon(0).translationLabel(), nullptr);
    EXPECT_NE(balloon(0).translationLabel()->plainText().find("Anna"), std::string::npos);
    tapBalloon(0);
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d0");
    tapBalloon(1);
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d1");
}

TEST_F(ConversationFlow, TheKoreanInterfaceShowsTheEnglishTranslations) {
    ASSERT_EQ(AppSettings::sysLanguage, "ko");
    openConversation(0, 1);
    // The app's own language is Korean here, which would leave nothing to translate into, so the
    // page is expected to draw on the English file.
    const auto english = packageJson("conversation_en")["ls1"];
    std::vector<std::string> expected;
    // Chapters count from one in the data, so the page opened as chapter 1 matches records with 2.
    // The learner is a woman, hence the variant wherever one is filled in and the common text
    // elsewhere.
    for (const auto& record : english)
        if (record["ch"] == 2)
            expected.push_back(record["alt"].get<std::string>().empty() ? record["dlg"].get<std::string>()
                                                                        : record["alt"].get<std::string>());
    // Checked before the loop, which uses the same index for both lists and would run past the end
    // of a shorter one.
    ASSERT_EQ(page().balloons().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_NE(page().balloons()[i]->translationLabel(), nullptr);
        EXPECT_EQ(page().balloons()[i]->translationLabel()->plainText(), expected[i]);
    }
}

// Goes step by step to the chapter because openConversation() would wait 1.2 seconds and miss the
// entrance.
TEST_F(ConversationFlow, TheSceneComesInAndTheFiguresStartIdle) {
    bootToMenu();
    openChapterList(0);
    tapChapter(0);
    waitForChapterFolder();
    // The pages are built once the goal has stood its time; the entrance starts then.
    for (int i = 0; i < 200 && !study()->hasPages(); ++i)
        ui().advance(1.0 / 60);
    // The loop above stops at the first frame with pages, or after 200 frames, about 3.3 seconds.
    // The times below thus count from the start of the entrance and not from the tap.
    ASSERT_TRUE(study()->hasPages());
    const float split = ConversationPage::splitLine(static_cast<float>(AppSettings::height), false);
    auto& lower = *page().findByName("conversationLower");
    auto& figures = *page().findByName("conversationFigures");
    // The entrance has two stages: after 0.3 seconds the lower part stands at the split line while
    // the list is still off the stage, and by 1.1 seconds the list has arrived too.
    ui().advance(0.3);
    EXPECT_FLOAT_EQ(lower.y(), split);
    EXPECT_GT(page().list().y(), static_cast<float>(AppSettings::height) - 1)
        << "the list waits below the stage";
    ui().advance(0.8);
    EXPECT_FLOAT_EQ(page().list().y(), split);
    EXPECT_FLOAT_EQ(figures.y(), 0.0f);

    AvatarContainer* avatar = Services::avatar();
    ASSERT_TRUE(avatar && avatar->isBuilt());
    // The app has one avatar, and the scene borrows it instead of making its own. That is why
    // leaving the screen has to hand it back at its normal size.
    EXPECT_TRUE(figures.isAncestorOf(*avatar)) << "the learner's own avatar stands in the scene";
    EXPECT_EQ(avatar->currentAniName(), "normal");
    EXPECT_FLOAT_EQ(avatar->scaleX(), ConversationPage::FIGURE_SCALE);
    ASSERT_NE(page().partner(), nullptr);
    EXPECT_EQ(page().partner()->animationState().current()->name(), "normal");
    EXPECT_TRUE(page().partner()->animationState().isLooping());
    // The partner is dressed for the first line before anything is played.
    EXPECT_EQ(page().partner()->skeleton().skin()->name(), "cloth_MlodgingOwner") << "주인 speaks first";
}

TEST_F(ConversationFlow, TheLearnersLineGesturesTwiceAndThePartnerAnswersAtItsOwnSpeed) {
    openConversation(0, 0);
    AvatarContainer& avatar = *Services::avatar();
    // The learner's line is tapped first so that the later return to "normal" on the partner's
    // line is a real change and not the state left from the opening.
    tapBalloon(1);
    EXPECT_EQ(avatar.currentAniName(), "nod");
    EXPECT_FALSE(page().thoughtBalloon().isShowing()) << "a line without pictures hides the balloon";
    tapBalloon(0);
    EXPECT_EQ(avatar.currentAniName(), "normal") << "a tapped partner line sends the learner back to idle";
    auto& partner = *page().partner();
    EXPECT_EQ(partner.animationState().current()->name(), "hello2");
    EXPECT_FLOAT_EQ(partner.animationState().speed(), ConversationPage::PARTNER_SPEED);
    // Two plays, then it holds still, off the clock.
    ui().advance(2 * partner.animationState().current()->duration() / ConversationPage::PARTNER_SPEED + 0.1);
    // Two plays last twice the duration divided by the speed: 1.5 seconds at half speed would take
    // 6. The extra 0.1 steps just past the end, where the figure must be held and no longer driven
    // by the clock.
    EXPECT_TRUE(partner.animationState().isHeld());
    EXPECT_FALSE(partner.isOnClock());
    // The owner's line shows the 한옥 from the partner's side.
    ui().advance(0.8);
    // The wait before this lets the balloon finish appearing, which takes about three quarters of
    // a second. The partner's bubbles rise on the right, and those on the left must stay unseen.
    EXPECT_EQ(page().thoughtBalloon().pictureName(), "hanok");
    EXPECT_FLOAT_EQ(page().thoughtBalloon().findByName("thinkBubbleRight0")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(page().thoughtBalloon().findByName("thinkBubbleLeft0")->alpha(), 0.0f);
}

TEST_F(ConversationFlow, APictureChangesToTheSecondAfterASecond) {
    // Lesson 3 is reached only with the two lessons before it done, and the progress has to be in
    // place before the boot.
    setProgress(TWO_LESSONS_DONE);
    openConversation(2, 1); // line 2: "rain,umbrella"
    ASSERT_EQ(balloon(2).images(), (std::vector<std::string>{"rain", "umbrella"}));
    tapBalloon(2);
    ImageBallon& thought = page().thoughtBalloon();
    EXPECT_EQ(thought.pictureName(), "rain");
    // Tapping already spent 0.05 seconds, so this stands at 0.95, just before the first picture
    // starts to go.
    ui().advance(0.9);
    EXPECT_EQ(thought.pictureName(), "rain");
    EXPECT_FLOAT_EQ(thought.picture().alpha(), 1.0f);
    // Now at 1.45 seconds. The name stays "rain" for as long as that picture is fading out.
    ui().advance(0.5); // halfway out
    EXPECT_EQ(thought.pictureName(), "rain");
    EXPECT_GT(thought.picture().alpha(), 0.2f);
    EXPECT_LT(thought.picture().alpha(), 0.8f);
    // At 1.95 seconds the picture has been swapped, and its low opacity shows that the change
    // happens while nothing is visible, so the learner sees no jump.
    ui().advance(0.5); // the second has come, fading in
    EXPECT_EQ(thought.pictureName(), "umbrella");
    EXPECT_LT(thought.picture().alpha(), 0.5f);
    ui().advance(0.8);
    EXPECT_FLOAT_EQ(thought.picture().alpha(), 1.0f);
    EXPECT_EQ(thought.pictureName(), "umbrella");
}

// The thought balloon as the game uses it too: its appearance from one side, step by step, its
// hiding that also stops a picture change, and the bonus gold.
TEST_F(ConversationFlow, TheThoughtBalloonAppearsFromItsSideAndHidesAtOnce) {
    openConversation(0, 0);
    ImageBallon& thought = page().thoughtBalloon();
    auto alpha = [&](const char* part) {
        return thought.findByName(part)->alpha();
    };
    // Two pictures are given so that a change is pending when the balloon is hidden later; with
    // one there would be nothing for hide() to stop.
    thought.setImages({"hanok", "map"});
    thought.show(ImageBallon::Direction::Left);
    // The checks follow the running total of 0.1, 0.3, 0.55 and 0.75 seconds: small bubble, next
    // bubble, big bubble, then the picture. Each part is still unseen while the one before it
    // appears.
    ui().advance(0.1);
    EXPECT_GT(alpha("thinkBubbleLeft0"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("thinkBubbleLeft1"), 0.0f);
    ui().advance(0.2);
    EXPECT_FLOAT_EQ(alpha("thinkBubbleLeft0"), 1.0f);
    EXPECT_GT(alpha("thinkBubbleLeft1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("thinkBubbleBig"), 0.0f);
    ui().advance(0.25); // 0.55 s: the big bubble comes, the picture not yet
    EXPECT_GT(alpha("thinkBubbleBig"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("ballonContent"), 0.0f);
    ui().advance(0.2);
    EXPECT_FLOAT_EQ(alpha("thinkBubbleBig"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("ballonContent"), 1.0f);
    for (const char* right : {"thinkBubbleRight0", "thinkBubbleRight1"})
        EXPECT_FLOAT_EQ(alpha(right), 0.0f) << right;

    thought.hide();
    EXPECT_FALSE(thought.isShowing());
    EXPECT_FLOAT_EQ(alpha("ballonContent"), 0.0f);
    // With the 0.75 seconds before hiding, this goes well past the time at which the second
    // picture would have come in.
    ui().advance(2.0);
    EXPECT_EQ(thought.pictureName(), "hanok") << "hiding stopped the change";
    EXPECT_FALSE(thought.isShowing());

    thought.setGoldImage();
    EXPECT_EQ(thought.pictureName(), ImageBallon::GOLD_PICTURE);
    EXPECT_FLOAT_EQ(thought.picture().scaleX(), ImageBallon::GOLD_SCALE);
    // The size is taken before scaling, so the gold scale is multiplied in to find the picture's
    // middle, which has to fall on the middle of the big bubble.
    const float middle = thought.picture().x() + thought.picture().size().x * ImageBallon::GOLD_SCALE / 2;
    EXPECT_NEAR(middle, ImageBallon::BIG_WIDTH / 2, 0.5f);
    // Follows the gold on purpose: an unknown name has to clear the picture shown before, not
    // leave it standing.
    thought.setImages({"no_such_picture"});
    EXPECT_EQ(thought.pictureName(), "");
    EXPECT_FALSE(thought.picture().isVisible()) << "a name the chapter lacks leaves the balloon empty";
}

TEST_F(ConversationFlow, ThePlayControlPlaysEveryLineInTurnAndDimsTheOthers) {
    openConversation(0, 0);
    pressPlay();
    EXPECT_EQ(playSkin(), "btn_play_s");
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d0");
    // The list's elastic edges are off while the control scrolls it, and come back when playback
    // stops.
    EXPECT_FALSE(page().list().hasElasticEdges());
    EXPECT_FLOAT_EQ(balloon(0).alpha(), 1.0f);
    EXPECT_FLOAT_EQ(balloon(1).alpha(), ConversationPage::DIMMED_ALPHA);
    finishClip();
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d1");
    EXPECT_FLOAT_EQ(balloon(0).alpha(), ConversationPage::DIMMED_ALPHA);
    EXPECT_FLOAT_EQ(balloon(1).alpha(), 1.0f);
    // The scroll position is the balloon's own place less the gap, so a balloon at 260 is reached
    // at 240.
    EXPECT_NEAR(page().list().scrollPosition().y, balloon(1).y() - ConversationPage::BALLOON_GAP, 0.5f)
        << "the line playing stands 20 below the list's top";
}

TEST_F(ConversationFlow, SwipingAwayStopsTheLineAndOnePressBackStopsTheControl) {
    openConversation(0, 0);
    pressPlay();
    finishClip();
    ASSERT_EQ(playingClip(), "conv/Ls1/ch1/d1");
    swipe(1);
    EXPECT_EQ(playingClip(), "") << "the grammar page stops the voice";
    swipe(-1);
    ASSERT_EQ(study()->currentPage(), 0);
    EXPECT_TRUE(page().isVisible());
    // Leaving the page silences the clip without resetting the control, so after coming back one
    // press only stops it and a second is needed to hear the line.
    EXPECT_TRUE(page().isPlaying()) << "the control still shows its playing state";
    EXPECT_EQ(playSkin(), "btn_play_s");
    pressPlay();
    EXPECT_FALSE(page().isPlaying());
    EXPECT_EQ(playSkin(), "btn_play_n");
    EXPECT_TRUE(page().list().hasElasticEdges());
    // Stopping has to restore every balloon, the dimmed ones included.
    EXPECT_EQ(alphas(), std::vector<float>(page().balloons().size(), 1.0f));
    pressPlay();
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d1") << "the interrupted line plays again";
}

TEST_F(ConversationFlow, TappingALineDuringPlaybackPlaysItAloneAndPlaybackResumesFromIt) {
    openConversation(0, 0);
    pressPlay();
    finishClip();
    tapBalloon(3);
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d3");
    EXPECT_FALSE(page().isPlaying());
    EXPECT_EQ(playSkin(), "btn_play_n");
    EXPECT_TRUE(page().list().hasElasticEdges());
    EXPECT_EQ(alphas(), std::vector<float>(page().balloons().size(), 1.0f));
    finishClip();
    EXPECT_EQ(playingClip(), "") << "the tapped line plays once";
    pressPlay();
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d3");
}

TEST_F(ConversationFlow, ALineWhoseRecordingCannotBeLoadedCountsAsHeard) {
    openConversation(0, 0);
    // Marked before the line's turn comes, so the failure is met when playback tries to load it.
    audio->setMissing(installFolder() / "sound/conv/Ls1/ch1/d1.mp3");
    pressPlay();
    finishClip();
    // Silence alone does not mean stopped: the line is current and the control still plays,
    // waiting out a fixed time in place of the clip's end.
    EXPECT_EQ(playingClip(), "");
    EXPECT_EQ(page().currentSequence(), 1);
    EXPECT_TRUE(page().isPlaying());
    // finishClip() already let 0.25 seconds go by, so this full wait is sure to pass the moment at
    // which the next line starts.
    ui().advance(ConversationPage::SILENT_LINE_SECONDS);
    EXPECT_EQ(playingClip(), "conv/Ls1/ch1/d2") << "the lines go on";
    EXPECT_TRUE(page().isPlaying());

    // Stopped meanwhile, the silent line does not carry playback on.
    page().list().setScrollPosition({0, 0});
    audio->setMissing(installFolder() / "sound/conv/Ls1/ch1/d3.mp3");
    finishClip();
    ASSERT_EQ(page().currentSequence(), 3);
    pressPlay();
    ui().advance(ConversationPage::SILENT_LINE_SECONDS + 0.5);
    EXPECT_FALSE(page().isPlaying());
    EXPECT_EQ(playingClip(), "");
}

TEST_F(ConversationFlow, UnfoldingATranslationMovesTheLaterBalloonsWithIt) {
    openConversation(0, 0);
    const auto& balloons = page().balloons();
    std::vector<float> before;
    for (auto* b : balloons)
        before.push_back(b->y());
    SpeechBalloon& first = balloon(0);
    // The full growth is the distance each later balloon must have moved at the end; the 20
    // demanded below rules out a fold too small to show anything.
    const float growth = first.unfoldedHeight() - first.foldedHeight();
    ASSERT_GT(growth, 20.0f);
    ASSERT_TRUE(ui().tap(*first.translationToggle()));
    EXPECT_TRUE(first.isUnfolded());
    EXPECT_TRUE(first.translationLabel()->isVisible());
    EXPECT_TRUE(page().isUnfolding());
    float lastShift = 0.0f;
    // Six steps of 0.05 cover the first 0.3 seconds while the balloon is still opening; the 0.1
    // after the loop brings it to its end.
    for (int frame = 0; frame < 6; ++frame) {
        ui().advance(0.05);
        const float shift = balloons[1]->y() - before[1];
        EXPECT_GE(shift, lastShift) << "frame " << frame;
        // The first balloon's height and the shift of those below must agree in every frame, or
        // the balloons would overlap or drift apart during the movement.
        EXPECT_NEAR(first.getVisibleHeight() - first.foldedHeight(), shift, 0.01f) << "frame " << frame;
        for (std::size_t i = 2; i < balloons.size(); ++i)
            EXPECT_FLOAT_EQ(balloons[i]->y(), before[i] + shift) << "frame " << frame << ", balloon " << i;
        lastShift = shift;
    }
    EXPECT_GT(lastShift, 0.0f);
    ui().advance(0.1);
    EXPECT_FALSE(page().isUnfolding());
    EXPECT_FLOAT_EQ(balloons[1]->y(), before[1] + growth);
    EXPECT_FLOAT_EQ(balloons.back()->y(), before.back() + growth);

    ASSERT_TRUE(ui().tap(*first.translationToggle()));
    // On folding, the text goes at once while the height shrinks over time; otherwise it would
    // stick out of the closing balloon.
    EXPECT_FALSE(first.translationLabel()->isVisible());
    ui().advance(0.4);
    EXPECT_FLOAT_EQ(balloons[1]->y(), before[1]);
    EXPECT_FLOAT_EQ(first.getVisibleHeight(), first.foldedHeight());
}

TEST_F(ConversationFlow, LessonThreeKeepsTheShopAssistantFromLineFiveOn) {
    setProgress(TWO_LESSONS_DONE);
    openConversation(2, 1); // 유진 first; line 4 is the learner's, 5, 7 and 9 the assistant's
    auto& partner = *page().partner();
    // A figure without a skin reads as an empty name, so a missing costume shows as a plain
    // mismatch instead of a crash.
    auto skin = [&] {
        return partner.skeleton().skin() ? partner.skeleton().skin()->name() : std::string();
    };
    EXPECT_EQ(skin(), "cloth_Weugene");
    pressPlay();
    std::vector<std::string> costumes;
    std::vector<std::string> animations;
    for (int line = 0; line < static_cast<int>(page().balloons().size()); ++line) {
        // Each line's costume and animation are taken before its clip is ended, because
        // finishClip() moves straight on to the next line.
        ASSERT_EQ(page().currentSequence(), line);
        costumes.push_back(skin());
        animations.push_back(partner.animationState().current()->name());
        finishClip();
    }
    EXPECT_EQ(costumes, (std::vector<std::string>{
                            "cloth_Weugene", "cloth_Weugene", "cloth_Weugene", "cloth_Weugene",
                            "cloth_MshopAssistant", "cloth_MshopAssistant", "cloth_MshopAssistant",
                            "cloth_MshopAssistant", "cloth_MshopAssistant", "cloth_MshopAssistant"}));
    EXPECT_EQ(animations[4], "normal") << "the learner's line 5 makes the assistant stand by";
    EXPECT_EQ(animations[5], "hello2") << "the assistant greets on line 6";
    EXPECT_EQ(animations[7], balloon(7).animationName());
    // A tapped earlier line keeps the assistant too.
    tapBalloon(2);
    EXPECT_EQ(skin(), "cloth_MshopAssistant");
}

TEST_F(ConversationFlow, TheInfoCardShowsTheRecordAboutTheLinesOwnWords) {
    setProgress(TWO_LESSONS_DONE);
    openConversation(2, 0); // "<u>전주 한옥마을</u>에 오신 걸 환영해요"
    auto* info = balloon(0).infoButton();
    ASSERT_NE(info, nullptr);
    // The button exists only for a line with something to explain, so it is null elsewhere.
    EXPECT_EQ(balloon(1).infoButton(), nullptr);
    ASSERT_TRUE(ui().tap(*info));
    ui().advance(0.6);
    ASSERT_NE(page().infoCard(), nullptr);
    EXPECT_EQ(labelOf("infoTitle"), "전주 한옥마을");
    EXPECT_NE(labelOf("infoDescription").find("전주"), std::string::npos);
    // The place's record is the second in the file. Reading the source from there shows that the
    // title decided, since falling back would have given the first.
    EXPECT_EQ(labelOf("infoSource"), packageJson("info_conv")[1]["source"].get<std::string>());
    EXPECT_NE(ui().find("cPicture"), nullptr);
    // The back key closes the card, not the chapter.
    ui().back();
    ui().advance(0.6);
    EXPECT_EQ(page().infoCard(), nullptr);
    EXPECT_FALSE(Services::popUps()->isAnyOpen());
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW);

    // Opening it again from the same button shows that closing left the page ready for another
    // card; this time it is closed by its cross.
    ASSERT_TRUE(ui().tap(*info));
    ui().advance(0.6);
    ASSERT_TRUE(ui().tap("btn_close_cross"));
    ui().advance(0.1);
    EXPECT_EQ(page().infoCard(), nullptr);
    EXPECT_EQ(ui().find("infoCard"), nullptr) << "removed and disposed";
}

TEST_F(ConversationFlow, LeavingStopsTheVoiceAndGivesTheAvatarBackAtItsSize) {
    openConversation(0, 0);
    pressPlay();
    ASSERT_NE(playingClip(), "");
    ASSERT_TRUE(ui().tap("btn_back"));
    // The voice ends with the tap, while the screen is still playing its exit; the change of
    // screen comes within the next 0.1 seconds.
    ui().advance(0.05);
    EXPECT_EQ(playingClip(), "");
    EXPECT_EQ(activeScreen(), ViewID::STUDY_VIEW) << "the exit plays first";
    ui().advance(0.1);
    EXPECT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
    ui().advance(0.5);
    // In the scene the avatar stands at FIGURE_SCALE, and the screens that use it next expect it
    // at 1.
    EXPECT_FLOAT_EQ(Services::avatar()->scaleX(), 1.0f);
}

TEST_F(ConversationFlow, BackFromPracticeTheSceneStandsAtOnceOnTheFirstLine) {
    openConversation(0, 0);
    pressPlay();
    finishClip();
    // The conversation is page 0, so as many swipes as there are grammar pages end on the last of
    // them, where the practice button is.
    swipe(study()->grammarPageCount());
    ui().advance(0.3);
    ASSERT_TRUE(ui().tap("btn_test_n"));
    ui().advance(0.5);
    ASSERT_EQ(activeScreen(), ViewID::PRACTICE_VIEW);
    EXPECT_EQ(playingClip(), "");
    ui().back();
    // Only 0.05 seconds pass, far less than the entrance needs, so the list can stand at the split
    // line only if the scene was put there directly.
    ui().advance(0.05);
    ASSERT_EQ(activeScreen(), ViewID::STUDY_VIEW);
    const float split = ConversationPage::splitLine(static_cast<float>(AppSettings::height), false);
    EXPECT_FLOAT_EQ(page().list().y(), split);
    EXPECT_FLOAT_EQ(page().findByName("conversationLower")->y(), split);
    EXPECT_FALSE(page().isPlaying());
    EXPECT_EQ(page().currentSequence(), 0);
}

// Every chapter's conversation, played with the control to its end, each clip ending at once:
// every line is asked for in turn under its own name, which the package holds, and the control
// stops at the end.
struct EveryConversation : ConversationFlow {
    // Boots once and walks through all the lessons in the same run, going back to the list after
    // each chapter, so whatever a conversation leaves behind would upset the next.
    void playEveryChapter() {
        // Marks the chapters of all five lessons as done, so none of them is closed to the walk.
        setProgress({std::vector<int>(8, 100), std::vector<int>(7, 100), std::vector<int>(8, 100),
                     std::vector<int>(8, 100), std::vector<int>(8, 100)});
        bootToMenu();
        const auto main = packageJson("conversation_main");
        tapAndSettle(ViewEvent::SHOW_LESSON_LIST_VIEW, ViewID::LESSON_LIST_VIEW);
        int chapters = 0;
        for (int lesson = 0; lesson < 5; ++lesson) {
            tapAndSettle("lesson" + std::to_string(lesson + 1), ViewID::CHAPTER_LIST_VIEW);
            // The number of chapters comes from the app's own subtitles, the lists the learner
            // chooses from.
            const int count = static_cast<int>(SubTitles::data()[static_cast<std::size_t>(lesson)].size());
            for (int chapter = 0; chapter < count; ++chapter) {
                SCOPED_TRACE("lesson " + std::to_string(lesson + 1) + " chapter " +
                             std::to_string(chapter + 1));
                tapChapter(chapter);
                waitForChapterFolder();
                ui().advance(2.5);
                ASSERT_NE(study(), nullptr);
                // An ASSERT that fails in there leaves only that function; the walk carries on,
                // and the trace tells which chapter failed.
                playToTheEnd(main["ls" + std::to_string(lesson + 1)], lesson, chapter);
                ASSERT_TRUE(ui().tap("btn_back"));
                ui().advance(0.8);
                ASSERT_EQ(activeScreen(), ViewID::CHAPTER_LIST_VIEW);
                ++chapters;
            }
            ui().back();
            ui().advance(0.5);
        }
        // The sum of 8, 7, 8, 8 and 8. Without it, a subtitle table that lost entries would
        // shorten the walk and still pass.
        EXPECT_EQ(chapters, 39);
    }

    // Takes the lesson's lines from the package and plays them on the page, then compares the
    // clips asked for with names worked out here, not through the page's own clipName().
    void playToTheEnd(const nlohmann::json& lessonLines, int lesson, int chapter) {
        std::vector<nlohmann::json> lines;
        for (const auto& line : lessonLines)
            if (line["ch"] == chapter + 1)
                lines.push_back(line);
        ASSERT_EQ(page().balloons().size(), lines.size());
        ASSERT_FALSE(lines.empty());
        // The double's list keeps growing over the whole walk, so its length now marks where this
        // chapter's clips begin.
        const std::size_t before = audio->playedFiles().size();
        pressPlay();
        ui().advance(0.2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_TRUE(page().isPlaying()) << "line " << i;
            // Each line, the last one too, scrolls up to stand 20 below the list's top.
            EXPECT_NEAR(page().list().scrollPosition().y,
                        page().balloons()[i]->y() - ConversationPage::BALLOON_GAP, 0.5f)
                << "line " << i;
            finishClip();
        }
        EXPECT_FALSE(page().isPlaying());
        EXPECT_EQ(playSkin(), "btn_play_n");
        EXPECT_EQ(page().currentSequence(), 0);
        EXPECT_TRUE(page().list().hasElasticEdges());
        EXPECT_EQ(alphas(), std::vector<float>(lines.size(), 1.0f));

        const std::vector<std::filesystem::path> played(
            audio->playedFiles().begin() + static_cast<long>(before), audio->playedFiles().end());
        // One clip for each line, none skipped or asked for twice; the loop below relies on the
        // equal lengths.
        ASSERT_EQ(played.size(), lines.size());
        const bool male = Services::avatar()->gender() == 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bool learners = lines[i]["spk"] == AppSettings::CONV_USER_STR;
            const bool hasAlt = !lines[i]["alt"].get<std::string>().empty();
            const std::string expected =
                "conv/Ls" + std::to_string(lesson + 1) + (male && learners ? "/m" : "") + "/ch" +
                std::to_string(chapter + 1) + "/d" + std::to_string(i) + (male && hasAlt ? "a" : "");
            EXPECT_EQ(clipNameOf(played[i]), expected);
            EXPECT_TRUE(std::filesystem::exists(played[i])) << played[i];
        }
    }
};

TEST_F(EveryConversation, PlaysToItsEndForAWoman) {
    playEveryChapter();
}

TEST_F(EveryConversation, PlaysToItsEndForAMan) {
    // Has to come before the walk, which boots the app with the avatar code stored by then.
    ASSERT_TRUE(LocalSaveData::setAvatarTypes(MALE_AVATAR));
    playEveryChapter();
}

} // namespace
} // namespace app::testing
