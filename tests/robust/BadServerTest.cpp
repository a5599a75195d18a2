// A server that answers the sign-in's and the community's requests with garbage: not JSON, the wrong shape,
// the wrong types, huge values, 10 MB, a redirect elsewhere, a reset connection. A hundred such replies for
// each request the sign-in panel, the boards and a post send, through the screens as a learner uses them: the
// app neither crashes nor stays blocked, a reply it cannot read is told as a lost connection, and the save
// record opens cleanly afterwards.
#include "engine/display/Stage.h"
#include "engine/ui/List.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/TextInput.h"
#include "src/app/LanguagePack.h"
#include "src/app/LocalSaveData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/BoardListItemRenderer.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/ContentDetailContainer.h"
#include "tests/robust/ChaosHttpClient.h"
#include "tests/ui/CommunitySupport.h"
#include "tests/ui/SignInFlow.h"

#include <optional>

namespace app::testing {
namespace {

constexpr int ROUNDS = 100;

// The network in front of the stand-in server: every reply handed on at once, as it came or,
// for the chosen requests, malformed.
struct BadNetwork {
    std::optional<ChaosHttpClient> chaos;

    // Before the fixture boots the app.
    void install(AppFixture& fixture) {
        fixture.wrapHttp = [this](engine::HttpClient& real,
                                  engine::Application& application) -> engine::HttpClient& {
            chaos.emplace(real, application.tasks(), application.clock(), 20261226);
            // Replies are handed on as soon as they come, so the screens wait in wall time only.
            answerWell();
            return *chaos;
        };
    }

    // Every request to an address holding `path` gets a malformed reply of `kind` from now on;
    // the others are answered as the server answered them.
    void garble(const std::string& path, BadReplyKind kind) {
        ChaosHttpClient::Weather weather = atOnce();
        weather.badRate = 1.0;
        weather.badKind = kind;
        weather.badOnly = path;
        chaos->setWeather(weather);
    }
    void answerWell() { chaos->setWeather(atOnce()); }

    [[nodiscard]] static ChaosHttpClient::Weather atOnce() {
        ChaosHttpClient::Weather weather;
        weather.minDelay = 0.0;
        weather.maxDelay = 0.0;
        return weather;
    }

    [[nodiscard]] int garbled(const std::string& path) const {
        auto it = chaos->badRepliesByPath().find(path);
        return it == chaos->badRepliesByPath().end() ? 0 : it->second;
    }
};

// Some bad replies might read as a valid, if odd, record (an empty list, a post without a text);
// these never do, and the learner must hear of them.
bool isUnreadable(BadReplyKind kind) {
    return kind == BadReplyKind::NotJson || kind == BadReplyKind::HugeBody ||
           kind == BadReplyKind::Redirect || kind == BadReplyKind::Reset;
}

BadReplyKind kindOf(int round) {
    return static_cast<BadReplyKind>(round % static_cast<int>(BadReplyKind::Count));
}

// The record a run wrote, closed as the process would close it, opens without repair.
void expectTheRecordOpensClean(AppFixture& fixture, BadNetwork& network) {
    fixture.shutDown();
    network.chaos.reset();
    ASSERT_TRUE(LocalSaveData::init(fixture.saveFolder.path));
    EXPECT_FALSE(LocalSaveData::notice()) << LocalSaveData::notice()->detail;
}

struct BadServer : CommunityFixture {
    BadNetwork network;
    std::string mateo;

    void SetUp() override {
        CommunityFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        network.install(*this);
        bootToMenu();
        if (HasFatalFailure())
            return;
        mateo = other.registerLearner("other-mateo", "Mateo", 7);
    }

    void TearDown() override {
        shutDown();
        network.chaos.reset();
        CommunityFixture::TearDown();
    }

    void garble(const std::string& path, BadReplyKind kind) { network.garble(path, kind); }
    void answerWell() { network.answerWell(); }
    [[nodiscard]] int garbled(const std::string& path) const { return network.garbled(path); }
    void expectTheRecordOpensClean() { testing::expectTheRecordOpensClean(*this, network); }

    // After the malformed reply to `path` (the `count`th): nothing blocks, the failure is told
    // when it must be, and the learner's own tap closes the notice.
    void expectToldAndClose(const std::string& path, int count, BadReplyKind kind, int round) {
        SCOPED_TRACE(std::string(nameOf(kind)) + ", round " + std::to_string(round));
        auto delivered = ui().pumpUntil([&] { return garbled(path) >= count; }, engine::Seconds{10});
        ASSERT_TRUE(delivered) << path << " was not asked";
        const std::string notice = Services::SYS_TXT()["INFO_CONN"];
        // The completion runs a frame after the reply; a notice then fades in.
        if (isUnreadable(kind)) {
            auto told = ui().pumpUntil([&] { return isNoticeShowing(notice); }, engine::Seconds{5});
            EXPECT_TRUE(told) << "a reply the app cannot read is not told";
        }
        ui().advance(0.1);
        settle();
        ASSERT_FALSE(ui().stage().isTouchBlocked());
        while (Services::popUps()->isAnyOpen()) {
            engine::Node* confirm = Services::popUps()->topPopUp()->findByName("confirmButton");
            ASSERT_NE(confirm, nullptr) << ui().dumpTree();
            ASSERT_TRUE(ui().tap(*confirm));
            ui().advance(0.6);
        }
    }
};

TEST_F(BadServer, TheBoardListIsToldEveryTime) {
    (void)other.post(mateo, "0", "자유 게시판의 글");
    openHub();
    for (int round = 0; round < ROUNDS && !HasFatalFailure(); ++round) {
        const BadReplyKind kind = kindOf(round);
        garble("getBoardList", kind);
        tapAndWait("btn_boardFree");
        ASSERT_EQ(activeScreen(), ViewID::BOARD_VIEW);
        expectToldAndClose("/getBoardList", round + 1, kind, round);
        tapAndWait("btn_back");
        ASSERT_EQ(activeScreen(), ViewID::COMMUNICATION_VIEW);
    }
    // A good reply again: the post is there.
    answerWell();
    tapAndWait("btn_boardFree");
    settle();
    EXPECT_NE(rowOf("자유 게시판의 글"), nullptr);
    expectTheRecordOpensClean();
}

TEST_F(BadServer, APostsRepliesAndASentReplyToldEveryTimeWithTheTextKept) {
    const auto post = other.post(mateo, "0", "답글 있는 글");
    other.reply(mateo, post, "답글");
    openBoard(false);
    ASSERT_NE(rowOf("답글 있는 글"), nullptr);
    for (int round = 0; round < ROUNDS && !HasFatalFailure(); ++round) {
        const BadReplyKind kind = kindOf(round);
        garble("getReplyList", kind);
        ASSERT_TRUE(ui().tap(*rowOf("답글 있는 글")));
        ui().advance(0.1);
        ASSERT_TRUE(detail().isVisible());
        expectToldAndClose("/getReplyList", round + 1, kind, round);
        EXPECT_TRUE(detail().isVisible()) << "the post stays shown";
        ui().back();
        ui().advance(0.3);
    }
    EXPECT_EQ(garbled("/getReplyList"), ROUNDS);

    answerWell();
    ASSERT_TRUE(ui().tap(*rowOf("답글 있는 글")));
    ui().advance(0.1);
    settle();
    for (int round = 0; round < ROUNDS && !HasFatalFailure(); ++round) {
        const BadReplyKind kind = kindOf(round);
        garble("addReply", kind);
        const std::string text = "답글 " + std::to_string(round);
        ASSERT_TRUE(ui().tap(detail().replyBar().field()));
        ui().type(text);
        tapAndWait("btn_send", 0.0);
        expectToldAndClose("/addReply", round + 1, kind, round);
        if (isUnreadable(kind)) {
            EXPECT_EQ(detail().replyBar().getText(), text) << "what was typed stays, round " << round;
        }
        // What stays is typed over in the next round.
        ASSERT_TRUE(ui().tap(detail().replyBar().field()));
        for (int i = 0; i < 40 && !detail().replyBar().getText().empty(); ++i)
            ui().key(engine::Key::Backspace);
        ASSERT_TRUE(detail().isVisible());
    }
    EXPECT_EQ(garbled("/addReply"), ROUNDS);
    expectTheRecordOpensClean();
}

} // namespace
} // namespace app::testing

namespace app::testing {
namespace {

constexpr int SOUTH_KOREA = 162;

// The sign-in panel's look-up and registration; the replies it could read as an answer would
// move the panel on, so each round gets one it cannot read.
struct BadSignIn : SignInFlow {
    BadNetwork network;

    void TearDown() override {
        shutDown();
        network.chaos.reset();
        SignInFlow::TearDown();
    }

    [[nodiscard]] static BadReplyKind unreadableKind(int round) {
        static constexpr BadReplyKind kinds[] = {BadReplyKind::NotJson, BadReplyKind::HugeBody,
                                                 BadReplyKind::Redirect, BadReplyKind::Reset};
        return kinds[round % std::size(kinds)];
    }

    void expectToldAndFree(SignInContainer::Mode stays) {
        expectNotice("INFO_CONN");
        EXPECT_FALSE(panel().isWaiting());
        EXPECT_FALSE(ui().stage().isTouchBlocked());
        EXPECT_EQ(mode(), stays);
        EXPECT_EQ(LocalSaveData::signInState(), 0) << "nothing of an account stored";
    }
};

TEST_F(BadSignIn, TheLookUpAndTheRegistrationAreToldEveryTime) {
    network.install(*this);
    startFresh();
    if (IsSkipped() || HasFatalFailure())
        return;
    passLanguage();
    for (int round = 0; round < ROUNDS && !HasFatalFailure(); ++round) {
        SCOPED_TRACE(std::string(nameOf(unreadableKind(round))) + ", round " + std::to_string(round));
        network.garble("getUser", unreadableKind(round));
        signInWith("facebookButton", "Duri");
        expectToldAndFree(SignInContainer::Mode::Method);
    }
    EXPECT_EQ(network.garbled("/M1/getUser"), ROUNDS);

    // A new server on the same data: the hundred look-ups have used up what one address may ask.
    restartServer();
    network.answerWell();
    signInWith("facebookButton", "Seri");
    ASSERT_EQ(mode(), SignInContainer::Mode::Profile) << "dialog: " << dialogText();
    fillProfile("세리", SOUTH_KOREA);
    for (int round = 0; round < ROUNDS && !HasFatalFailure(); ++round) {
        SCOPED_TRACE(std::string(nameOf(unreadableKind(round))) + ", round " + std::to_string(round));
        network.garble("registerUser", unreadableKind(round));
        tap("profileConfirm", 0.1);
        waitFor([this] { return !panel().isWaiting(); });
        ui().advance(0.5);
        expectToldAndFree(SignInContainer::Mode::Profile);
    }
    EXPECT_EQ(network.garbled("/M1/registerUser"), ROUNDS);
    expectTheRecordOpensClean(*this, network);
}

} // namespace
} // namespace app::testing
