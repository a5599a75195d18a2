// The client's own rules, where the exchange is scripted: what is sent, which caller a failure
// reaches, cancelling, replies it cannot read, start-up and the sign-in providers.
#include "engine/core/UiTaskQueue.h"
#include "engine/platform/FakeDevice.h"
#include "engine/platform/FakeHttpClient.h"
#include "src/app/AppSettings.h"
#include "src/net/DesktopSignInService.h"
#include "src/net/FakeSignInService.h"
#include "tests/unit/net/NetTestSupport.h"

namespace app::testing {
namespace {

// Each test scripts the other side through the fakes, calls queue.drain() and only then looks at
// what its callbacks recorded. The queue is declared before the fakes that refer to it, so it is
// destroyed after them.
struct NetManagerTest : ::testing::Test {
    ClientEnvironment env;
    engine::UiTaskQueue queue;
    engine::FakeHttpClient http{queue};
    FakeSignInService facebook{SignInProvider::Facebook, queue};
    FakeSignInService google{SignInProvider::Google, queue};

    // Starts from a copy of the current platform services and replaces the network, both sign-in
    // providers and the device. Building the client already reads the saved id and may set up the
    // providers, so whatever should affect start-up must be prepared before this call. Without an
    // argument the client has no device.
    std::unique_ptr<NetManager> makeClient(engine::Device* device = nullptr) {
        Services::Platform platform = Services::platform();
        platform.http = &http;
        platform.facebook = &facebook;
        platform.google = &google;
        platform.device = device;
        return std::make_unique<NetManager>(makeNetSetup(platform));
    }
    // Both helpers read the newest entry of the fake's history, so at least one request must have
    // gone out. Take an id right after the call it belongs to, because the next send puts another
    // entry on top.
    const engine::HttpRequest& lastRequest() { return http.history().back().request; }
    engine::HttpRequestId lastId() { return http.history().back().id; }
};

TEST_F(NetManagerTest, FormRequestsPostTheirFieldsToTheirPaths) {
    // The address ends in a slash and each path begins with one; the expected addresses below show
    // that they join with a single slash.
    NetSettings::pointAtServer("http://127.0.0.1:9/");
    auto net = makeClient();
    // Set after makeClient(), because building a client can load a saved id into this static. The
    // space shows the form encoding at work: it is sent as a plus sign, a comma as %2C and Korean
    // text as its UTF-8 bytes in percent form.
    NetManager::UNIQ_ID = "u 1";
    struct Case {
        std::function<void()> call;
        std::string path;
        std::string body;
    };
    // Some arguments change on the way: lesson 2 is sent as LS2 and stage 10 as STAGE10. A missing
    // category is still sent, as an empty field. The callbacks may be null or left out, since
    // nothing answers these requests.
    const std::vector<Case> cases = {
        {[&] { net->getUser("google-77", [](auto&&) {}); }, "/M1/getUser", "user_id=google-77"},
        {[&] { net->setUserProgress(2, "100,-1,80"); }, "/M1/setUserProgress",
         "uniq_id=u+1&lsnum=LS2&progress=100%2C-1%2C80"},
        {[&] { net->setUserGameData(10, 3); }, "/M1/setUserGameData", "uniq_id=u+1&stagenum=STAGE10&score=3"},
        {[&] { net->setUserName("김 민수"); }, "/M1/setUserName",
         "uniq_id=u+1&uname=%EA%B9%80+%EB%AF%BC%EC%88%98"},
        {[&] { net->checkUname("민수"); }, "/M1/checkUname", "uname=%EB%AF%BC%EC%88%98"},
        {[&] { net->addRewardLog(2, "2_3"); }, "/M1/addRewardLog", "uniq_id=u+1&type_no=2&info=2_3"},
        {[&] { net->addUserItemLog("decoHead", 4); }, "/M1/addUserItemLog",
         "uniq_id=u+1&type=decoHead&sub=4"},
        {[&] { net->getOtherUser([](auto&&) {}); }, "/M1/loadOtherUser", "uniq_id=u+1"},
        {[&] { net->getBoardList(std::nullopt, 1, 3, nullptr); }, "/getBoardList",
         "page_no=1&per_page=3&category="},
        {[&] { net->addContent("101", "a&b=c+d", nullptr); }, "/addContent",
         "uniq_id=u+1&content=a%26b%3Dc%2Bd&category=101"},
        {[&] { net->getReplyList(109381, nullptr); }, "/getReplyList", "item_no=109381"},
        {[&] { net->addReply(109381, "네, 감사합니다!", nullptr); }, "/addReply",
         "uniq_id=u+1&item_no=109381&reply=%EB%84%A4%2C+%EA%B0%90%EC%82%AC%ED%95%A9%EB%8B%88%EB%8B%A4%21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The request is in the history as soon as the call returns, so neither a reply nor a
        // drain is needed to inspect it.
        c.call();
        EXPECT_EQ(lastRequest().method, engine::HttpMethod::Post);
        EXPECT_EQ(lastRequest().url, "http://127.0.0.1:9" + c.path);
        EXPECT_EQ(lastRequest().body, c.body);
    }
}

// A path segment is encoded by other rules than a form body. A space becomes %20 and a plus sign
// stays as it is, while a slash, question mark, hash or percent sign in the password has to be
// escaped, or it would be read as part of the address itself.
TEST_F(NetManagerTest, PortalLoginEncodesIdAndPasswordAsOneSegmentEach) {
    NetSettings::pointAtServer("http://portal.test");
    auto net = makeClient();
    struct Case {
        std::string id, password, tail;
    };
    const std::vector<Case> cases = {
        {"kim", "pw", "kim/pw/json"},
        {"kim@school.kr", "a/b?c#d%e", "kim@school.kr/a%2Fb%3Fc%23d%25e/json"},
        {"이름", "p w+!$&'()*,;=:@~", "%EC%9D%B4%EB%A6%84/p%20w+!$&'()*,;=:@~/json"},
        // A whole segment of dots would be folded away by the address parser on its way out.
        {"x", "..", "x/%2E%2E/json"},
        {".", "a.b", "%2E/a.b/json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        net->loginByOrvelId(c.id, c.password, [](auto&&) {});
        EXPECT_EQ(lastRequest().url, "http://portal.test/api/member/security/" + c.tail);
        EXPECT_EQ(lastRequest().method, engine::HttpMethod::Post);
        // The id and the password travel in the address alone, although the method is Post.
        EXPECT_TRUE(lastRequest().body.empty());
    }
}

TEST_F(NetManagerTest, TransportFailureCallsOnlyTheFailedRequestsOwnFailureCallback) {
    auto net = makeClient();
    NetManager::UNIQ_ID = "u1";
    int rewardFailed = 0, itemFailed = 0, completed = 0;
    // The conditional yields one of the two counters itself, not a copy, so the increment lands on
    // completed after a success and on rewardFailed after a failure.
    net->addRewardLog(1, "", [&](engine::Status answered) { ++(answered ? completed : rewardFailed); });
    const auto rewardId = lastId();
    net->addUserItemLog("decoBg", 0, [&](engine::Status answered) { ++(answered ? completed : itemFailed); });
    const auto itemId = lastId();
    net->setUserGold(10);
    const auto goldId = lastId();

    http.fail(rewardId);
    queue.drain();
    EXPECT_EQ(rewardFailed, 1);
    EXPECT_EQ(itemFailed, 0);
    EXPECT_EQ(completed, 0);
    // A false entry is the client freeing the spinner. It does so once for the failed request,
    // apart from calling that request's callback.
    EXPECT_EQ(env.spinnerCalls, std::vector<bool>{false});

    // A request without a failure callback still frees the spinner, and calls nothing else.
    http.fail(goldId);
    http.answerText(itemId, R"({"result":"ok"})");
    queue.drain();
    EXPECT_EQ(rewardFailed, 1);
    EXPECT_EQ(itemFailed, 0);
    EXPECT_EQ(completed, 1);
    // The two entries belong to the failed reward and gold requests. The item request was answered
    // well and leaves the spinner alone.
    EXPECT_EQ(env.spinnerCalls, (std::vector<bool>{false, false}));
}

TEST_F(NetManagerTest, ATransportFailureReachesItsCallerAsAnErrorNamingTheOperation) {
    auto net = makeClient();
    std::vector<std::string> errors;
    // Generic because the operations answer with different Result types; each of them tests true
    // on success and otherwise carries an error with a message.
    auto record = [&](auto result) {
        errors.push_back(result ? "ok" : result.error().message);
    };
    net->getUser("fb-1", record);
    http.fail(lastId(), "HTTP 500 at http://127.0.0.1:9/M1/getUser");
    net->getUserProgress(record);
    http.fail(lastId());
    net->getBoardList("101", 1, 10, record);
    http.fail(lastId());
    // Form requests are named by their path, but the path of this one contains the id and the
    // password, so its error uses a fixed name instead.
    net->loginByOrvelId("kim", "secret", record);
    http.fail(lastId(), "refused: http://portal/api/member/security/kim/secret/json");
    queue.drain();
    EXPECT_EQ(errors, (std::vector<std::string>{"/M1/getUser: no answer from the server",
                                                "/M1/getUserProgress: no answer from the server",
                                                "/getBoardList: no answer from the server",
                                                "portal login: no answer from the server"}))
        << "the platform's text, which names the address and so the password, is not passed on";
    // The portal login frees the spinner on failure just as the three form requests do.
    EXPECT_EQ(env.spinnerCalls, (std::vector<bool>{false, false, false, false}));
}

TEST_F(NetManagerTest, CancelStopsOnlyTheLatestFormRequest) {
    auto net = makeClient();
    net->cancelLoad(); // nothing in flight: nothing happens
    std::vector<std::string> done;
    net->getUserProgress(
        [&](auto progress) { done.push_back(progress ? "progress" : progress.error().message); });
    const auto first = lastId();
    net->getUserGameData([&](auto) { done.push_back("game"); });
    const auto second = lastId();
    net->cancelLoad();
    // The second call has nothing left to cancel. It does not step back to the progress request,
    // which is still pending and is answered below.
    net->cancelLoad();
    EXPECT_FALSE(http.answerText(second, "{}")) << "the latest request is no longer pending";
    http.answerText(first, R"({"LS1":"0","LS2":"0","LS3":"0","LS4":"0","LS5":"0"})");
    queue.drain();
    EXPECT_EQ(done, std::vector<std::string>{"progress"});
    // A cancelled request is not treated as a failed one: its callback stays silent and the client
    // does not touch the spinner.
    EXPECT_TRUE(env.spinnerCalls.empty());
}

TEST_F(NetManagerTest, UploadsCannotBeCancelled) {
    auto net = makeClient();
    std::vector<std::string> ids;
    net->registerUser("google-1", "민수", "ko", 162, "0,1", "google", [&](engine::Result<Registration> done) {
        ids.push_back(done ? done->uniqId : "error");
    });
    const auto upload = lastId();
    // cancelLoad() acts on form requests only. The upload is the only request in flight here, yet
    // it stays pending and its answer still delivers the new id.
    net->cancelLoad();
    http.answerText(upload, R"({"uniq_id":"abc"})");
    queue.drain();
    EXPECT_EQ(ids, std::vector<std::string>{"abc"});
}

// A refused send differs from one that fails later. The callback does not run even with an error,
// and the spinner is not freed, so a caller cannot count on hearing back from every call. Form
// requests and uploads behave alike in this.
TEST_F(NetManagerTest, RequestsThePlatformRefusesCallNothing) {
    auto net = makeClient();
    http.setRefuseSends(true);
    int calls = 0;
    net->getUser("x", [&](auto&&) { ++calls; });
    net->addRewardLog(1, "", [&](engine::Status) { ++calls; });
    net->registerUser("x", "y", "ko", 1, "0", "google", [&](auto&&) { ++calls; });
    net->cancelLoad();
    queue.drain();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(env.spinnerCalls.empty());
}

TEST_F(NetManagerTest, RepliesTheClientCannotReadAreErrorsAndFreeTheSpinner) {
    auto net = makeClient();
    NetManager::UNIQ_ID = "u1";
    std::vector<std::string> got;
    // Makes a callback that puts a name before the outcome. The name is copied into it, because
    // the callback runs after this call has returned; got is held by reference and must still
    // exist when the queue is drained.
    auto record = [&](std::string name) {
        return [&got, name](auto result) {
            got.push_back(name + (result ? " ok" : " " + result.error().message));
        };
    };
    net->getBoardList(std::nullopt, 1, 3, record("boards"));
    // From here the exchange itself succeeds and only the body is bad: a web page, then an array
    // cut off before its end, then nothing at all. These errors name the operation without a
    // slash, while transport failures give the path.
    http.answerText(lastId(), "<html>busy</html>");
    net->getReplyList(5, record("replies"));
    http.answerText(lastId(), "[{\"ITEM_NO\":5}");
    net->getUser("fb-1", record("user"));
    http.answerText(lastId(), "");
    // Nobody reads what addContent answers: any answer is the server's.
    net->addContent("101", "hi", record("post"));
    http.answerText(lastId(), "");
    queue.drain();
    EXPECT_EQ(got, (std::vector<std::string>{"boards getBoardList: the reply is not JSON",
                                             "replies getReplyList: the reply is not JSON",
                                             "user getUser: empty reply", "post ok"}));
    // Four requests were answered but only three replies were errors, hence three entries; the
    // accepted post adds none.
    EXPECT_EQ(env.spinnerCalls, (std::vector<bool>{false, false, false}));

    // Uploads report their own failures and leave the spinner to their caller.
    env.spinnerCalls.clear();
    got.clear();
    net->registerUser("g", "n", "ko", 1, "0", "google", record("register"));
    // This body is valid JSON but holds no uniq_id. Registration must then end in an error, since
    // the caller would otherwise have no id to go on with.
    http.answerText(lastId(), R"({"error":"busy"})");
    net->registerUser("g", "n", "ko", 1, "0", "google", record("register"));
    http.fail(lastId());
    net->setUserAvatar("0,1", record("avatar"));
    http.fail(lastId());
    queue.drain();
    EXPECT_EQ(got, (std::vector<std::string>{"register registerUser: 'uniq_id' is missing or not a text",
                                             "register /M1/registerUser: no answer from the server",
                                             "avatar /M1/setUserAvatar: no answer from the server"}));
    EXPECT_TRUE(env.spinnerCalls.empty());
}

TEST_F(NetManagerTest, UploadsCarryTheSavedPictureAndTheirFields) {
    // The carriage return, line feed and zero byte would be changed or cut off if the picture were
    // ever handled as text.
    const std::vector<std::uint8_t> picture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x00};
    // Uploads take the picture from the saved data rather than as an argument, so it has to be
    // stored before the call.
    ASSERT_TRUE(LocalSaveData::setPicProfile(picture));
    engine::FakeDevice device;
    auto net = makeClient(&device);
    net->registerUser("google-1", "민수", "zh", 36, "0,1,2", "google", nullptr);
    const auto& request = lastRequest();
    const std::string& boundary = UploadPostHelper::getBoundary();
    // The boundary in the header must be the one that separates the parts of the body, or the
    // receiver cannot split it. The comparison also fixes the order of the headers, which the
    // index used further down relies on.
    EXPECT_EQ(request.headers, (std::vector<engine::HttpHeader>{
                                   {"Cache-Control", "no-cache"},
                                   {"Content-Type", "multipart/form-data; boundary=" + boundary}}));
    // The body is compared as one run of bytes, so the order of the fields matters as much as
    // their values. The nation goes out as text, and device_id comes from the device handed to
    // makeClient().
    const engine::FormFields fields = {
        {"user_id", "google-1"}, {"uname", "민수"},        {"ulang", "zh"},         {"unation", "36"},
        {"avt_code", "0,1,2"},   {"device_id", device.id}, {"login_mode", "google"}};
    EXPECT_EQ(request.body, UploadPostHelper::getPostData("google-1", picture, fields));

    // The registration above is never answered, so the id is set by hand. An avatar upload uses it
    // both as the first argument of getPostData and as a field, where registration used the
    // sign-in id.
    NetManager::UNIQ_ID = "abc123";
    net->setUserAvatar("1,2,3");
    EXPECT_EQ(lastRequest().body, UploadPostHelper::getPostData(
                                      "abc123", picture, {{"uniq_id", "abc123"}, {"avt_code", "1,2,3"}}));
    EXPECT_EQ(lastRequest().headers[1].value, "multipart/form-data; boundary=" + boundary)
        << "every upload of the process uses one boundary";
}

TEST_F(NetManagerTest, WithoutAPictureAnUploadSendsAnEmptyFilePart) {
    auto net = makeClient();
    NetManager::UNIQ_ID = "abc";
    // Nothing was saved as a picture, yet the request is still sent: the missing picture becomes
    // an empty byte list instead of stopping the upload.
    net->setUserAvatar("0");
    EXPECT_EQ(lastRequest().body,
              UploadPostHelper::getPostData("abc", {}, {{"uniq_id", "abc"}, {"avt_code", "0"}}));
}

TEST_F(NetManagerTest, DeviceIdIsTheDevicesOwnElseDebugModeAndTheTime) {
    engine::FakeDevice device;
    EXPECT_EQ(makeClient(&device)->deviceId(), "fake-device-0001");
    // Without a device the id is the text debug-mode followed directly by the time. The exact
    // comparison needs a clock that stands still during the test.
    EXPECT_EQ(makeClient()->deviceId(), "debug-mode1766491200000");
}

TEST_F(NetManagerTest, ASavedIdMeansNoSignInProviderIsSetUp) {
    // Saved before makeClient(), because the client decides while it is being built whether the
    // providers are needed.
    ASSERT_TRUE(LocalSaveData::setUniqId("0123abcd"));
    auto net = makeClient();
    EXPECT_EQ(NetManager::UNIQ_ID, "0123abcd");
    EXPECT_FALSE(net->areSignInServicesSetUp());
    EXPECT_EQ(facebook.setUpCount(), 0);
    EXPECT_EQ(google.setUpCount(), 0);
}

TEST_F(NetManagerTest, WithoutASavedIdBothProvidersAreSetUpAndAGoogleErrorIsIgnored) {
    // Prepared before makeClient(), since the set-up runs inside it. The error must neither stop
    // the client from being built nor keep Google from being used afterwards.
    google.setSetUpError("play services missing");
    google.setOutcome(FakeSignInService::Outcome::Succeed, {"g-9", std::nullopt});
    auto net = makeClient();
    EXPECT_FALSE(NetManager::UNIQ_ID.has_value());
    EXPECT_EQ(facebook.setUpCount(), 1);
    // The count includes the attempt that ended in an error.
    EXPECT_EQ(google.setUpCount(), 1);
    EXPECT_EQ(facebook.idsGiven().facebookAppId, NetSettings::FACEBOOK_APP_ID());
    EXPECT_EQ(google.idsGiven().googleClientIdIos, AppSettings::clientID_iOS());
    EXPECT_EQ(google.idsGiven().googleClientIdAndroid, AppSettings::clientID_Android());

    std::vector<std::string> signedIn;
    net->signInGoogle(
        [&](const std::string& id, const std::optional<std::string>& name) {
            // An account without a name must arrive as an empty optional, so that the caller can
            // tell it from a name with no letters.
            signedIn.push_back(id + (name ? " " + *name : " (no name)"));
        },
        [] {});
    queue.drain();
    EXPECT_EQ(signedIn, std::vector<std::string>{"g-9 (no name)"});
}

TEST_F(NetManagerTest, SignInOutcomesReachTheLatestPair) {
    auto net = makeClient();
    std::vector<std::string> log;
    // Builds a success and a failure callback that write to the same log under one tag, so an
    // entry shows both what happened and whose pair was called.
    auto pair = [&](std::string tag) {
        return std::make_pair(
            [&log, tag](const std::string& id, const std::optional<std::string>& name) {
                log.push_back(tag + " ok " + id + " " + name.value_or("-"));
            },
            [&log, tag] { log.push_back(tag + " fail"); });
    };
    struct Case {
        FakeSignInService::Outcome outcome;
        std::string want;
    };
    const std::vector<Case> cases = {
        {FakeSignInService::Outcome::Succeed, "A ok fb-1 Kim"},
        {FakeSignInService::Outcome::Fail, "A fail"},
        {FakeSignInService::Outcome::Cancel, "A fail"},
    };
    // The caller has only two callbacks for three outcomes, so a cancelled sign-in is reported as
    // a failure. The same client serves all three rounds, each with a new pair.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        log.clear();
        facebook.setOutcome(c.outcome, {"fb-1", "Kim"});
        auto [ok, fail] = pair("A");
        net->loginFacebook(ok, fail);
        queue.drain();
        EXPECT_EQ(log, std::vector<std::string>{c.want});
    }

    // A sign-out reports nothing; a later call's pair replaces the earlier one.
    log.clear();
    facebook.emit({SignInEvent::Kind::SignedOut, {}});
    google.setAvailable(false);
    auto [okB, failB] = pair("B");
    // The client keeps one pair for both providers. This call replaces pair A although Google is
    // unavailable and is never started, and it does not call failB either. The Facebook event
    // emitted next therefore reaches pair B.
    net->signInGoogle(okB, failB);
    EXPECT_EQ(google.signInCount(), 0) << "an unavailable provider is not started";
    facebook.emit({SignInEvent::Kind::SignedIn, {"fb-2", "Lee"}});
    queue.drain();
    EXPECT_EQ(log, std::vector<std::string>{"B ok fb-2 Lee"});
}

TEST_F(NetManagerTest, ProvidersOutliveTheClientSafely) {
    auto net = makeClient();
    int calls = 0;
    net->loginFacebook([&](auto&, auto&) { ++calls; }, [&] { ++calls; });
    // The client goes away before the queue is drained, so an outcome of the sign-in may still be
    // waiting. Neither that nor the later event may reach the callbacks, because the providers
    // belong to the fixture and live on with their event handlers.
    net.reset();
    queue.drain();
    facebook.emit({SignInEvent::Kind::Failed, {}});
    queue.drain();
    EXPECT_EQ(calls, 0);
}

TEST(DesktopSignInService, GivesAStableIdPerProviderAndName) {
    engine::UiTaskQueue queue;
    DesktopSignInService facebook(SignInProvider::Facebook, queue);
    std::vector<SignInEvent> events;
    facebook.onEvent = [&](const SignInEvent& event) {
        events.push_back(event);
    };
    ASSERT_TRUE(facebook.setUp({}));

    struct Case {
        std::optional<std::string> typed;
        SignInEvent::Kind want;
    };
    // The three rows are an answer with text, a closed prompt and an answer of blanks only. Blanks
    // are trimmed before the name is judged, so the last one counts as no name and fails, while
    // closing the prompt is a cancel.
    const std::vector<Case> cases = {
        {"  김민수 ", SignInEvent::Kind::SignedIn},
        {std::nullopt, SignInEvent::Kind::Cancelled},
        {"   ", SignInEvent::Kind::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.value_or("(closed)"));
        events.clear();
        // The prompt answers at once, inside signIn(), which makes the check for an empty list
        // below meaningful. It refers to the current row, so it must be replaced before signIn()
        // is called after this loop.
        facebook.setNamePrompt([&](auto answer) { answer(c.typed); });
        facebook.signIn();
        EXPECT_TRUE(events.empty()) << "the outcome arrives later, on the UI queue";
        queue.drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, c.want);
    }

    // The id is computed from the provider and the trimmed name alone: a prefix naming the
    // provider, then 16 characters. The same name typed with a leading blank gives the same id,
    // while another provider or a name differing in its last syllable gives a new one.
    const std::string id = DesktopSignInService::accountId(SignInProvider::Facebook, "김민수");
    EXPECT_TRUE(id.starts_with("desktop-facebook-")) << id;
    EXPECT_EQ(id.size(), std::string("desktop-facebook-").size() + 16);
    EXPECT_EQ(id, DesktopSignInService::accountId(SignInProvider::Facebook, " 김민수"));
    EXPECT_NE(id, DesktopSignInService::accountId(SignInProvider::Google, "김민수"));
    EXPECT_NE(id, DesktopSignInService::accountId(SignInProvider::Facebook, "김민서"));

    // Runs the whole way through the prompt to show that the event carries this same id, so
    // signing in again leads to the same account, and that the name is passed on without its
    // blanks.
    facebook.setNamePrompt([&](auto answer) { answer("  김민수 "); });
    events.clear();
    facebook.signIn();
    queue.drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].account.id, id);
    EXPECT_EQ(events[0].account.name, "김민수");
}

// No name prompt is set, so there is nobody to ask. The caller still gets a Failed event through
// the queue instead of waiting for an answer that cannot come.
TEST(DesktopSignInService, FailsWithoutAPrompt) {
    engine::UiTaskQueue queue;
    DesktopSignInService google(SignInProvider::Google, queue);
    std::vector<SignInEvent::Kind> kinds;
    google.onEvent = [&](const SignInEvent& event) {
        kinds.push_back(event.kind);
    };
    ASSERT_TRUE(google.setUp({}));
    google.signIn();
    queue.drain();
    EXPECT_EQ(kinds, std::vector<SignInEvent::Kind>{SignInEvent::Kind::Failed});
}

TEST(NetSettings, PointsEveryAddressAtOneServer) {
    ClientEnvironment env;
    // One call moves every address. The trailing slash is dropped from the public address, but the
    // login address ends in one because the id and the password are appended to it.
    NetSettings::pointAtServer("http://127.0.0.1:8080/");
    EXPECT_EQ(NetSettings::URL_PUBLIC(), "http://127.0.0.1:8080");
    EXPECT_EQ(NetSettings::URL_PROFILE_PIC(), "http://127.0.0.1:8080/Grammar/user_pic");
    EXPECT_EQ(NetSettings::URL_OV_LOGIN(), "http://127.0.0.1:8080/api/member/security/");
    EXPECT_EQ(NetSettings::profilePictureUrl("ab12"), "http://127.0.0.1:8080/Grammar/user_pic/ab12.png");
    // The slash inside the id is escaped, so the id stays a single file name and cannot lead to
    // another folder.
    EXPECT_EQ(NetSettings::profilePictureUrl("../x"), "http://127.0.0.1:8080/Grammar/user_pic/..%2Fx.png");
}

} // namespace
} // namespace app::testing
