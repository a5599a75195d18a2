// NetManager: the application's only client of its server, the portal login and the sign-in
// providers. Every operation returns at once; its reply arrives later on the UI thread as a record
// or an Error (Replies.h). A failed exchange is never retried. The client shows no spinner: the
// caller does, and the setup's onTransportFailure hides it after every failed form request.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"
#include "protocol/Limits.h"
#include "src/net/Replies.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Calendar;
class Device;
} // namespace engine

namespace app {

class SignInService;
struct SignInEvent;

class NetManager {
public:
    // The reply as its record, or an Error: a failed exchange or a reply the client cannot read.
    template <typename Record>
    using Done = std::function<void(engine::Result<Record>)>;
    // The operations whose replies nobody reads: ok once the server has answered.
    using Ack = std::function<void(engine::Status)>;
    using Failure = std::function<void()>;
    using SignInSuccess = std::function<void(const std::string& id, const std::optional<std::string>& name)>;

    // What the client needs from the rest of the application, handed in by its maker.
    struct Setup {
        engine::HttpClient* http = nullptr;
        // Null where the platform has no such provider.
        SignInService* facebook = nullptr;
        SignInService* google = nullptr;
        // Gives the device id of a registration; null where the platform has none.
        engine::Device* device = nullptr;
        // The clock of the stand-in device id when there is no device; null reads as time 0.
        const engine::Calendar* calendar = nullptr;
        // The saved server id; only without one are the sign-in providers set up.
        std::optional<std::string> uniqId;
        // The Google client ids (the Facebook id is a setting of the client's own).
        std::string googleClientIdIos;
        std::string googleClientIdAndroid;
        // The PNG that the uploads carry (the saved profile picture); none sends an empty part.
        std::function<std::vector<std::uint8_t>()> profilePicture;
        // Runs after every failed form request (no answer, or an answer the client cannot read),
        // whether or not its caller showed the spinner, so no failure can leave the blocking
        // spinner turning; the maker hides it here. Uploads leave the spinner to their caller.
        std::function<void()> onTransportFailure;
    };

    // The learner's server id; none until known, "localuser" for the offline account.
    static std::optional<std::string> UNIQ_ID;
    static constexpr const char* OFFLINE_UNIQ_ID = protocol::OFFLINE_ID;

    // UNIQ_ID becomes the saved id; only without one are the sign-in providers set up.
    explicit NetManager(Setup setup);
    NetManager(const NetManager&) = delete;
    NetManager& operator=(const NetManager&) = delete;
    ~NetManager();

    // Learner records. A none account: the server knows no learner for the id.
    void getUser(const std::string& idFromAuth, Done<std::optional<UserRecord>> onDone);
    void registerUser(const std::string& user_id, const std::string& uname, const std::string& ulang,
                      int unation, const std::string& avt_code, const std::string& login_mode,
                      Done<Registration> onDone);
    void setUserAvatar(const std::string& avtCode, Ack onDone = nullptr);
    void setUserProgress(int lessonNum, const std::string& progress, Ack onDone = nullptr);
    void getUserProgress(Done<UserProgress> onDone);
    void checkUname(const std::string& uname, Done<NameCheck> onDone = nullptr);
    void setUserNation(int nationCode, Ack onDone = nullptr);
    void setUserName(const std::string& uname, Ack onDone = nullptr);
    void setUserLang(const std::string& langCode, Ack onDone = nullptr);
    void setUserGameData(int stage, int score, Ack onDone = nullptr);
    void getUserGameData(Done<GameData> onDone);
    void addRewardLog(int type_no, const std::string& info, Ack onDone = nullptr);
    void getRewardLog(Done<std::vector<RewardLogEntry>> onDone);
    void addUserItemLog(const std::string& type, int sub, Ack onDone = nullptr);
    void getUserItemLog(Done<std::vector<ItemLogEntry>> onDone);
    void setUserGold(int gold, Ack onDone = nullptr);
    void setUserGem(int gem, Ack onDone = nullptr);
    void getOtherUser(Done<std::vector<OtherUser>> onDone);

    // Boards. A board without category (none) is every board.
    void getBoardList(const std::optional<std::string>& category, int page_no, int per_page,
                      Done<std::vector<Post>> onDone);
    void addContent(const std::string& category, const std::string& content, Ack onDone);
    void getReplyList(std::int64_t item_no, Done<std::vector<Reply>> onDone);
    // The reply (1 to protocol::MAX_REPLY_CHARS characters) to post item_no; the post's new count.
    void addReply(std::int64_t item_no, const std::string& reply, Done<ReplyCount> onDone);

    // Stops the latest form request; it then calls nothing. Uploads cannot be stopped.
    void cancelLoad();

    // Portal sign-in. The password goes only into the request address.
    void loginByOrvelId(const std::string& email, const std::string& pass, Done<PortalLogin> onDone);
    void loginFacebook(SignInSuccess onSuccess, Failure onFail);
    void signInGoogle(SignInSuccess onSuccess, Failure onFail);

    // The id sent as device_id: the device's own, else "debug-mode" and the Unix time in ms.
    [[nodiscard]] std::string deviceId() const;
    [[nodiscard]] bool areSignInServicesSetUp() const { return _signInSetUp; }

    static void resetForTests();

private:
    // Gets the reply body; runs only when the server answered.
    using BodyReader = std::function<void(const std::string& body)>;

    // `onFail` runs after the spinner hook when the exchange fails.
    void sendForm(const std::string& address, const engine::FormFields& fields, BodyReader onBody,
                  Failure onFail);
    void transportFailed() const;
    // `operation` names the request in errors (never the address: the portal's holds the password).
    template <typename Record>
    void requestRecord(const std::string& address, const char* operation, const engine::FormFields& fields,
                       engine::Result<Record> (*read)(std::string_view), Done<Record> onDone);
    void requestAck(const char* path, const engine::FormFields& fields, Ack onDone);
    void upload(const char* path, const std::string& fileName, engine::FormFields fields,
                engine::HttpCompletion onResult);
    void setUpSignIn();
    void startSignIn(SignInService* service, SignInSuccess onSuccess, Failure onFail);
    void handleSignInEvent(const SignInEvent& event);
    [[nodiscard]] engine::FormFields withUniqId(engine::FormFields fields) const;
    [[nodiscard]] static std::string url(const char* path);

    Setup _setup;
    engine::HttpClient& _http;
    engine::HttpRequestId _currentFormRequest = 0;
    bool _signInSetUp = false;
    SignInSuccess _onSignInSuccess;
    Failure _onSignInFail;
    engine::Lifetime _lifetime;
};

} // namespace app
