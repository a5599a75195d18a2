/*
 * Builds the avatar on a generated skeleton and checks what its settings do to slots, skin and
 * animation. A look travels as a code of thirteen numbers: it is parsed, handed to init(), and
 * ends up as setup colours on the slots, a skin name and a looping pose. The fixture supplies a
 * hand-driven clock and scripted random draws, so timings and drawn looks can be worked out
 * beforehand. Services has to be installed before the avatar is made, and the avatar must go
 * before Services is reset.
 */
#include "src/component/AvatarContainer.h"

#include "AvatarFixture.h"
#include "engine/display/Image.h"
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonNode.h"
#include "engine/skeleton/SkeletonReader.h"
#include "src/app/Services.h"

#include <gtest/gtest.h>

using app::AvatarCode;
using app::AvatarContainer;
using engine::Color;

namespace {

// Compares within a small tolerance and includes alpha, so a transparent slot never equals an
// opaque one of the same tint.
bool sameColor(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

// Holds what the avatar leans on: the asset folder, clock, calendar and random source are declared
// before it, so they outlive it even without TearDown().
struct AvatarTest : ::testing::Test {
    avatar_testing::AssetFolder folder;
    engine::skeleton::SkeletonClock clock;
    engine::ManualCalendar calendar;
    // Draws come in this order; each test that draws says which values it needs.
    engine::ScriptedRandom random{{0.5}};
    std::unique_ptr<AvatarContainer> avatar;

    void TearDown() override {
        // The avatar goes first, while the services it was made under are still installed; after
        // that Services lets go of its pointers into this fixture.
        avatar.reset();
        app::Services::resetForTests();
    }
    // Makes the avatar but does not build it, so a test can look at the first init() itself. A
    // test that needs its own skeleton or draws calls this before build().
    void open(const nlohmann::json& skeleton, std::vector<double> draws = {0.5}) {
        folder.open(skeleton);
        // Assigned in place: Services is given the address of this member, which stays the same
        // whatever script is loaded.
        random = engine::ScriptedRandom(std::move(draws));
        app::Services::Platform services;
        services.calendar = &calendar;
        services.random = &random;
        app::Services::install(services);
        avatar = std::make_unique<AvatarContainer>(*folder.store, clock);
    }
    // The standard fixture skeleton, unless the test opened its own folder first.
    void build(const std::string& code) {
        if (!avatar)
            open(avatar_testing::avatarSkeleton());
        // A second call builds the same avatar again. A failed ASSERT leaves just this helper, and
        // the calling test goes on.
        ASSERT_TRUE(avatar->init(AvatarContainer::parseCode(code)).ok());
    }

    engine::skeleton::Skeleton& skeleton() { return avatar->figure()->skeleton(); }
    // Reads the setup colour, the one a slot returns to on reset, not the colour it has at the
    // moment. A missing slot is reported as a failure, not dereferenced.
    Color setupColor(const std::string& slot) {
        auto* s = skeleton().findSlot(slot);
        EXPECT_NE(s, nullptr) << slot;
        return s ? s->setupColor() : Color{};
    }
    // Stricter than visible(): the colour must be the untinted default, where visible() accepts
    // any tint with some alpha.
    bool shown(const std::string& slot) {
        return sameColor(setupColor(slot), AvatarContainer::COLOR_DEFAULT);
    }
    bool hidden(const std::string& slot) { return setupColor(slot).a == 0.0f; }
    // The slots of a family whose setup colour is not transparent.
    std::vector<std::string> visible(const std::string& prefix) {
        // Names come out in the skeleton's slot order, which the expected lists follow. The match
        // is at the start of the name, so "man" does not pick up "woman" slots.
        std::vector<std::string> names;
        for (const auto& slot : skeleton().slots())
            if (slot.name().rfind(prefix, 0) == 0 && slot.setupColor().a > 0.0f)
                names.push_back(slot.name());
        return names;
    }
    const std::string& skinName() { return skeleton().skin()->name(); }
    // Steps in whole frames of 1/60 s and drops a remainder: 1.2 s is 72 frames.
    void advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            clock.advance(engine::Seconds{1.0 / 60.0});
    }
};

} // namespace

TEST(AvatarCode, FormsOfTheCode) {
    struct Case {
        std::string text;
        AvatarCode want;
    };
    // The short forms are filled up with -1, meaning no decoration. The last two rows sit on
    // either side of the limits: outfit 8 is kept and 9 becomes 0, decoration 19 is kept and 20
    // becomes -1, and likewise 9 and 10 for the last two places. A bad number is replaced by
    // itself and does not reject the code.
    for (const auto& c : {
             Case{"1,2,0,3,1,4,0,2,-1,-1,0,-1,3", {1, 2, 0, 3, 1, 4, 0, 2, -1, -1, 0, -1, 3}},
             Case{"0,1,2,3,1,4,0,2", {0, 1, 2, 3, 1, 4, 0, 2, -1, -1, -1, -1, -1}},
             Case{"1,0,1,6,2,3,4,1,5,-1", {1, 0, 1, 6, 2, 3, 4, 1, 5, -1, -1, -1, -1}},
             Case{"0,0,0,0,0,0,0,0,0,0,0,0,0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
             Case{"0,0,0,0,0,8,0,0,19,19,19,9,9", {0, 0, 0, 0, 0, 8, 0, 0, 19, 19, 19, 9, 9}},
             Case{"2,3,5,7,4,9,5,-1,20,-2,20,10,10", {0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1}},
         }) {
        EXPECT_EQ(AvatarContainer::parseCode(c.text), c.want) << c.text;
    }
    EXPECT_EQ(AvatarContainer::codeText({1, 2, 0, 3, 1, 4, 0, 2, -1, -1, 0, -1, 3}),
              "1,2,0,3,1,4,0,2,-1,-1,0,-1,3");
    // Missing places get 0 among the first eight and -1 in the five for decorations, because 0 is
    // a real decoration there.
    EXPECT_EQ(AvatarContainer::normalized({1, 2}), (AvatarCode{1, 2, 0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1}));
}

TEST_F(AvatarTest, TheAllZeroCode) {
    build("0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1");
    EXPECT_EQ(visible("man"), (std::vector<std::string>{"man0_body", "man0_face"}));
    EXPECT_TRUE(visible("woman").empty());
    // A hair style is a pair of slots, the second with an added "s"; both have to appear and take
    // the hair colour.
    EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{"avt_h0_0", "avt_h0_0s"}));
    EXPECT_TRUE(sameColor(setupColor("avt_h0_0"), AvatarContainer::COLOR_HAIR[0]));
    EXPECT_TRUE(sameColor(setupColor("common_leftPupil"), AvatarContainer::COLOR_EYE[0]));
    EXPECT_TRUE(sameColor(setupColor("common_rightPupil"), AvatarContainer::COLOR_EYE[0]));
    EXPECT_EQ(visible("common0_").size(), 8u);
    EXPECT_TRUE(visible("common1_").empty());
    EXPECT_TRUE(visible("deco_").empty());
    EXPECT_EQ(skinName(), "cloth_Mbrown");
    // The idle name is "pose", the pose number, an underscore and the face number.
    EXPECT_EQ(avatar->currentIdleAniName(), "pose0_0");
    EXPECT_EQ(avatar->figure()->animationState().current()->name(), "pose0_0");
    EXPECT_EQ(avatar->decoBg(), -1);
    EXPECT_EQ(avatar->getCurrentAvatarTypes(), AvatarContainer::parseCode("0,0,0,0,0,0,0,0,-1,-1,-1,-1,-1"));
    EXPECT_FLOAT_EQ(avatar->scaleX(), AvatarContainer::SCALE);
    EXPECT_FLOAT_EQ(avatar->figure()->animationState().speed(), AvatarContainer::SPEED);
    EXPECT_TRUE(avatar->figure()->isOnClock());
    // The colours are the slots' own once reset: the build resets them.
    EXPECT_EQ(skeleton().findSlot("woman0_body")->color.a, 0.0f);
}

// Ornament 0 is easily mistaken for "none", which is -1. The code goes through init with a code,
// init without one, a repeated build and setAllTo(), and the ornament has to come through each of
// them.
TEST_F(AvatarTest, ChestOrnamentZeroSurvivesEveryRebuild) {
    const std::string code = "1,2,0,3,1,4,0,2,-1,-1,0,-1,3";
    build(code);
    EXPECT_EQ(visible("deco_"), std::vector<std::string>{"deco_breast_0"});
    ASSERT_TRUE(avatar->init().ok());
    EXPECT_EQ(visible("deco_"), std::vector<std::string>{"deco_breast_0"});
    build(code);
    avatar->setAllTo(code);
    EXPECT_EQ(visible("deco_"), std::vector<std::string>{"deco_breast_0"});
    EXPECT_EQ(skinName(), "cloth_Wkorea");
    EXPECT_EQ(visible("woman"), (std::vector<std::string>{"woman2_body", "woman2_face"}));
    // The background is just a number for the caller to read; it adds no slot to the visible
    // decorations above.
    EXPECT_EQ(avatar->decoBg(), 3);
}

TEST_F(AvatarTest, FirstBuildWithoutACodeDrawsALookAndLaterInitsKeepIt) {
    // gender (0.2 * 10 < 5: a woman), tone, hair colour, eye colour, outfit, style of seven.
    open(avatar_testing::avatarSkeleton(), {0.2, 0.7, 0.99, 0.3, 0.5, 0.9});
    ASSERT_TRUE(avatar->init().ok());
    const AvatarCode drawn = avatar->getCurrentAvatarTypes();
    // The style is drawn last but stored fourth. 0.7 of three tones gives 2, 0.99 of five hair
    // colours gives 4, 0.9 of seven styles gives 6, and 0.3 of four eye colours gives 1. Face and
    // pose are not drawn and stay 0.
    EXPECT_EQ(drawn, (AvatarCode{1, 2, 4, 6, 1, 4, 0, 0, -1, -1, -1, -1, -1}));
    // Slots 0 to 4 are the man's styles and the woman's seven follow, so her style 6 is slot 5 + 6
    // = 11.
    EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{"avt_h11_0", "avt_h11_0s"}));
    ASSERT_TRUE(avatar->init().ok());
    EXPECT_EQ(avatar->getCurrentAvatarTypes(), drawn);

    // A screen's scale and mask last until the next init.
    avatar->setScale(0.39f);
    avatar->setMask(std::make_unique<engine::Circle>(170.0f))->setY(-75);
    ASSERT_TRUE(avatar->init().ok());
    EXPECT_EQ(avatar->mask(), nullptr);
    EXPECT_FLOAT_EQ(avatar->scaleX(), AvatarContainer::SCALE);
}

// A change of gender keeps the outfit number and looks it up in the other list, but draws a new
// hair style. The draw is from five, the number both genders have, so a woman's styles 5 and 6 do
// not come up this way.
TEST_F(AvatarTest, GenderChangeReappliesTheOutfitAndDrawsFromTheSharedStyles) {
    open(avatar_testing::avatarSkeleton(), {0.99, 0.1});
    // A full code uses up no draws, so 0.99 is still there for the first change of gender.
    build("0,1,3,2,0,6,0,0,-1,-1,-1,-1,-1");
    avatar->setGender(1);
    EXPECT_EQ(avatar->hairStyle(), 4) << "0.99 of five styles";
    EXPECT_EQ(skinName(), "cloth_Wspain");
    EXPECT_EQ(visible("woman"), (std::vector<std::string>{"woman1_body", "woman1_face"}));
    EXPECT_TRUE(visible("man").empty());
    // Style 4 for a woman is slot 5 + 4 = 9, and it takes over hair colour 3 from the code.
    EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{"avt_h9_0", "avt_h9_0s"}));
    EXPECT_TRUE(sameColor(setupColor("avt_h9_0s"), AvatarContainer::COLOR_HAIR[3]));

    avatar->setGender(1); // the same gender again draws nothing
    EXPECT_EQ(avatar->hairStyle(), 4);
    // Had the repeated call above drawn, 0.1 would already be spent.
    avatar->setGender(0);
    EXPECT_EQ(avatar->hairStyle(), 0) << "0.1 of five styles";
    EXPECT_EQ(skinName(), "cloth_Mspain");
    EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{"avt_h0_0", "avt_h0_0s"}));
}

TEST_F(AvatarTest, HairSlotsFollowStyleAndGender) {
    struct Case {
        const char* code;
        const char* slot;
    };
    for (const auto& c : {Case{"0,0,0,4,0,0,0,0", "avt_h4_0"}, Case{"1,0,0,0,0,0,0,0", "avt_h5_0"},
                          Case{"1,0,0,6,0,0,0,0", "avt_h11_0"}, Case{"1,0,0,5,0,0,0,0", "avt_h10_0"}}) {
        // One avatar is rebuilt for each row, so the hair of the row before has to be hidden again
        // as well.
        build(c.code);
        EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{c.slot, std::string(c.slot) + "s"})) << c.code;
    }
}

TEST_F(AvatarTest, HairColourRecoloursOnlyTheCurrentStyle) {
    build("0,0,0,2,0,0,0,0");
    // Writes the setup colour of the two slots in use. The other styles must stay transparent,
    // which the count of two below checks.
    avatar->setHairColor(3);
    EXPECT_TRUE(sameColor(setupColor("avt_h2_0"), AvatarContainer::COLOR_HAIR[3]));
    EXPECT_TRUE(sameColor(setupColor("avt_h2_0s"), AvatarContainer::COLOR_HAIR[3]));
    EXPECT_EQ(visible("avt_h").size(), 2u);
    // The change shows once the slots are reset.
    EXPECT_TRUE(sameColor(skeleton().findSlot("avt_h2_0")->color, AvatarContainer::COLOR_HAIR[0]));
    avatar->applySettings();
    EXPECT_TRUE(sameColor(skeleton().findSlot("avt_h2_0")->color, AvatarContainer::COLOR_HAIR[3]));

    // The new style's slots have not been coloured before; they get the colour chosen earlier, not
    // the default.
    avatar->setHairStyle(4);
    EXPECT_EQ(visible("avt_h"), (std::vector<std::string>{"avt_h4_0", "avt_h4_0s"}));
    EXPECT_TRUE(sameColor(setupColor("avt_h4_0"), AvatarContainer::COLOR_HAIR[3]));
}

TEST_F(AvatarTest, SkinToneFaceAndDecorations) {
    build("1,0,0,0,0,0,0,0");
    avatar->setSkinColor(2);
    EXPECT_EQ(visible("woman"), (std::vector<std::string>{"woman2_body", "woman2_face"}));
    EXPECT_TRUE(visible("common0_").empty());
    EXPECT_EQ(visible("common2_").size(), 8u);
    // These slots carry the tone at the end of their name, so the prefix checks above do not cover
    // them.
    EXPECT_TRUE(shown("common_complaintEyes2") && shown("right2_backSkin2") && hidden("common_halfEyes0"));

    avatar->setEyeColor(2);
    avatar->setFace(3);
    EXPECT_TRUE(sameColor(setupColor("common_rightPupil"), AvatarContainer::COLOR_EYE[2]));
    EXPECT_TRUE(shown("common_eyes") && shown("common_halfEyes2") && shown("common_closeEyes2"));
    // The face changes the second number of the idle name and leaves the pose at 0.
    EXPECT_EQ(avatar->currentIdleAniName(), "pose0_3");
    avatar->setPose(4);
    EXPECT_EQ(avatar->figure()->animationState().current()->name(), "pose4_3");

    avatar->setDecoHead(19);
    avatar->setDecoBack(9);
    avatar->setDecoFace(0);
    // Listed in slot order, not in the order of the calls above.
    EXPECT_EQ(visible("deco_"), (std::vector<std::string>{"deco_head_19", "deco_face_0", "deco_back_9"}));
    avatar->setDecoHead(-1);
    EXPECT_EQ(visible("deco_head"), std::vector<std::string>{});
    // The last valid index, which catches a list that is one longer or shorter than its skins.
    avatar->setCloth(AvatarContainer::WOMAN_CLOTHES().size() - 1);
    EXPECT_EQ(skinName(), "cloth_WgameWin");
}

TEST_F(AvatarTest, StartAnimationCountsPlaysAndHolds) {
    build("0,0,0,0,0,0,0,0");
    struct Case {
        // Number of plays: 0 still plays once, and -1 loops until something else is started.
        int repeat;
        double stillAt; // seconds of play after which the figure has stopped, 0 for never
        int playsWanted;
    };
    // One play lasts 1 s of animation, 1.25 s at the avatar's speed.
    for (const auto& c : {Case{2, 2.6, 2}, Case{0, 1.3, 1}, Case{-1, 0, 0}, Case{3, 3.8, 3}}) {
        SCOPED_TRACE(c.repeat);
        ASSERT_TRUE(avatar->startAnimation("hello2", c.repeat).ok());
        auto& state = avatar->figure()->animationState();
        // Just short of the 1.25 s of one play, so the figure must still be moving in every row.
        advance(1.2);
        EXPECT_TRUE(avatar->figure()->isOnClock());
        if (c.stillAt == 0) {
            advance(10);
            EXPECT_TRUE(avatar->figure()->isOnClock());
            // 11.2 s in total at 1.25 s a play is 8.96, so eight plays are complete.
            EXPECT_GE(state.plays(), 8);
            continue;
        }
        advance(c.stillAt - 1.2);
        // A finished figure takes itself off the clock and is no longer advanced.
        EXPECT_FALSE(avatar->figure()->isOnClock());
        EXPECT_EQ(state.plays(), c.playsWanted);
        // Held at the end of the last play.
        EXPECT_NEAR(skeleton().findBone("root")->rotation, 90.0f, 1e-3f);
    }
    EXPECT_EQ(avatar->currentIdleAniName(), "pose0_0") << "only pose names change the idle animation";
}

TEST_F(AvatarTest, IdleAnimationRules) {
    build("0,0,0,0,0,1,0,0");
    // This reference is used to the end of the test, across init() and setAllTo(), so a rebuild
    // has to keep the figure and its animation state.
    auto& state = avatar->figure()->animationState();
    advance(0.5);
    const auto before = state.time();
    ASSERT_TRUE(avatar->startAnimation().ok());
    EXPECT_EQ(state.time(), before) << "the playing idle loop is not restarted";

    // Looping is not enough to become the idle animation; the name must be a pose.
    ASSERT_TRUE(avatar->startAnimation("normal", -1).ok());
    EXPECT_EQ(avatar->currentAniName(), "normal");
    EXPECT_EQ(avatar->currentIdleAniName(), "pose0_0");

    ASSERT_TRUE(avatar->startAnimation("pose2_3").ok());
    EXPECT_EQ(avatar->currentIdleAniName(), "pose2_3");
    avatar->stop();
    EXPECT_EQ(state.current(), nullptr) << "stopped: nothing left on the track";
    EXPECT_FALSE(avatar->figure()->isOnClock());
    // stop() emptied the track but not the idle name, so init() can take up the last pose again,
    // now looping.
    ASSERT_TRUE(avatar->init().ok());
    EXPECT_EQ(state.current()->name(), "pose2_3");
    EXPECT_TRUE(state.isLooping());

    avatar->setAllTo("0,0,0,0,0,1,4,1");
    // The last two numbers of the code are face 4 and pose 1, and the name puts the pose first.
    EXPECT_EQ(avatar->currentIdleAniName(), "pose1_4");
    EXPECT_EQ(state.current()->name(), "pose1_4");
    EXPECT_TRUE(avatar->figure()->isOnClock());
    // An unknown name gives a failed status and leaves the running animation alone.
    EXPECT_FALSE(avatar->startAnimation("nonesuch").ok());
    EXPECT_EQ(state.current()->name(), "pose1_4");
}

TEST_F(AvatarTest, ShowAllBringsBackTheLearnersBodyAndHands) {
    build("1,1,0,0,0,0,0,0");
    // Hides the parts by hand in the setup pose, some that depend on tone and some that do not.
    for (const char* slot : {"woman1_body", "common1_leftHand", "common1_rightHand", "body", "left", "right"})
        (void)skeleton().setSlotSetupColor(slot, AvatarContainer::COLOR_TRANS);
    avatar->showAll();
    for (const char* slot :
         {"woman1_body", "common1_leftHand", "common1_rightHand", "body", "left", "right"}) {
        EXPECT_TRUE(shown(slot)) << slot;
        // The current colour is back too, without a call to applySettings().
        EXPECT_EQ(skeleton().findSlot(slot)->color.a, 1.0f) << slot;
    }
    EXPECT_TRUE(hidden("man1_body"));
}

// Dresses a separate skeleton in the avatar's look. It is given the slots of three tones and
// twelve hair styles, so picking one set and hiding the others can both be seen.
TEST_F(AvatarTest, GameFigureTakesToneHairAndEyes) {
    std::vector<std::string> slots;
    for (int s = 0; s < 3; ++s) {
        const std::string t = std::to_string(s);
        for (const std::string& name :
             {"man" + t + "_face", "woman" + t + "_face", "leftHand" + t, "rightHand" + t, "sitbody" + t,
              "legs" + t, "faceTop" + t, "common" + t + "_nose", "common_halfEyes" + t,
              "common_closeEyes" + t, "common_complaintEyes" + t})
            slots.push_back(name);
    }
    for (int n = 0; n < 12; ++n) {
        slots.push_back("avt_h" + std::to_string(n) + "_0");
        slots.push_back("avt_h" + std::to_string(n) + "_0s");
    }
    slots.push_back("common_leftPupil");
    slots.push_back("common_rightPupil");
    const nlohmann::json gameJson = avatar_testing::skeletonWith(slots, {}, {"sit"});
    build("1,2,4,6,3,0,0,0");
    // Read with the avatar's own reader, which is null until a build has succeeded; hence build()
    // first.
    auto data = avatar->skeletonJson()->read(gameJson, "gameSpine");
    ASSERT_TRUE(data.ok()) << data.error().message;
    engine::skeleton::Skeleton game(*data);
    ASSERT_TRUE(avatar->setGameAvatarHead(game).ok());

    std::vector<std::string> visibleSlots;
    // The pupils do not depend on tone and are checked by colour further down.
    for (const auto& slot : game.slots())
        if (slot.setupColor().a > 0.0f && slot.name().find("Pupil") == std::string::npos &&
            slot.name() != "cape")
            visibleSlots.push_back(slot.name());
    EXPECT_EQ(visibleSlots,
              (std::vector<std::string>{"woman2_face", "leftHand2", "rightHand2", "sitbody2", "legs2",
                                        "faceTop2", "common2_nose", "common_halfEyes2", "common_closeEyes2",
                                        "common_complaintEyes2", "avt_h11_0", "avt_h11_0s"}));
    EXPECT_TRUE(sameColor(game.findSlot("avt_h11_0s")->setupColor(), AvatarContainer::COLOR_HAIR[4]));
    EXPECT_TRUE(sameColor(game.findSlot("common_leftPupil")->setupColor(), AvatarContainer::COLOR_EYE[3]));

    // A skeleton with the legs of tone 0 and no slots for tone 2: the call has to fail and name a
    // slot it misses.
    engine::skeleton::Skeleton bare(
        *avatar->skeletonJson()->read(avatar_testing::skeletonWith({"legs0"}, {}, {}), "bare"));
    auto status = avatar->setGameAvatarHead(bare);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().message.find("sitbody2"), std::string::npos) << status.error().message;
}

// The missing slot and skin both belong to a woman's look, while the code asks for a man's. The
// build must fail all the same, so names are checked for the whole wardrobe and not just for the
// look in use.
TEST_F(AvatarTest, ASkeletonLackingANameIsRefusedAtTheFirstBuild) {
    auto slots = avatar_testing::avatarSlotNames();
    std::erase(slots, "avt_h11_0s");
    auto skins = avatar_testing::outfitNames();
    std::erase(skins, "cloth_WgameWin");
    open(avatar_testing::skeletonWith(slots, skins, avatar_testing::avatarAnimations()));
    auto status = avatar->init(AvatarContainer::parseCode("0,0,0,0,0,0,0,0"));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().message.find("slot avt_h11_0s"), std::string::npos) << status.error().message;
    // Both missing names stand in one message; the check does not end at the first.
    EXPECT_NE(status.error().message.find("skin cloth_WgameWin"), std::string::npos)
        << status.error().message;
    // A refused skeleton leaves the avatar as it was before init(), with no reader to hand out.
    EXPECT_FALSE(avatar->isBuilt());
    EXPECT_EQ(avatar->skeletonJson(), nullptr);
}
