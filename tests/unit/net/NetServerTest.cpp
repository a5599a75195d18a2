// The client against the real stand-in server on a loopback port: what each operation leaves on
// the server, Korean text both ways, the uploaded picture's bytes, the portal login, failures of
// the exchange and cancelling a request in flight.
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/CurlHttpClient.h"
#include "engine/platform/PictureLoader.h"
#include "engine/platform/PngPictureCodec.h"
#include "src/net/FakeSignInService.h"
#include "src/utils/ExtPicLoader.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/TestPng.h"
#include "tests/unit/net/LoopbackPort.h"
#include "tests/unit/net/NetTestSupport.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace app::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using server::testing::makePng;

constexpr const char* AVATAR = "0,1,2,3,1,2,0,0,-1,5,-1,-1,3";

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class NetServerTest : public ::testing::Test {
protected:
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
        for (int round = 0; round < 3000; ++round) {
            queue.drain();
            if (http.pendingCount() == 0 && queue.isEmpty())
                return true;
            http.waitForActivity(5ms);
            http.pump();
        }
        return false;
    }

    json parsed(const std::optional<std::string>& text) {
        return text ? json::parse(*text, nullptr, false) : json();
    }

    // Registers the learner with the saved picture and makes the new id the client's.
    std::string registerLearner(const std::string& authId, const std::string& uname) {
        json reply;
        net->registerUser(authId, uname, "ko", 162, AVATAR, "google",
                          [&](const json& value) { reply = value; });
        EXPECT_TRUE(settle());
        EXPECT_TRUE(reply.is_object() && reply.contains("uniq_id")) << reply.dump();
        if (!reply.is_object() || !reply.contains("uniq_id"))
            return {};
        NetManager::UNIQ_ID = reply["uniq_id"].get<std::string>();
        return *NetManager::UNIQ_ID;
    }

    std::optional<std::string> fetchPicture(const std::string& uniqId) {
        std::optional<std::string> body;
        (void)http.get(NetSettings::profilePictureUrl(uniqId), [&](engine::HttpResult result) {
            if (result)
                body = result->body;
        });
        EXPECT_TRUE(settle());
        return body;
    }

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
    net->setUserProgress(1, "100,80,-1,-1,-1,-1,-1,-1");
    net->setUserProgress(3, "55,0,-1,-1,-1,-1,-1,-1");
    net->setUserGameData(3, 2);
    net->setUserGameData(10, 7);
    net->addRewardLog(2, "1_0", [&](const std::string&) { ++acknowledged; });
    net->addUserItemLog("decoHead", 4, [&](const std::string&) { ++acknowledged; });
    net->setUserGold(1250);
    net->setUserGem(30);
    net->setUserNation(36);
    net->setUserLang("zh");
    net->setUserName("민수 & 친구");
    ASSERT_TRUE(settle());
    EXPECT_EQ(acknowledged, 2);

    std::optional<std::string> userText, progressText, gameText;
    net->getUser("google-5555", [&](const std::optional<std::string>& text) { userText = text; });
    net->getUserProgress([&](const std::string& text) { progressText = text; });
    net->getUserGameData([&](const std::string& text) { gameText = text; });
    ASSERT_TRUE(settle());

    const json user = parsed(userText);
    EXPECT_EQ(user["uname"], "민수 & 친구");
    EXPECT_EQ(user["unation"], 36);
    EXPECT_EQ(user["ulang"], "zh");
    EXPECT_EQ(user["gold"], 1250);
    EXPECT_EQ(user["gem"], 30);
    EXPECT_EQ(user["avt_code"], AVATAR);
    EXPECT_EQ(user["uniq_id"], id);
    ASSERT_EQ(user["reward"].size(), 1u) << user.dump();
    EXPECT_EQ(user["reward"][0]["type_no"], 2);
    EXPECT_EQ(user["reward"][0]["info"], "1_0");
    EXPECT_EQ(user["item"], json::parse(R"([{"type":"decoHead","sub":4}])"));

    EXPECT_EQ(parsed(progressText), json({{"LS1", "100,80,-1,-1,-1,-1,-1,-1"},
                                          {"LS2", "0"},
                                          {"LS3", "55,0,-1,-1,-1,-1,-1,-1"},
                                          {"LS4", "0"},
                                          {"LS5", "0"}}));
    const json game = parsed(gameText);
    for (int stage = 1; stage <= 10; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_EQ(game["STAGE" + std::to_string(stage)], stage == 3 ? 2 : stage == 10 ? 7 : 0);
    }
    EXPECT_TRUE(env.spinnerCalls.empty()) << "nothing failed";
}

TEST_F(NetServerTest, UnusedReadsAnswerWithTheServersText) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 1))));
    ASSERT_FALSE(registerLearner("facebook-1", "하나").empty());
    net->addRewardLog(13, "");
    net->addUserItemLog("decoBg", 0);
    ASSERT_TRUE(settle());
    std::vector<json> replies;
    auto keep = [&](const std::string& text) {
        replies.push_back(json::parse(text, nullptr, false));
    };
    net->getRewardLog(keep);
    ASSERT_TRUE(settle());
    net->getUserItemLog(keep);
    ASSERT_TRUE(settle());
    net->getOtherUser(keep);
    ASSERT_TRUE(settle());
    net->checkUname("하나");
    ASSERT_TRUE(settle());
    ASSERT_EQ(replies.size(), 3u);
    ASSERT_EQ(replies[0].size(), 1u);
    EXPECT_EQ(replies[0][0]["type_no"], 13);
    EXPECT_EQ(replies[1], json::parse(R"([{"type":"decoBg","sub":0}])"));
    EXPECT_TRUE(replies[2].is_array());
    EXPECT_TRUE(env.spinnerCalls.empty());
}

TEST_F(NetServerTest, AvatarUploadReplacesCodeAndPicture) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 1))));
    const std::string id = registerLearner("google-2", "둘");
    ASSERT_FALSE(id.empty());
    const std::string newPicture = makePng(142, 142, 9);
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(newPicture)));
    json reply;
    net->setUserAvatar("1,0,0,0,0,0,0,0,2,-1,-1,-1,0", [&](const json& value) { reply = value; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(reply, json({{"result", "ok"}}));
    EXPECT_EQ(fetchPicture(id), newPicture);

    // The picture the lists show comes back as a texture; a learner without one gives nothing.
    engine::PngPictureCodec codec;
    engine::PictureLoader pictures(http, codec, queue);
    ExtPicLoader loader(pictures, [](const engine::Pixels& pixels) -> engine::Result<engine::TexturePtr> {
        return engine::TexturePtr(
            std::make_shared<engine::Texture>(engine::SdlTexturePtr(), pixels.width, pixels.height, 1.0f));
    });
    std::vector<engine::TexturePtr> textures;
    loader.loadTexture(NetSettings::profilePictureUrl(id),
                       [&](engine::TexturePtr t) { textures.push_back(t); });
    loader.loadTexture(NetSettings::profilePictureUrl("0123456789abcdef0123456789abcdef"),
                       [&](engine::TexturePtr t) { textures.push_back(t); });
    ASSERT_TRUE(settle());
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0]->pixelWidth(), 142);
    EXPECT_EQ(textures[0]->pixelHeight(), 142);

    std::optional<std::string> userText;
    net->getUser("google-2", [&](const std::optional<std::string>& text) { userText = text; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(parsed(userText)["avt_code"], "1,0,0,0,0,0,0,0,2,-1,-1,-1,0");
}

TEST_F(NetServerTest, PostsKeepTheirKoreanTextAndListNewestFirst) {
    ASSERT_TRUE(LocalSaveData::setPicProfile(bytesOf(makePng(142, 142, 2))));
    const std::string id = registerLearner("google-3", "셋");
    ASSERT_FALSE(id.empty());
    const std::string first = "처럼은 어떻게 써요?";
    const std::string second = "질문: a&b=c+d %20 ?\n둘째 줄";
    std::vector<json> added;
    net->addContent("101", first, [&](const json& value) { added.push_back(value); });
    ASSERT_TRUE(settle());
    net->addContent("101", second, [&](const json& value) { added.push_back(value); });
    ASSERT_TRUE(settle());
    ASSERT_EQ(added.size(), 2u);
    EXPECT_FALSE(added[0].is_null());

    json chapterBoard, everyBoard, replies;
    net->getBoardList("101", 1, 10, [&](const json& value) { chapterBoard = value; });
    ASSERT_TRUE(settle());
    net->getBoardList(std::nullopt, 1, 3, [&](const json& value) { everyBoard = value; });
    ASSERT_TRUE(settle());
    net->getReplyList(109381, [&](const json& value) { replies = value; });
    ASSERT_TRUE(settle());

    ASSERT_EQ(chapterBoard.size(), 2u) << chapterBoard.dump();
    EXPECT_EQ(chapterBoard[0]["CONTENT"], second);
    EXPECT_EQ(chapterBoard[1]["CONTENT"], first);
    EXPECT_EQ(chapterBoard[0]["UNAME"], "셋");
    EXPECT_EQ(chapterBoard[0]["UNIQ_ID"], id);
    EXPECT_EQ(chapterBoard[0]["REPLY_CNT"], 0);
    ASSERT_TRUE(everyBoard.is_array());
    ASSERT_EQ(everyBoard.size(), 3u) << "no category lists every board, a page of 3";
    EXPECT_EQ(everyBoard[0]["CONTENT"], second);
    ASSERT_TRUE(replies.is_array());
    ASSERT_FALSE(replies.empty());
    for (const char* key : {"ITEM_NO", "REPLY", "UNAME", "UNATION", "REPLY_UNIQ_ID", "REPLY_DT"})
        EXPECT_TRUE(replies[0].contains(key)) << key;
}

TEST_F(NetServerTest, PortalLoginCarriesAnyPasswordIntact) {
    struct Account {
        std::string id, password;
    };
    const std::vector<Account> accounts = {
        {"student@example.com", "a/b?c#d%e 한글+&=;"},
        {"dots", ".."},
    };
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.id);
        const auto added = server::testing::runServerCommand(
            {"add-portal-user", account.id, "--data", data.path().string()}, account.password + "\n");
        ASSERT_EQ(added.status, 0) << added.out;
        std::vector<json> replies;
        auto keep = [&](const std::string& text) {
            replies.push_back(json::parse(text, nullptr, false));
        };
        net->loginByOrvelId(account.id, account.password, keep);
        ASSERT_TRUE(settle());
        net->loginByOrvelId(account.id, account.password + "x", keep);
        ASSERT_TRUE(settle());
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(replies[0]["resultCode"], 0) << replies[0].dump();
        EXPECT_NE(replies[1]["resultCode"], 0);
    }
}

TEST_F(NetServerTest, AFailedExchangeReachesOnlyItsOwnFailureCallback) {
    // The server refuses an unknown learner with an HTTP error.
    NetManager::UNIQ_ID = "0123456789abcdef0123456789abcdef";
    int rewardFailed = 0, itemFailed = 0, completed = 0;
    net->addRewardLog(
        1, "", [&](const std::string&) { ++completed; }, [&] { ++rewardFailed; });
    net->getUser("nobody-yet", [&](const std::optional<std::string>& text) { completed += text ? 1 : 100; });
    ASSERT_TRUE(settle());
    EXPECT_EQ(rewardFailed, 1);
    EXPECT_EQ(completed, 1) << "getUser for an unknown account is an answer, not a failure";
    EXPECT_EQ(env.spinnerCalls, std::vector<bool>{false});

    // Nothing listening at all.
    env.spinnerCalls.clear();
    rewardFailed = completed = 0;
    NetSettings::pointAtServer("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    std::vector<std::string> outcomes;
    net->addUserItemLog(
        "decoHead", 1, [&](const std::string&) { ++completed; }, [&] { ++itemFailed; });
    net->setUserGold(5);
    net->getUser("x",
                 [&](const std::optional<std::string>& text) { outcomes.push_back(text ? "text" : "null"); });
    net->getBoardList(std::nullopt, 1, 3, [&](const json&) { outcomes.push_back("boards"); });
    net->registerUser("x", "y", "ko", 1, AVATAR, "google",
                      [&](const json& value) { outcomes.push_back("register " + value.dump()); });
    ASSERT_TRUE(settle());
    EXPECT_EQ(itemFailed, 1);
    EXPECT_EQ(rewardFailed, 0);
    EXPECT_EQ(completed, 0);
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"null", "register null"}));
    EXPECT_EQ(env.spinnerCalls, (std::vector<bool>(4, false)))
        << "each failed form request frees the spinner";
}

TEST_F(NetServerTest, ACancelledRequestCallsNothingWhileEarlierOnesFinish) {
    NetManager::UNIQ_ID = NetManager::OFFLINE_UNIQ_ID;
    std::vector<std::string> done;
    net->getUserProgress([&](const std::string&) { done.push_back("progress"); });
    net->getBoardList(std::nullopt, 1, 3, [&](const json&) { done.push_back("boards"); });
    http.pump(); // the request is on its way before it is stopped
    net->cancelLoad();
    ASSERT_TRUE(settle());
    EXPECT_EQ(done, std::vector<std::string>{"progress"});
    EXPECT_TRUE(env.spinnerCalls.empty());
}

} // namespace
} // namespace app::testing
