#include "src/net/NetManager.h"

#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "protocol/Fields.h"
#include "protocol/Paths.h"
#include "src/net/NetSettings.h"
#include "src/net/SignInService.h"
#include "src/net/UrlEncoding.h"
#include "src/utils/UploadPostHelper.h"

#include <nlohmann/json.hpp>

namespace app {
namespace {

namespace field = protocol::field;
namespace path = protocol::path;

nlohmann::json parseJson(const std::string& body) {
    nlohmann::json value = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    return value.is_discarded() ? nlohmann::json() : value;
}

std::function<void(const engine::HttpReply&)> asText(NetManager::TextReply onComplete) {
    if (!onComplete)
        return nullptr;
    return [onComplete = std::move(onComplete)](const engine::HttpReply& reply) {
        onComplete(reply.body);
    };
}

// A reply that is not JSON reaches the caller as null, with the spinner freed as after a failed
// exchange: no caller may be left behind a spinner that nothing will hide.
std::function<void(const engine::HttpReply&)> asJson(NetManager::JsonReply onComplete,
                                                     std::function<void()> onUnreadable) {
    return [onComplete = std::move(onComplete),
            onUnreadable = std::move(onUnreadable)](const engine::HttpReply& reply) {
        const nlohmann::json value = parseJson(reply.body);
        if (value.is_null() && onUnreadable)
            onUnreadable();
        if (onComplete)
            onComplete(value);
    };
}

} // namespace

std::optional<std::string> NetManager::UNIQ_ID;

NetManager::NetManager(Setup setup)
    : _setup(std::move(setup))
    , _http(*_setup.http) {
    UNIQ_ID = _setup.uniqId;
    // A learner who signed in before on this device never signs in again.
    if (!UNIQ_ID)
        setUpSignIn();
}

NetManager::~NetManager() {
    // Replies still on their way must not reach a client that is gone.
    if (_setup.facebook)
        _setup.facebook->onEvent = nullptr;
    if (_setup.google)
        _setup.google->onEvent = nullptr;
}

std::string NetManager::url(const char* path) {
    return NetSettings::URL_PUBLIC() + path;
}

engine::FormFields NetManager::withUniqId(engine::FormFields fields) const {
    fields.insert(fields.begin(), {field::UNIQ_ID, UNIQ_ID.value_or("")});
    return fields;
}

void NetManager::sendForm(const std::string& address, const engine::FormFields& fields,
                          Completion completion) {
    // The earlier request, if still in flight, goes on; it just can no longer be cancelled.
    _currentFormRequest = 0;
    auto id = std::make_shared<engine::HttpRequestId>(0);
    auto onDone = [this, weak = _lifetime.weak(), id,
                   completion = std::move(completion)](engine::HttpResult result) {
        if (!weak.isAlive())
            return;
        if (_currentFormRequest == *id)
            _currentFormRequest = 0;
        if (result) {
            if (completion.onReply)
                completion.onReply(*result);
            return;
        }
        // The error text names the address, which for the portal holds the password: it is dropped.
        if (completion.onFail)
            completion.onFail();
        if (_setup.onTransportFailure)
            _setup.onTransportFailure();
        if (completion.afterFailure)
            completion.afterFailure();
    };
    // A request the platform refuses to start is dropped: nothing is called.
    *id = _http.postForm(address, fields, std::move(onDone));
    _currentFormRequest = *id;
}

void NetManager::upload(const std::string& path, const std::string& fileName, engine::FormFields fields,
                        JsonReply onComplete) {
    const std::vector<std::uint8_t> picture =
        _setup.profilePicture ? _setup.profilePicture() : std::vector<std::uint8_t>{};
    std::string body = UploadPostHelper::getPostData(fileName, picture, std::move(fields));
    std::vector<engine::HttpHeader> headers = {
        {"Cache-Control", "no-cache"},
        {"Content-Type", "multipart/form-data; boundary=" + UploadPostHelper::getBoundary()},
    };
    // Uploads are never the current form request, so cancelLoad leaves them alone.
    (void)_http.postBytes(url(path.c_str()), std::move(body), std::move(headers),
                          _lifetime.guard([onComplete = std::move(onComplete)](engine::HttpResult result) {
                              if (!onComplete)
                                  return;
                              // Not JSON, like no reply at all, is null: the caller's failure path.
                              onComplete(result ? parseJson(result->body) : nlohmann::json());
                          }));
}

void NetManager::getUser(const std::string& idFromAuth, OptionalTextReply onComplete) {
    Completion completion;
    completion.onReply = [onComplete](const engine::HttpReply& reply) {
        if (onComplete)
            onComplete(reply.body);
    };
    // The sign-in panel waits on this reply, so a failure still completes, with none.
    completion.afterFailure = [onComplete] {
        if (onComplete)
            onComplete(std::nullopt);
    };
    sendForm(url(path::GET_USER), {{field::USER_ID, idFromAuth}}, std::move(completion));
}

void NetManager::registerUser(const std::string& user_id, const std::string& uname, const std::string& ulang,
                              int unation, const std::string& avt_code, const std::string& login_mode,
                              JsonReply onComplete) {
    upload(path::REGISTER_USER, user_id,
           {{field::USER_ID, user_id},
            {field::UNAME, uname},
            {field::ULANG, ulang},
            {field::UNATION, std::to_string(unation)},
            {field::AVT_CODE, avt_code},
            {field::DEVICE_ID, deviceId()},
            {field::LOGIN_MODE, login_mode}},
           std::move(onComplete));
}

void NetManager::setUserAvatar(const std::string& avtCode, JsonReply onComplete) {
    const std::string uniqId = UNIQ_ID.value_or("");
    upload(path::SET_USER_AVATAR, uniqId, {{field::UNIQ_ID, uniqId}, {field::AVT_CODE, avtCode}},
           std::move(onComplete));
}

void NetManager::setUserProgress(int lessonNum, const std::string& progress) {
    sendForm(url(path::SET_USER_PROGRESS),
             withUniqId({{field::LSNUM, protocol::LESSON_KEY_PREFIX + std::to_string(lessonNum)},
                         {field::PROGRESS, progress}}),
             {});
}

void NetManager::getUserProgress(TextReply onComplete) {
    sendForm(url(path::GET_USER_PROGRESS), withUniqId({}), {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::checkUname(const std::string& uname) {
    sendForm(url(path::CHECK_UNAME), {{field::UNAME, uname}}, {});
}

void NetManager::setUserNation(int nationCode) {
    sendForm(url(path::SET_USER_NATION), withUniqId({{field::UNATION, std::to_string(nationCode)}}), {});
}

void NetManager::setUserName(const std::string& uname) {
    sendForm(url(path::SET_USER_NAME), withUniqId({{field::UNAME, uname}}), {});
}

void NetManager::setUserLang(const std::string& langCode) {
    sendForm(url(path::SET_USER_LANG), withUniqId({{field::ULANG, langCode}}), {});
}

void NetManager::setUserGameData(int stage, int score) {
    sendForm(url(path::SET_USER_GAME_DATA),
             withUniqId({{field::STAGENUM, protocol::STAGE_KEY_PREFIX + std::to_string(stage)},
                         {field::SCORE, std::to_string(score)}}),
             {});
}

void NetManager::getUserGameData(TextReply onComplete) {
    sendForm(url(path::GET_USER_GAME_DATA), withUniqId({}),
             {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::addRewardLog(int type_no, const std::string& info, TextReply onComplete, Failure onFail) {
    sendForm(url(path::ADD_REWARD_LOG),
             withUniqId({{field::TYPE_NO, std::to_string(type_no)}, {field::INFO, info}}),
             {asText(std::move(onComplete)), std::move(onFail), nullptr});
}

void NetManager::getRewardLog(TextReply onComplete) {
    sendForm(url(path::GET_REWARD_LOG), withUniqId({}), {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::addUserItemLog(const std::string& type, int sub, TextReply onComplete, Failure onFail) {
    sendForm(url(path::ADD_USER_ITEM_LOG),
             withUniqId({{field::TYPE, type}, {field::SUB, std::to_string(sub)}}),
             {asText(std::move(onComplete)), std::move(onFail), nullptr});
}

void NetManager::getUserItemLog(TextReply onComplete) {
    sendForm(url(path::GET_USER_ITEM_LOG), withUniqId({}), {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::setUserGold(int gold) {
    sendForm(url(path::SET_USER_GOLD), withUniqId({{field::GOLD, std::to_string(gold)}}), {});
}

void NetManager::setUserGem(int gem) {
    sendForm(url(path::SET_USER_GEM), withUniqId({{field::GEM, std::to_string(gem)}}), {});
}

void NetManager::getOtherUser(TextReply onComplete) {
    sendForm(url(path::LOAD_OTHER_USER), withUniqId({}), {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::getBoardList(const std::optional<std::string>& category, int page_no, int per_page,
                              JsonReply onComplete) {
    // No category goes out as an empty value: the server then lists every board.
    sendForm(url(path::GET_BOARD_LIST),
             {{field::PAGE_NO, std::to_string(page_no)},
              {field::PER_PAGE, std::to_string(per_page)},
              {field::CATEGORY, category.value_or("")}},
             {asJson(std::move(onComplete), _setup.onTransportFailure), nullptr, nullptr});
}

void NetManager::addContent(const std::string& category, const std::string& content, JsonReply onComplete) {
    sendForm(url(path::ADD_CONTENT), withUniqId({{field::CONTENT, content}, {field::CATEGORY, category}}),
             {asJson(std::move(onComplete), _setup.onTransportFailure), nullptr, nullptr});
}

void NetManager::getReplyList(std::int64_t item_no, JsonReply onComplete) {
    sendForm(url(path::GET_REPLY_LIST), {{field::ITEM_NO, std::to_string(item_no)}},
             {asJson(std::move(onComplete), _setup.onTransportFailure), nullptr, nullptr});
}

void NetManager::cancelLoad() {
    if (_currentFormRequest == 0)
        return;
    _http.cancel(_currentFormRequest);
    _currentFormRequest = 0;
}

void NetManager::loginByOrvelId(const std::string& email, const std::string& pass, TextReply onComplete) {
    // The portal's protocol puts the password in the address; each part is one encoded segment,
    // and the address is kept nowhere but in the request itself.
    sendForm(NetSettings::URL_OV_LOGIN() + encodePathSegment(email) + "/" + encodePathSegment(pass) +
                 protocol::path::PORTAL_LOGIN_END,
             {}, {asText(std::move(onComplete)), nullptr, nullptr});
}

void NetManager::setUpSignIn() {
    _signInSetUp = true;
    const SignInIds ids{NetSettings::FACEBOOK_APP_ID(), _setup.googleClientIdIos,
                        _setup.googleClientIdAndroid};
    for (SignInService* service : {_setup.facebook, _setup.google}) {
        if (!service)
            continue;
        service->onEvent = _lifetime.guard([this](const SignInEvent& event) { handleSignInEvent(event); });
        // A provider that cannot be set up simply never signs in; there is nothing to tell the learner yet.
        (void)service->setUp(ids);
    }
}

void NetManager::startSignIn(SignInService* service, SignInSuccess onSuccess, Failure onFail) {
    _onSignInSuccess = std::move(onSuccess);
    _onSignInFail = std::move(onFail);
    // A learner restored earlier who signs in again (a new account) gets the providers now.
    if (!_signInSetUp)
        setUpSignIn();
    if (service && service->isAvailable())
        service->signIn();
}

void NetManager::loginFacebook(SignInSuccess onSuccess, Failure onFail) {
    startSignIn(_setup.facebook, std::move(onSuccess), std::move(onFail));
}

void NetManager::signInGoogle(SignInSuccess onSuccess, Failure onFail) {
    startSignIn(_setup.google, std::move(onSuccess), std::move(onFail));
}

void NetManager::handleSignInEvent(const SignInEvent& event) {
    switch (event.kind) {
    case SignInEvent::Kind::SignedIn:
        if (_onSignInSuccess)
            _onSignInSuccess(event.account.id, event.account.name);
        return;
    case SignInEvent::Kind::Cancelled:
    case SignInEvent::Kind::Failed:
        if (_onSignInFail)
            _onSignInFail();
        return;
    case SignInEvent::Kind::SignedOut:
        return;
    }
}

std::string NetManager::deviceId() const {
    if (_setup.device)
        return _setup.device->uniqueId();
    const std::int64_t now = _setup.calendar ? _setup.calendar->nowMilliseconds() : 0;
    return "debug-mode" + std::to_string(now);
}

void NetManager::resetForTests() {
    UNIQ_ID.reset();
}

} // namespace app
