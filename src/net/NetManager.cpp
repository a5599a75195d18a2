/*
 * Turns each client operation into an HTTP request and hands the reply back through a callback.
 * Most operations build form fields and go through requestRecord, which reads the body with a
 * Replies function, or requestAck, which ignores it; both end in sendForm, which tracks one
 * cancellable request. Registration and avatar changes send a multipart body through upload
 * instead. Sign-in runs apart from this: provider events reach handleSignInEvent, which calls the
 * callbacks stored by the latest startSignIn. The static UNIQ_ID is read at the moment a request
 * is built.
 */
#include "src/net/NetManager.h"

#include "engine/platform/Calendar.h"
#include "engine/platform/Device.h"
#include "protocol/Fields.h"
#include "protocol/Paths.h"
#include "src/net/NetSettings.h"
#include "src/net/SignInService.h"
#include "src/net/UrlEncoding.h"
#include "src/utils/UploadPostHelper.h"

namespace app {
namespace {

namespace field = protocol::field;
namespace path = protocol::path;

// The message a failed exchange reaches the caller with. The platform's own text names the
// address, which for the portal holds the password, so it is never passed on.
engine::Error exchangeFailed(std::string_view path) {
    return engine::Error{std::string(path) + ": no answer from the server"};
}

} // namespace

std::optional<std::string> NetManager::UNIQ_ID;

// _setup is declared before _http, so it is already filled when _setup.http is dereferenced; that
// pointer must not be null.
NetManager::NetManager(Setup setup)
    : _setup(std::move(setup))
    , _http(*_setup.http) {
    // Assigned even when the setup has no id, which clears one left by an earlier instance.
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
    // Joined as is: the base ends without a slash by default and after pointAtServer, so the path
    // has to start with one.
    return NetSettings::URL_PUBLIC() + path;
}

engine::FormFields NetManager::withUniqId(engine::FormFields fields) const {
    // The id goes in front of the caller's fields. While none is known, the field is still sent,
    // with an empty value.
    fields.insert(fields.begin(), {field::UNIQ_ID, UNIQ_ID.value_or("")});
    return fields;
}

void NetManager::sendForm(const std::string& address, const engine::FormFields& fields, BodyReader onBody,
                          Failure onFail) {
    // The earlier request, if still in flight, goes on; it just can no longer be cancelled.
    _currentFormRequest = 0;
    // onDone is built before postForm returns the id it must compare with, so both share this
    // cell, which is filled in afterwards.
    auto id = std::make_shared<engine::HttpRequestId>(0);
    auto onDone = [this, weak = _lifetime.weak(), id, onBody = std::move(onBody),
                   onFail = std::move(onFail)](engine::HttpResult result) {
        // Has to come before any member is touched, since the captured this dangles once the
        // manager is destroyed.
        if (!weak.isAlive())
            return;
        // Clears only its own entry: if request 7 finishes after request 8 has started, the field
        // holds 8 and must keep it, or cancelLoad could no longer stop request 8.
        if (_currentFormRequest == *id)
            _currentFormRequest = 0;
        if (result) {
            // Empty for a requestAck without a callback; a failure of such a request still reaches
            // the transport hook.
            if (onBody)
                onBody(result->body);
            return;
        }
        // The spinner hook first, the caller last: the caller may go on to anything.
        transportFailed();
        if (onFail)
            onFail();
    };
    // A request the platform refuses to start is dropped: nothing is called.
    *id = _http.postForm(address, fields, std::move(onDone));
    // This relies on completions arriving after postForm has returned; one run inside the call
    // would leave its finished id recorded here.
    _currentFormRequest = *id;
}

void NetManager::transportFailed() const {
    if (_setup.onTransportFailure)
        _setup.onTransportFailure();
}

// Being private, this template is instantiated only by the members in this source, so its body can
// stay out of the header.
template <typename Record>
void NetManager::requestRecord(const std::string& address, const char* operation,
                               const engine::FormFields& fields,
                               engine::Result<Record> (*read)(std::string_view), Done<Record> onDone) {
    // Captures this without a guard of its own because sendForm tests the lifetime before it runs
    // a reader. onDone is copied into both closures, as either may end the request.
    auto onBody = [this, read, onDone](const std::string& body) {
        // Read even when onDone is empty, so an unreadable reply still triggers the transport
        // hook.
        engine::Result<Record> record = read(body);
        // A reply the client cannot read frees the stage like no reply at all.
        if (!record)
            transportFailed();
        if (onDone)
            onDone(std::move(record));
    };
    // Only the pointer is captured, so operation has to outlive the request, as the path constants
    // and the string literal passed by the callers do.
    auto onFail = [onDone, operation] {
        if (onDone)
            onDone(exchangeFailed(operation));
    };
    sendForm(address, fields, std::move(onBody), std::move(onFail));
}

void NetManager::requestAck(const char* path, const engine::FormFields& fields, Ack onDone) {
    BodyReader onBody;
    Failure onFail;
    if (onDone) {
        onBody = [onDone](const std::string&) {
            // The body is not looked at, so even an answer that reports a problem in its text
            // gives ok.
            onDone({});
        };
        onFail = [onDone, path] {
            onDone(exchangeFailed(path));
        };
    }
    sendForm(url(path), fields, std::move(onBody), std::move(onFail));
}

void NetManager::upload(const char* path, const std::string& fileName, engine::FormFields fields,
                        engine::HttpCompletion onResult) {
    // Asked for at every upload, avatar changes included, so the picture sent is whatever the
    // callback returns at that moment.
    const std::vector<std::uint8_t> picture =
        _setup.profilePicture ? _setup.profilePicture() : std::vector<std::uint8_t>{};
    std::string body = UploadPostHelper::getPostData(fileName, picture, std::move(fields));
    // The boundary named here has to match the one between the parts of the body, or the server
    // cannot split them.
    std::vector<engine::HttpHeader> headers = {
        {"Cache-Control", "no-cache"},
        {"Content-Type", "multipart/form-data; boundary=" + UploadPostHelper::getBoundary()},
    };
    // Uploads are never the current form request, so cancelLoad leaves them alone; they leave the
    // spinner to their caller.
    (void)_http.postBytes(url(path), std::move(body), std::move(headers),
                          _lifetime.guard(std::move(onResult)));
}

// Looks the learner up by the sign-in id. The server id comes back inside the record and is not
// stored in UNIQ_ID here; that is left to the caller.
void NetManager::getUser(const std::string& idFromAuth, Done<std::optional<UserRecord>> onDone) {
    requestRecord(url(path::GET_USER), path::GET_USER, {{field::USER_ID, idFromAuth}}, &Replies::user,
                  std::move(onDone));
}

// No server id exists yet, so user_id doubles as the file name of the upload. As in getUser, the
// new id is only handed to onDone.
void NetManager::registerUser(const std::string& user_id, const std::string& uname, const std::string& ulang,
                              int unation, const std::string& avt_code, const std::string& login_mode,
                              Done<Registration> onDone) {
    upload(path::REGISTER_USER, user_id,
           {{field::USER_ID, user_id},
            {field::UNAME, uname},
            {field::ULANG, ulang},
            {field::UNATION, std::to_string(unation)},
            {field::AVT_CODE, avt_code},
            {field::DEVICE_ID, deviceId()},
            {field::LOGIN_MODE, login_mode}},
           [onDone = std::move(onDone)](engine::HttpResult result) {
               // An answer that arrived can still end as an Error, when Replies::registration
               // cannot read it.
               if (onDone)
                   onDone(result ? Replies::registration(result->body) : exchangeFailed(path::REGISTER_USER));
           });
}

void NetManager::setUserAvatar(const std::string& avtCode, Ack onDone) {
    const std::string uniqId = UNIQ_ID.value_or("");
    upload(path::SET_USER_AVATAR, uniqId, {{field::UNIQ_ID, uniqId}, {field::AVT_CODE, avtCode}},
           [onDone = std::move(onDone)](engine::HttpResult result) {
               if (onDone)
                   onDone(result ? engine::Status{} : engine::Status{exchangeFailed(path::SET_USER_AVATAR)});
           });
}

// Lesson 3 goes out as the key prefix followed by 3. Replies::progress reads the same keys back,
// numbered from 1, so lessonNum has to count from 1 as well.
void NetManager::setUserProgress(int lessonNum, const std::string& progress, Ack onDone) {
    requestAck(path::SET_USER_PROGRESS,
               withUniqId({{field::LSNUM, protocol::LESSON_KEY_PREFIX + std::to_string(lessonNum)},
                           {field::PROGRESS, progress}}),
               std::move(onDone));
}

void NetManager::getUserProgress(Done<UserProgress> onDone) {
    requestRecord(url(path::GET_USER_PROGRESS), path::GET_USER_PROGRESS, withUniqId({}), &Replies::progress,
                  std::move(onDone));
}

// Sends the name alone, so it can be asked before any server id is known.
void NetManager::checkUname(const std::string& uname, Done<NameCheck> onDone) {
    requestRecord(url(path::CHECK_UNAME), path::CHECK_UNAME, {{field::UNAME, uname}}, &Replies::nameCheck,
                  std::move(onDone));
}

void NetManager::setUserNation(int nationCode, Ack onDone) {
    requestAck(path::SET_USER_NATION, withUniqId({{field::UNATION, std::to_string(nationCode)}}),
               std::move(onDone));
}

void NetManager::setUserName(const std::string& uname, Ack onDone) {
    requestAck(path::SET_USER_NAME, withUniqId({{field::UNAME, uname}}), std::move(onDone));
}

void NetManager::setUserLang(const std::string& langCode, Ack onDone) {
    requestAck(path::SET_USER_LANG, withUniqId({{field::ULANG, langCode}}), std::move(onDone));
}

// The stage is named like the lessons above: prefix and number, counted from 1 as in
// Replies::gameData.
void NetManager::setUserGameData(int stage, int score, Ack onDone) {
    requestAck(path::SET_USER_GAME_DATA,
               withUniqId({{field::STAGENUM, protocol::STAGE_KEY_PREFIX + std::to_string(stage)},
                           {field::SCORE, std::to_string(score)}}),
               std::move(onDone));
}

void NetManager::getUserGameData(Done<GameData> onDone) {
    requestRecord(url(path::GET_USER_GAME_DATA), path::GET_USER_GAME_DATA, withUniqId({}), &Replies::gameData,
                  std::move(onDone));
}

// type_no is sent unchecked, but Replies::rewardLog later leaves out entries outside 1 to
// REWARD_KIND_COUNT.
void NetManager::addRewardLog(int type_no, const std::string& info, Ack onDone) {
    requestAck(path::ADD_REWARD_LOG,
               withUniqId({{field::TYPE_NO, std::to_string(type_no)}, {field::INFO, info}}),
               std::move(onDone));
}

void NetManager::getRewardLog(Done<std::vector<RewardLogEntry>> onDone) {
    requestRecord(url(path::GET_REWARD_LOG), path::GET_REWARD_LOG, withUniqId({}), &Replies::rewardLog,
                  std::move(onDone));
}

// An entry with a negative sub would be left out when Replies::itemLog reads it back.
void NetManager::addUserItemLog(const std::string& type, int sub, Ack onDone) {
    requestAck(path::ADD_USER_ITEM_LOG, withUniqId({{field::TYPE, type}, {field::SUB, std::to_string(sub)}}),
               std::move(onDone));
}

void NetManager::getUserItemLog(Done<std::vector<ItemLogEntry>> onDone) {
    requestRecord(url(path::GET_USER_ITEM_LOG), path::GET_USER_ITEM_LOG, withUniqId({}), &Replies::itemLog,
                  std::move(onDone));
}

void NetManager::setUserGold(int gold, Ack onDone) {
    requestAck(path::SET_USER_GOLD, withUniqId({{field::GOLD, std::to_string(gold)}}), std::move(onDone));
}

void NetManager::setUserGem(int gem, Ack onDone) {
    requestAck(path::SET_USER_GEM, withUniqId({{field::GEM, std::to_string(gem)}}), std::move(onDone));
}

void NetManager::getOtherUser(Done<std::vector<OtherUser>> onDone) {
    requestRecord(url(path::LOAD_OTHER_USER), path::LOAD_OTHER_USER, withUniqId({}), &Replies::otherUsers,
                  std::move(onDone));
}

// The page values go out unchecked, and unlike addContent the request carries no learner id.
void NetManager::getBoardList(const std::optional<std::string>& category, int page_no, int per_page,
                              Done<std::vector<Post>> onDone) {
    // No category goes out as an empty value: the server then lists every board.
    requestRecord(url(path::GET_BOARD_LIST), path::GET_BOARD_LIST,
                  {{field::PAGE_NO, std::to_string(page_no)},
                   {field::PER_PAGE, std::to_string(per_page)},
                   {field::CATEGORY, category.value_or("")}},
                  &Replies::posts, std::move(onDone));
}

void NetManager::addContent(const std::string& category, const std::string& content, Ack onDone) {
    requestAck(path::ADD_CONTENT, withUniqId({{field::CONTENT, content}, {field::CATEGORY, category}}),
               std::move(onDone));
}

void NetManager::getReplyList(std::int64_t item_no, Done<std::vector<Reply>> onDone) {
    requestRecord(url(path::GET_REPLY_LIST), path::GET_REPLY_LIST,
                  {{field::ITEM_NO, std::to_string(item_no)}}, &Replies::replies, std::move(onDone));
}

// The length rule given in the header is the caller's to keep; the text is sent as it comes.
void NetManager::addReply(std::int64_t item_no, const std::string& reply, Done<ReplyCount> onDone) {
    requestRecord(url(path::ADD_REPLY), path::ADD_REPLY,
                  withUniqId({{field::ITEM_NO, std::to_string(item_no)}, {field::REPLY, reply}}),
                  &Replies::replyCount, std::move(onDone));
}

void NetManager::cancelLoad() {
    // 0 marks that there is nothing to cancel: before the first request, after the tracked one
    // completes and after a cancel.
    if (_currentFormRequest == 0)
        return;
    _http.cancel(_currentFormRequest);
    // A cancelled request calls nothing, so its completion will not do this reset.
    _currentFormRequest = 0;
}

// Without the encoding, a slash in the password, as in a/b, would split it into two path segments.
// The form itself is empty.
void NetManager::loginByOrvelId(const std::string& email, const std::string& pass, Done<PortalLogin> onDone) {
    // The portal's protocol puts the password in the address; each part is one encoded segment,
    // and the address is kept nowhere but in the request itself (errors name the operation only).
    requestRecord(NetSettings::URL_OV_LOGIN() + encodePathSegment(email) + "/" + encodePathSegment(pass) +
                      path::PORTAL_LOGIN_END,
                  "portal login", {}, &Replies::portalLogin, std::move(onDone));
}

void NetManager::setUpSignIn() {
    // Set whether or not a provider's setup succeeds, so setup runs at most once per instance.
    _signInSetUp = true;
    const SignInIds ids{NetSettings::FACEBOOK_APP_ID(), _setup.googleClientIdIos,
                        _setup.googleClientIdAndroid};
    for (SignInService* service : {_setup.facebook, _setup.google}) {
        if (!service)
            continue;
        // Installed before setUp, so an event raised during setup already has a listener. Both
        // providers share this handler, and it does not learn which one sent the event.
        service->onEvent = _lifetime.guard([this](const SignInEvent& event) { handleSignInEvent(event); });
        // A provider that cannot be set up simply never signs in; there is nothing to tell the learner yet.
        (void)service->setUp(ids);
    }
}

void NetManager::startSignIn(SignInService* service, SignInSuccess onSuccess, Failure onFail) {
    // One pair of callbacks serves both providers, so a new attempt replaces that of an earlier
    // one. They are stored before signIn() so that even an early event finds them.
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

// The callbacks stay stored after use, so an event that a provider sends later on its own reaches
// them again.
void NetManager::handleSignInEvent(const SignInEvent& event) {
    switch (event.kind) {
    case SignInEvent::Kind::SignedIn:
        if (_onSignInSuccess)
            _onSignInSuccess(event.account.id, event.account.name);
        return;
    case SignInEvent::Kind::Cancelled:
    case SignInEvent::Kind::Failed:
        // Cancelling and failing share one callback without arguments, so the caller cannot tell
        // them apart.
        if (_onSignInFail)
            _onSignInFail();
        return;
    case SignInEvent::Kind::SignedOut:
        // Signing out of a provider leaves UNIQ_ID alone, so the learner stays known to this
        // client.
        return;
    }
}

std::string NetManager::deviceId() const {
    if (_setup.device)
        return _setup.device->uniqueId();
    // Without a calendar the id is "debug-mode0"; at 1700000000000 ms it is
    // "debug-mode1700000000000", so it changes as the clock moves.
    const std::int64_t now = _setup.calendar ? _setup.calendar->nowMilliseconds() : 0;
    return "debug-mode" + std::to_string(now);
}

void NetManager::resetForTests() {
    // The static id would otherwise carry over from one test into the next.
    UNIQ_ID.reset();
}

} // namespace app
