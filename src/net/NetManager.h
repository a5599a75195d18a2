// NetManager: the application's only client of its server, the portal login and the sign-in
// providers. Every operation returns at once; results arrive later on the UI thread through the
// caller's callbacks. A failed exchange is never retried.
#pragma once

#include "engine/core/Lifetime.h"
#include "engine/platform/HttpClient.h"
#include "protocol/Limits.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Calendar;
class Device;
} // namespace engine

namespace app {

class SignInService;
struct SignInEvent;

class NetManager {
public:
    // The reply body as text.
    using TextReply = std::function<void(const std::string& text)>;
    // The reply body, or none when the exchange failed.
    using OptionalTextReply = std::function<void(const std::optional<std::string>& text)>;
    // The parsed reply; null when the exchange failed or the body was not JSON.
    using JsonReply = std::function<void(const nlohmann::json& value)>;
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
        // Runs after every failed form request, whether or not its caller showed the spinner,
        // so no failure can leave the blocking spinner turning; the maker hides it here.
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

    // Learner records.
    void getUser(const std::string& idFromAuth, OptionalTextReply onComplete);
    void registerUser(const std::string& user_id, const std::string& uname, const std::string& ulang,
                      int unation, const std::string& avt_code, const std::string& login_mode,
                      JsonReply onComplete);
    void setUserAvatar(const std::string& avtCode, JsonReply onComplete = nullptr);
    void setUserProgress(int lessonNum, const std::string& progress);
    void getUserProgress(TextReply onComplete);
    void checkUname(const std::string& uname);
    void setUserNation(int nationCode);
    void setUserName(const std::string& uname);
    void setUserLang(const std::string& langCode);
    void setUserGameData(int stage, int score);
    void getUserGameData(TextReply onComplete);
    void addRewardLog(int type_no, const std::string& info, TextReply onComplete = nullptr,
                      Failure onFail = nullptr);
    void getRewardLog(TextReply onComplete);
    void addUserItemLog(const std::string& type, int sub, TextReply onComplete = nullptr,
                        Failure onFail = nullptr);
    void getUserItemLog(TextReply onComplete);
    void setUserGold(int gold);
    void setUserGem(int gem);
    void getOtherUser(TextReply onComplete);

    // Boards. A board without category (none) is every board.
    void getBoardList(const std::optional<std::string>& category, int page_no, int per_page,
                      JsonReply onComplete);
    void addContent(const std::string& category, const std::string& content, JsonReply onComplete);
    void getReplyList(std::int64_t item_no, JsonReply onComplete);

    // Stops the latest form request; it then calls nothing. Uploads cannot be stopped.
    void cancelLoad();

    // Portal sign-in: the reply body as text. The password goes only into the request address.
    void loginByOrvelId(const std::string& email, const std::string& pass, TextReply onComplete);
    void loginFacebook(SignInSuccess onSuccess, Failure onFail);
    void signInGoogle(SignInSuccess onSuccess, Failure onFail);

    // The id sent as device_id: the device's own, else "debug-mode" and the Unix time in ms.
    [[nodiscard]] std::string deviceId() const;
    [[nodiscard]] bool areSignInServicesSetUp() const { return _signInSetUp; }

    static void resetForTests();

private:
    struct Completion {
        std::function<void(const engine::HttpReply&)> onReply;
        Failure onFail;
        std::function<void()> afterFailure; // getUser's null completion
    };

    void sendForm(const std::string& url, const engine::FormFields& fields, Completion completion);
    void upload(const std::string& path, const std::string& fileName, engine::FormFields fields,
                JsonReply onComplete);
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
