// The client against the real stand-in server on a loopback port: what each operation leaves on
// the server, Korean text both ways, the uploaded picture's bytes, the portal login, failures of
// the exchange and cancelling a request in flight.
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/PictureLoader.h"
#include "engine/platform/PngPictureCodec.h"
#include "src/net/FakeSignInService.h"
#include "src/utils/DateUtils.h"
#include "src/utils/ExtPicLoader.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestPng.h"
#include "tests/unit/net/LoopbackPort.h"
#include "tests/unit/net/NetTestSupport.h"

#include <algorithm>
#include <chrono>

namespace app::testing {
namespace {

using namespace std::chrono_literals;
using server::testing::makePng;

// Stored and compared as plain text, so the server has to hand back exactly these characters.
constexpr const char* AVATAR = "0,1,2,3,1,2,0,0,-1,5,-1,-1,3";

// Copies by length and not up to a terminator, so the zero bytes inside a PNG survive.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Each test has its own server process on its own data directory, and a client that uses real
// transfers. Only the sign-in providers are fakes. Calls return before their answers arrive, so a
// test starts one or more operations, runs settle() and then checks the results.
class NetServerTest : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can rely on a
    // running server and a finished client. The port is the one the server reports, which lets
    // every test have its own.
    void SetUp() override {
        ASSERT_FALSE(data.path().empty());
        std::string why;
        server = server::testing::ServerProcess::start({"--data", data.path().string()}, &why);
        ASSERT_NE(server, nullptr) << why;
        NetSettings::pointAtServer("http://127.0.0.1:" + std::to_string(server->port()));
        Services::Platform platform = Services::platform();
        platform.http = &http;
        platform.facebook = &facebook;
        platform.google = &google;
        net = std::make_unique<NetManager>(makeNetSetup(platform));
    }

    // Moves every transfer on until none is left; false if they never finish.
    bool settle() {
        // Each round waits up to 5 ms, so 3000 rounds give up after about 15 seconds. The queue is
        // drained before the check because a callback may start another request, and both
        // conditions are needed: a finished transfer can still have its callback waiting in the
        // queue.
        for (int round = 0; round < 3000; ++round) {
            queue.drain();
            if (http.pendingCount() == 0 && queue.isEmpty())
                return true;
            http.waitForActivity(5ms);
            http.pump();
        }
        return false;
    }

    // Registers the learner with the saved picture and makes the new id the client's.
    std::string registerLearner(const std::string& authId, const std::string& uname) {
        std::optional<engine::Result<Registration>> reply;
        net->registerUser(authId, uname, "ko", 162, AVATAR, "google",
                          [&](engine::Result<Registration> done) { reply = std::move(done); });
        EXPECT_TRUE(settle());
        // An empty optional means that no answer came, an error inside it that the registration
        // failed. The function returns a value, so it cannot use the ASSERT macros; it records the
        // failure and returns an empty id, which the tests check for.
        if (!reply || !*reply) {
            ADD_FAILURE() << (reply ? reply->error().message : "no answer");
            return {};
        }
        // Requests that carry a uniq_id take it from this static, so from here on they act for the
        // new learner.
        NetManager::UNIQ_ID = (*reply)->uniqId;
        return *NetManager::UNIQ_ID;
    }

    // The record an operation answered with; fails the test on an error.
    template <typename Record>
    static std::function<void(engine::Result<Record>)> into(std::optional<Record>& out) {
        // The callback writes through a reference, so the optional must stay alive until settle()
        // has returned. It stays empty after an error, which lets the checks that follow tell a
        // missing answer from a received one.
        return [&out](engine::Result<Record> done) {
            if (done)
                out = std::move(*done);
            else
                ADD_FAILURE() << done.error().message;
        };
    }

    // Asks the server directly instead of going through the client, so an upload is checked by
    // what the server really serves. An empty result means the download failed.
    std::optional<std::string> fetchPicture(const std::string& uniqId) {
        std::optional<std::string> body;
        (void)http.get(NetSettings::profilePictureUrl(uniqId), [&](engine::HttpResult result) {
            if (result)
                body = result->body;
        });
        EXPECT_TRUE(settle());
        return body;
    }

    // The order matters at the end of a test, when members are destroyed from last to first. The
    // client goes before the providers and the network it uses, these go before the queue, and the
    // server process goes before its data directory.
    ClientEnvironment env;
    server::testing::TempDir data;
    std::unique_ptr<server::testing::ServerProcess> server;
    engine::UiTaskQueue queue;
    engine::CurlHttpClient http{queue};
    FakeSignInService facebook{SignInProvider::Facebook, queue};
    FakeSignInService google{SignInProvider::Google, queue};
    std::unique_ptr<NetManager> net;
};

TEST_F(NetServerTest, EveryRecordWrittenIsRestoredBySignInOnAnotherDevice) {
    const std::string picture = makePng(142, 142, 3);
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(picture)));
    const std::string id = registerLearner("google-5555", "김민수");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(fetchPicture(id), picture) << "the file part arrives byte for byte";

    // All in flight together, as when the application goes to the background.
    int acknowledged = 0;
    // A failure adds 100 instead of 1, so the total of 3 can only come from three successes; one
    // failure among them would give 102.
    auto count = [&](engine::Status answered) {
        acknowledged += answered ? 1 : 100;
    };
    // These requests may reach the server in any order, so each writes to a place of its own:
    // lessons 1 and 3, stages 3 and 10, and separate fields of the account.
    net->setUserProgress(1, "100,80,-1,-1,-1,-1,-1,-1");
    net->setUserProgress(3, "55,0,-1,-1,-1,-1,-1,-1");
    net->setUserGameData(3, 2);
    net->setUserGameData(10, 7);
    net->addRewardLog(2, "1_0", count);
    net->addUserItemLog("decoHead", 4, count);
    net->setUserGold(1250);
    net->setUserGem(30);
    net->setUserNation(36);
    net->setUserLang("zh");
    // Replaces the name given at registration. The ampersand would end the form field early if it
    // were not encoded.
    net->setUserName("민수 & 친구", count);
    // All writes must be finished before the reads below start, or a read could overtake them.
    ASSERT_TRUE(settle());
    EXPECT_EQ(acknowledged, 3);

    // The outer optional tells whether an answer came, the inner one whether the account exists.
    std::optional<std::optional<UserRecord>> user;
    std::optional<UserProgress> progress;
    std::optional<GameData> game;
    // Looks the account up by the sign-in id, which is all that a new device knows; the record
    // then supplies the uniqId.
    net->getUser("google-5555", into(user));
    net->getUserProgress(into(progress));
    net->getUserGameData(into(game));
    ASSERT_TRUE(settle());

    ASSERT_TRUE(user && *user) << "the account exists";
    const UserRecord& record = **user;
    EXPECT_EQ(record.uname, "민수 & 친구");
    EXPECT_EQ(record.unation, 36);
    EXPECT_EQ(record.ulang, "zh");
    EXPECT_EQ(record.gold, 1250);
    EXPECT_EQ(record.gem, 30);
    EXPECT_EQ(record.avtCode, AVATAR);
    EXPECT_EQ(record.uniqId, id);
    ASSERT_TRUE(record.reward && record.reward->size() == 1u);
    EXPECT_EQ((*record.reward)[0].typeNo, 2);
    EXPECT_EQ((*record.reward)[0].info, "1_0");
    // The client's own date parser has to understand the time the server wrote; a result of 0
    // would mean that it did not.
    EXPECT_NE(DateUtils::dateToSecond((*record.reward)[0].loggedAt), 0) << (*record.reward)[0].loggedAt;
    EXPECT_EQ(record.item, (std::vector<ItemLogEntry>{{"decoHead", 4}}));

    ASSERT_TRUE(progress);
    // The list is indexed from 0 while the calls count lessons from 1, so lesson 1 is found at
    // index 0 and lesson 3 at index 2.
    EXPECT_EQ(progress->lessons[0], (std::vector<int>{100, 80, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(progress->lessons[1], std::nullopt) << "\"0\": the server holds nothing for lesson 2";
    EXPECT_EQ(progress->lessons[2], (std::vector<int>{55, 0, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(progress->lessons[4], std::nullopt);
    ASSERT_TRUE(game);
    // Stages are shifted in the same way: stage 3 with score 2 lands at index 2, stage 10 with
    // score 7 at index 9. Stages never sent read as 0.
    EXPECT_EQ(game->clearCounts, (std::array<int, 10>{0, 0, 2, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_TRUE(env.spinnerCalls.empty()) << "nothing failed";
}

TEST_F(NetServerTest, TheReadsNoScreenUsesAnswerTypedToo) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 1))));
    ASSERT_FALSE(registerLearner("facebook-1", "하나").empty());
    // An empty info text and an item number of 0 are valid entries and must be kept, not dropped
    // as missing.
    net->addRewardLog(13, "");
    net->addUserItemLog("decoBg", 0);
    ASSERT_TRUE(settle());
    std::optional<std::vector<RewardLogEntry>> rewards;
    std::optional<std::vector<ItemLogEntry>> items;
    std::optional<std::vector<OtherUser>> others;
    std::optional<NameCheck> taken, free;
    net->getRewardLog(into(rewards));
    net->getUserItemLog(into(items));
    net->getOtherUser(into(others));
    net->checkUname("하나", into(taken));
    net->checkUname("아무도", into(free));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(rewards && rewards->size() == 1u);
    EXPECT_EQ((*rewards)[0].typeNo, 13);
    EXPECT_EQ(items, (std::vector<ItemLogEntry>{{"decoBg", 0}}));
    // Only the arrival of a readable list is checked, not who is in it.
    EXPECT_TRUE(others);
    ASSERT_TRUE(taken && free);
    // A name already in use is an ordinary answer with available set to false. It is not an error,
    // which would have failed the test inside into().
    EXPECT_FALSE(taken->available);
    EXPECT_TRUE(free->available);
    EXPECT_TRUE(env.spinnerCalls.empty());
}

TEST_F(NetServerTest, AvatarUploadReplacesCodeAndPicture) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 1))));
    const std::string id = registerLearner("google-2", "둘");
    ASSERT_FALSE(id.empty());
    const std::string newPicture = makePng(142, 142, 9);
    // setUserAvatar() sends whatever picture is saved at that moment, so the new one has to
    // replace the old one first.
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(newPicture)));
    std::optional<bool> answered;
    net->setUserAvatar("1,0,0,0,0,0,0,0,2,-1,-1,-1,0", [&](engine::Status done) { answered = done.ok(); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(answered, true);
    // The address is built from the id alone and stays the same, so the download shows that the
    // old picture was replaced.
    EXPECT_EQ(fetchPicture(id), newPicture);

    // The picture the lists show comes back as a texture; a learner without one gives nothing.
    engine::PngPictureCodec codec;
    engine::PictureLoader pictures(http, codec, queue);
    // Stands in for the step that makes a texture from decoded pixels. It wraps an empty SDL
    // texture and keeps only the size, so the loader can be tested without a renderer.
    ExtPicLoader loader(pictures, [](const engine::Pixels& pixels) -> engine::Result<engine::TexturePtr> {
        return engine::TexturePtr(
            std::make_shared<engine::Texture>(engine::SdlTexturePtr(), pixels.width, pixels.height, 1.0f));
    });
    std::vector<engine::TexturePtr> textures;
    loader.loadTexture(NetSettings::profilePictureUrl(id),
                       [&](engine::TexturePtr t) { textures.push_back(t); });
    // No learner has this id, so this load fails. Its callback must not run at all, not even with
    // a null texture, which is why exactly one texture is expected below.
    loader.loadTexture(NetSettings::profilePictureUrl("0123456789abcdef0123456789abcdef"),
                       [&](engine::TexturePtr t) { textures.push_back(t); });
    ASSERT_TRUE(settle());
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0]->pixelWidth(), 142);
    EXPECT_EQ(textures[0]->pixelHeight(), 142);

    std::optional<std::optional<UserRecord>> user;
    net->getUser("google-2", into(user));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(user && *user);
    EXPECT_EQ((*user)->avtCode, "1,0,0,0,0,0,0,0,2,-1,-1,-1,0");
}

TEST_F(NetServerTest, PostsKeepTheirKoreanTextAndListNewestFirst) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 2))));
    const std::string id = registerLearner("google-3", "셋");
    ASSERT_FALSE(id.empty());
    const std::string first = "처럼은 어떻게 써요?";
    // Contains the characters that separate or escape form fields, a literal %20 and a line break.
    // All of them must come back unchanged and not be decoded once too often.
    const std::string second = "질문: a&b=c+d %20 ?\n둘째 줄";
    int added = 0;
    net->addContent("101", first, [&](engine::Status done) { added += done ? 1 : 100; });
    // The first post has to be stored before the second is sent; otherwise the order that the list
    // is checked for would be left to chance.
    ASSERT_TRUE(settle());
    net->addContent("101", second, [&](engine::Status done) { added += done ? 1 : 100; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(added, 2);

    std::optional<std::vector<Post>> chapterBoard, everyBoard;
    std::optional<std::vector<Reply>> replies;
    net->getBoardList("101", 1, 10, into(chapterBoard));
    ASSERT_TRUE(settle());
    net->getBoardList(std::nullopt, 1, 3, into(everyBoard));
    ASSERT_TRUE(settle());
    net->getReplyList(109381, into(replies));
    ASSERT_TRUE(settle());

    // Only the two posts made here are in this category. The list of all boards below holds three,
    // so it must include a post that was on the server from the start.
    ASSERT_TRUE(chapterBoard && chapterBoard->size() == 2u);
    EXPECT_EQ((*chapterBoard)[0].content, second);
    EXPECT_EQ((*chapterBoard)[1].content, first);
    EXPECT_EQ((*chapterBoard)[0].uname, "셋");
    EXPECT_EQ((*chapterBoard)[0].unation, 162);
    EXPECT_EQ((*chapterBoard)[0].uniqId, id);
    EXPECT_EQ((*chapterBoard)[0].replyCount, 0);
    EXPECT_NE(DateUtils::dateToSecond((*chapterBoard)[0].writtenAt), 0);
    ASSERT_TRUE(everyBoard);
    ASSERT_EQ(everyBoard->size(), 3u) << "no category lists every board, a page of 3";
    EXPECT_EQ((*everyBoard)[0].content, second);
    ASSERT_TRUE(replies && !replies->empty()) << "the seeded post has replies";
    EXPECT_EQ((*replies)[0].itemNo, 109381);
    EXPECT_FALSE((*replies)[0].reply.empty());
    EXPECT_FALSE((*replies)[0].replyUniqId.empty());
    EXPECT_NE(DateUtils::dateToSecond((*replies)[0].repliedAt), 0);

    // A reply to the newest post comes back with the post's new count, and in its reply list.
    std::optional<ReplyCount> count;
    // The post had no replies a moment ago, so the answer must bring the count 1. The earlier
    // content of replies is overwritten by the next read.
    net->addReply((*chapterBoard)[0].itemNo, "답: 이렇게 써요.", into(count));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(count);
    EXPECT_EQ(count->count, 1);
    net->getReplyList((*chapterBoard)[0].itemNo, into(replies));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(replies && replies->size() == 1u);
    EXPECT_EQ((*replies)[0].reply, "답: 이렇게 써요.");
    EXPECT_EQ((*replies)[0].replyUniqId, id);
}

TEST_F(NetServerTest, PortalLoginCarriesAnyPasswordIntact) {
    struct Account {
        std::string id, password;
    };
    // The first password mixes the characters that would split an address with a blank and Korean
    // text. The second consists of dots only and would vanish from the path if it were sent as it
    // stands.
    const std::vector<Account> accounts = {
        {"student@example.com", "a/b?c#d%e 한글+&=;"},
        {"dots", ".."},
    };
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.id);
        // Adds the account to the data directory of the server that is already running, which has
        // to accept it without a restart. The password is passed as a line of input, apart from
        // the arguments.
        const auto added = server::testing::runServerCommand(
            {"add-portal-user", account.id, "--data", data.path().string()}, account.password + "\n");
        ASSERT_EQ(added.status, 0) << added.out;
        std::optional<PortalLogin> right, wrong;
        net->loginByOrvelId(account.id, account.password, into(right));
        ASSERT_TRUE(settle());
        net->loginByOrvelId(account.id, account.password + "x", into(wrong));
        ASSERT_TRUE(settle());
        ASSERT_TRUE(right && wrong);
        EXPECT_TRUE(right->accepted);
        // A wrong password is a normal answer with accepted set to false; an error would already
        // have failed the test in into().
        EXPECT_FALSE(wrong->accepted);
    }
}

TEST_F(NetServerTest, AFailedExchangeReachesOnlyItsOwnCaller) {
    // The server refuses an unknown learner with an HTTP error.
    NetManager::UNIQ_ID = "0123456789abcdef0123456789abcdef";
    std::vector<std::string> outcomes;
    net->addRewardLog(1, "",
                      [&](engine::Status done) { outcomes.push_back(done ? "reward ok" : "reward failed"); });
    net->getUser("nobody-yet", [&](engine::Result<std::optional<UserRecord>> done) {
        // Tells three cases apart: the exchange failed, it worked and found an account, or it
        // worked and found none.
        outcomes.push_back(!done ? "user failed" : *done ? "user found" : "no such user");
    });
    ASSERT_TRUE(settle());
    // Both requests run at once and may finish in either order, so the outcomes are sorted before
    // they are compared.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"no such user", "reward failed"}))
        << "getUser for an unknown account is an answer, not a failure";
    // Only the refused reward request frees the spinner; the lookup that found nobody does not.
    EXPECT_EQ(env.spinnerCalls, std::vector<bool>{false});

    // Nothing listening at all.
    env.spinnerCalls.clear();
    outcomes.clear();
    // The existing client is used on without being rebuilt: it takes the address anew for each
    // request, so the change applies at once.
    NetSettings::pointAtServer("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    auto outcome = [&](std::string name) {
        return [&outcomes, name](auto done) {
            outcomes.push_back(name + (done ? " ok" : " failed"));
        };
    };
    net->addUserItemLog("decoHead", 1, outcome("item"));
    net->setUserGold(5);
    net->getUser("x", outcome("user"));
    net->getBoardList(std::nullopt, 1, 3, outcome("boards"));
    net->registerUser("x", "y", "ko", 1, AVATAR, "google", outcome("register"));
    ASSERT_TRUE(settle());
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes,
              (std::vector<std::string>{"boards failed", "item failed", "register failed", "user failed"}));
    // Five requests fail, but four free the spinner: item, gold, user and boards. The gold request
    // has no callback and so is missing from the outcomes, while the upload reports its error and
    // leaves the spinner alone.
    EXPECT_EQ(env.spinnerCalls, (std::vector<bool>(4, false)))
        << "each failed form request frees the spinner";
}

TEST_F(NetServerTest, ACancelledRequestCallsNothingWhileEarlierOnesFinish) {
    NetManager::UNIQ_ID = NetManager::OFFLINE_UNIQ_ID;
    std::vector<std::string> done;
    net->getUserProgress(
        [&](auto progress) { done.push_back(progress ? "progress" : progress.error().message); });
    // This is the latest form request, so it is the one that cancelLoad() stops. The progress
    // request before it keeps running and must still be answered.
    net->getBoardList(std::nullopt, 1, 3, [&](auto) { done.push_back("boards"); });
    http.pump(); // the request is on its way before it is stopped
    net->cancelLoad();
    // Also shows that a cancelled transfer no longer counts as pending, since settle() would
    // otherwise run to its limit and return false.
    ASSERT_TRUE(settle());
    EXPECT_EQ(done, std::vector<std::string>{"progress"});
    EXPECT_TRUE(env.spinnerCalls.empty());
}

} // namespace
} // namespace app::testing
