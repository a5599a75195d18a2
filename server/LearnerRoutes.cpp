/*
 * Answers the learners' requests: form fields are checked, the store is called and its result
 * becomes a JSON reply. routes() pairs each path with a check function and a handler; the check
 * yields either a validated record or the Reply that refuses the request, so handlers do not test
 * ranges again. Most writes end in afterWrite(), and reads of a learner's own records go through
 * readOwn(). Handlers that take a uniqId deal with OFFLINE_ID before they touch the store. The
 * only state the handlers share is _store.
 */
#include "server/LearnerRoutes.h"

#include "server/Png.h"

#include <nlohmann/json.hpp>

namespace server {
namespace {

using nlohmann::json;

constexpr int OTHER_LEARNER_LIMIT = 20;
using protocol::ITEM_TYPES;
using protocol::LANGUAGES;
using protocol::LESSON_KEY_PREFIX;
using protocol::LOGIN_MODES;
using protocol::STAGE_KEY_PREFIX;
// Registration, renaming and the name query all use these limits, so a name accepted by one is not
// refused for its length by another.
constexpr TextLimits NAME_LIMITS{1, MAX_NAME_CHARS, Lines::Single};
constexpr TextLimits AUTH_ID_LIMITS{1, MAX_AUTH_ID_CHARS, Lines::Single};
constexpr TextLimits DEVICE_ID_LIMITS{1, MAX_DEVICE_ID_CHARS, Lines::Single};

using Self = LearnerRoutes;

// Shared by getUser(), registerUser() and getRewardLog(), so a reward looks the same in all three
// replies. Starting from json::array() makes an empty log "[]"; a default json value would be
// null.
json rewardsJson(const std::vector<RewardLogEntry>& entries) {
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back({{field::TYPE_NO, entry.typeNo},
                        {field::INFO, entry.info},
                        {key::LOG_DT, formatUtc(entry.loggedAt)}});
    return list;
}

// As with rewards, an empty log is "[]" and the order of the entries is kept. Items are sent
// without a time.
json itemsJson(const std::vector<ItemLogEntry>& entries) {
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back({{field::TYPE, entry.type}, {field::SUB, entry.sub}});
    return list;
}

// {"LS1": lessons[0], "LS2": ...}: the numbered keys of the progress and game-data replies.
template <typename T, std::size_t N>
json numbered(const std::string& prefix, const std::array<T, N>& values) {
    json reply = json::object();
    // Keys count from 1 and the array from 0, in step with the lesson and stage numbers that
    // checkProgressChange() and checkStageChange() accept, which also start at 1.
    for (std::size_t n = 1; n <= N; ++n)
        reply[prefix + std::to_string(n)] = values[n - 1];
    return reply;
}

// The upload's picture, when one came: a bounded, well-formed PNG.
Checked<std::optional<std::string>> checkedPicture(const Upload& upload) {
    // No picture, or an empty one, is not a fault: the result is an empty optional, and the
    // handlers then skip savePicture().
    if (!upload.picture || upload.picture->empty())
        return std::optional<std::string>{};
    // Size comes before content, so checkPng() never has to read more than MAX_PICTURE_BYTES. A
    // picture of exactly that size passes.
    if (upload.picture->size() > MAX_PICTURE_BYTES)
        return refused(413, "Filedata: picture larger than " + std::to_string(MAX_PICTURE_BYTES) + " bytes");
    const PngCheck png = checkPng(*upload.picture);
    if (!png.info)
        return badRequest(Error{"Filedata: " + png.fault});
    return upload.picture;
}

// For the routes that need nothing but an id. The offline id passes here as well; what it means is
// left to the handler.
Checked<Self::LearnerId> checkLearnerId(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    return Self::LearnerId{std::move(*id)};
}

// This is the id the learner signs in with, not the uniqId the other routes use. It has the same
// limits as in checkNewLearner(), so an id that could be registered can also be looked up.
Checked<Self::SignInId> checkSignInId(const RouteRequest& request) {
    auto userId = text(request.form, field::USER_ID, AUTH_ID_LIMITS);
    if (!userId)
        return badRequest(userId.error());
    return Self::SignInId{std::move(*userId)};
}

// Fields are checked one after another and the first fault ends the check, so a refusal names a
// single field. The picture comes last: its bytes are examined only once the plain fields have
// passed.
Checked<Self::NewLearner> checkNewLearner(const RouteRequest& request) {
    const Form& form = request.form;
    auto userId = text(form, field::USER_ID, AUTH_ID_LIMITS);
    if (!userId)
        return badRequest(userId.error());
    auto uname = text(form, field::UNAME, NAME_LIMITS);
    if (!uname)
        return badRequest(uname.error());
    auto ulang = choice(form, field::ULANG, LANGUAGES);
    if (!ulang)
        return badRequest(ulang.error());
    // The range check is what makes the later static_cast<int> lossless.
    auto unation = integer(form, field::UNATION, 1, NATION_COUNT);
    if (!unation)
        return badRequest(unation.error());
    auto avatar = avatarCode(form);
    if (!avatar)
        return badRequest(avatar.error());
    auto deviceId = text(form, field::DEVICE_ID, DEVICE_ID_LIMITS);
    if (!deviceId)
        return badRequest(deviceId.error());
    auto loginMode = choice(form, field::LOGIN_MODE, LOGIN_MODES);
    if (!loginMode)
        return badRequest(loginMode.error());
    auto picture = checkedPicture(request.upload);
    // checkedPicture() already returns a finished Reply, with 413 for an oversized picture, so it
    // is passed on as it is instead of being wrapped in badRequest().
    if (auto* refusal = std::get_if<Reply>(&picture))
        return std::move(*refusal);
    // Registration is filled by position, so these values must keep the order of its fields.
    // Alternative 0 is the optional picture; the Reply alternative was ruled out just above, so
    // std::get cannot throw.
    return Self::NewLearner{
        Registration{*userId, *uname, *ulang, static_cast<int>(*unation), *avatar, *deviceId, *loginMode},
        std::get<0>(std::move(picture))};
}

// The avatar code is required and the picture optional, so a learner can change the code alone.
Checked<Self::AvatarChange> checkAvatarChange(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    auto avatar = avatarCode(request.form);
    if (!avatar)
        return badRequest(avatar.error());
    auto picture = checkedPicture(request.upload);
    if (auto* refusal = std::get_if<Reply>(&picture))
        return std::move(*refusal);
    return Self::AvatarChange{std::move(*id), std::move(*avatar), std::get<0>(std::move(picture))};
}

// A setter of one profile field: the id, then the field's own check.
template <typename ReadValue>
auto checkProfileChange(ProfileField field, ReadValue readValue) {
    // The lambda is called long after this function has returned, so it holds its own copies of
    // `field` and `readValue`.
    return [field, readValue](const RouteRequest& request) -> Checked<Self::ProfileChange> {
        auto id = learnerId(request.form);
        if (!id)
            return badRequest(id.error());
        auto value = readValue(request.form);
        if (!value)
            return badRequest(value.error());
        // SqlValue takes the text of a name or language as well as the number of a nation or
        // balance, which lets one record type and one handler serve every setter.
        return Self::ProfileChange{std::move(*id), field, SqlValue{std::move(*value)}};
    };
}

Checked<Self::ProgressChange> checkProgressChange(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    // numberedKey() is given the same prefix that numbered() puts before the reply's keys, so a
    // lesson goes by one name in both directions.
    auto lesson = numberedKey(request.form, field::LSNUM, LESSON_KEY_PREFIX, 1, LESSON_COUNT);
    if (!lesson)
        return badRequest(lesson.error());
    auto scores = chapterScores(request.form);
    if (!scores)
        return badRequest(scores.error());
    return Self::ProgressChange{std::move(*id), *lesson, std::move(*scores)};
}

Checked<Self::StageChange> checkStageChange(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    auto stage = numberedKey(request.form, field::STAGENUM, STAGE_KEY_PREFIX, 1, STAGE_COUNT);
    if (!stage)
        return badRequest(stage.error());
    // Shares its ceiling with gold and gems. The score stays a 64-bit number all the way to the
    // store, whereas a lesson's chapter scores travel as text.
    auto score = integer(request.form, field::SCORE, 0, MAX_BALANCE);
    if (!score)
        return badRequest(score.error());
    return Self::StageChange{std::move(*id), *stage, *score};
}

Checked<Self::RewardGrant> checkRewardGrant(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    // Kinds count from 1, so 0 is refused. The upper bound keeps the cast to int below lossless.
    auto typeNo = integer(request.form, field::TYPE_NO, 1, REWARD_KIND_COUNT);
    if (!typeNo)
        return badRequest(typeNo.error());
    auto info = rewardInfo(request.form);
    if (!info)
        return badRequest(info.error());
    return Self::RewardGrant{std::move(*id), static_cast<int>(*typeNo), std::move(*info)};
}

Checked<Self::ItemGrant> checkItemGrant(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    auto type = choice(request.form, field::TYPE, ITEM_TYPES);
    if (!type)
        return badRequest(type.error());
    // Unlike a reward's kind, 0 is a valid value here; 999 is the last one accepted and 1000 is
    // refused.
    auto sub = integer(request.form, field::SUB, 0, 999);
    if (!sub)
        return badRequest(sub.error());
    return Self::ItemGrant{std::move(*id), std::move(*type), static_cast<int>(*sub)};
}

Checked<Self::NameQuery> checkNameQuery(const RouteRequest& request) {
    auto uname = text(request.form, field::UNAME, NAME_LIMITS);
    if (!uname)
        return badRequest(uname.error());
    return Self::NameQuery{std::move(*uname)};
}

} // namespace

std::vector<Route> LearnerRoutes::routes() {
    // These five readers become the readValue of checkProfileChange(). Nation, name and language
    // repeat the rules of checkNewLearner(); a rule changed in one place has to change in the
    // other, or a setter would accept what registration refuses.
    auto nation = [](const Form& form) {
        return integer(form, field::UNATION, 1, NATION_COUNT);
    };
    auto name = [](const Form& form) {
        return text(form, field::UNAME, NAME_LIMITS);
    };
    auto language = [](const Form& form) {
        return choice(form, field::ULANG, LANGUAGES);
    };
    auto gold = [](const Form& form) {
        return integer(form, field::GOLD, 0, MAX_BALANCE);
    };
    auto gem = [](const Form& form) {
        return integer(form, field::GEM, 0, MAX_BALANCE);
    };
    // Wraps a member function as a callable that remembers `this`. The routes therefore point back
    // to this object, which must stay alive and in place for as long as they are in use.
    auto handler = [this](auto member) {
        return [this, member](const auto& record) {
            return (this->*member)(record);
        };
    };
    // Capturing by reference works because setter is called only while the list below is being
    // built; the Route it returns keeps copies of the field and the reader.
    auto setter = [&](std::string path, ProfileField field, auto readValue) {
        return Route{std::move(path), Access::Write, Limit::None,
                     checked(checkProfileChange(field, readValue), handler(&Self::setProfile))};
    };
    // Each entry gives the path, whether it reads or writes, the limit that applies and the check
    // joined to its handler. The record type returned by the check must be the one the handler
    // takes, or the call inside handler() does not compile.
    return {
        {path::GET_USER, Access::Read, Limit::SignIn, checked(checkSignInId, handler(&Self::getUser))},
        {path::REGISTER_USER, Access::Write, Limit::Registration,
         checked(checkNewLearner, handler(&Self::registerUser))},
        {path::SET_USER_AVATAR, Access::Write, Limit::None,
         checked(checkAvatarChange, handler(&Self::setUserAvatar))},
        {path::SET_USER_PROGRESS, Access::Write, Limit::None,
         checked(checkProgressChange, handler(&Self::setUserProgress))},
        {path::GET_USER_PROGRESS, Access::Read, Limit::None,
         checked(checkLearnerId, handler(&Self::getUserProgress))},
        {path::CHECK_UNAME, Access::Read, Limit::None, checked(checkNameQuery, handler(&Self::checkUname))},
        setter(path::SET_USER_NATION, ProfileField::Nation, nation),
        setter(path::SET_USER_NAME, ProfileField::Name, name),
        setter(path::SET_USER_LANG, ProfileField::Language, language),
        setter(path::SET_USER_GOLD, ProfileField::Gold, gold),
        setter(path::SET_USER_GEM, ProfileField::Gem, gem),
        {path::SET_USER_GAME_DATA, Access::Write, Limit::None,
         checked(checkStageChange, handler(&Self::setUserGameData))},
        {path::GET_USER_GAME_DATA, Access::Read, Limit::None,
         checked(checkLearnerId, handler(&Self::getUserGameData))},
        {path::ADD_REWARD_LOG, Access::Write, Limit::LogWrite,
         checked(checkRewardGrant, handler(&Self::addRewardLog))},
        {path::GET_REWARD_LOG, Access::Read, Limit::None,
         checked(checkLearnerId, handler(&Self::getRewardLog))},
        {path::ADD_USER_ITEM_LOG, Access::Write, Limit::LogWrite,
         checked(checkItemGrant, handler(&Self::addUserItemLog))},
        {path::GET_USER_ITEM_LOG, Access::Read, Limit::None,
         checked(checkLearnerId, handler(&Self::getUserItemLog))},
        {path::LOAD_OTHER_USER, Access::Read, Limit::OtherLearners,
         checked(checkLearnerId, handler(&Self::loadOtherUser))},
    };
}

// There are three outcomes: a store error becomes a storage failure, an unknown id a refusal, and
// only a known learner gives nullopt. Callers sort out OFFLINE_ID beforehand.
std::optional<Reply> LearnerRoutes::refuseUnknown(const std::string& uniqId) {
    auto found = _store.learnerExists(uniqId);
    if (!found)
        return storageFailure(found.error());
    if (*found == Found::No)
        return unknownLearner();
    return std::nullopt;
}

// The offline learner's writes are answered and not kept: that learner's only record is on the
// device.
Reply LearnerRoutes::afterWrite(const Result<Found>& found) {
    // Writes need no refuseUnknown() first, because the store's result itself tells whether the
    // learner was found.
    if (!found)
        return storageFailure(found.error());
    return *found == Found::Yes ? done() : unknownLearner();
}

Reply LearnerRoutes::getUser(const SignInId& request) {
    auto learner = _store.learnerByAuthId(request.userId);
    if (!learner)
        return storageFailure(learner.error());
    // A sign-in id without an account is an ordinary answer, not a refusal: the reply is a success
    // with an empty name and no uniqId.
    if (!learner->has_value())
        return ok(json{{field::UNAME, ""}});
    // The first * opens the Result and the second the optional inside it; both were tested above.
    // The reference points into `learner`, which lives until the reply is built.
    const LearnerProfile& profile = **learner;
    // The logs are looked up by the profile's uniqId, not by the sign-in id of the request. If
    // either read fails the whole request fails, so the device never takes a partial reply for a
    // complete one.
    auto rewards = _store.rewards(profile.uniqId);
    if (!rewards)
        return storageFailure(rewards.error());
    auto items = _store.items(profile.uniqId);
    if (!items)
        return storageFailure(items.error());
    return ok(json{{field::UNAME, profile.uname},
                   {field::UNATION, profile.unation},
                   {field::ULANG, profile.ulang},
                   {field::GOLD, profile.gold},
                   {field::GEM, profile.gem},
                   {field::AVT_CODE, profile.avatarCode},
                   {field::UNIQ_ID, profile.uniqId},
                   {key::REWARD, rewardsJson(*rewards)},
                   {key::ITEM, itemsJson(*items)}});
}

Reply LearnerRoutes::registerUser(const NewLearner& request) {
    auto outcome = _store.registerLearner(request.registration);
    if (!outcome)
        return storageFailure(outcome.error());
    // Has to come before the picture is saved, or a refused sign-in would replace the picture of
    // the existing account.
    if (outcome->how == Registered::OtherLoginMode)
        return refused(409, "login_mode: this account signs in with another provider");
    // The picture is filed under the uniqId, which is known only once registerLearner() has
    // answered. If saving fails, the reply is a storage failure although the account is already
    // registered.
    if (request.picture) {
        if (auto saved = _store.savePicture(outcome->uniqId, *request.picture); !saved)
            return storageFailure(saved.error());
    }
    // For a new account this stays the only key: the log keys are absent, not empty lists. An
    // account that already existed gets both, as "[]" if it has no entries.
    json reply{{field::UNIQ_ID, outcome->uniqId}};
    // Only an account that already existed has logs to hand back; a new one must not wipe what
    // the device recorded before it registered.
    if (outcome->how == Registered::Again) {
        auto rewards = _store.rewards(outcome->uniqId);
        if (!rewards)
            return storageFailure(rewards.error());
        auto items = _store.items(outcome->uniqId);
        if (!items)
            return storageFailure(items.error());
        reply[key::REWARD] = rewardsJson(*rewards);
        reply[key::ITEM] = itemsJson(*items);
    }
    return ok(reply);
}

Reply LearnerRoutes::setUserAvatar(const AvatarChange& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    auto found = _store.setProfileField(request.uniqId, ProfileField::AvatarCode, request.avatarCode);
    // The picture is stored only after the profile update has found the learner, so an unknown id
    // leaves no picture behind. afterWrite() is used here just for its two failure replies.
    if (!found || *found == Found::No)
        return afterWrite(found);
    if (request.picture) {
        if (auto saved = _store.savePicture(request.uniqId, *request.picture); !saved)
            return storageFailure(saved.error());
    }
    return done();
}

// Serves all five setter routes; request.field, fixed when the route was built, selects what is
// written.
Reply LearnerRoutes::setProfile(const ProfileChange& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    return afterWrite(_store.setProfileField(request.uniqId, request.field, request.value));
}

Reply LearnerRoutes::setUserProgress(const ProgressChange& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    return afterWrite(_store.setProgress(request.uniqId, request.lesson, request.scores));
}

// `offline` passes through the same toJson as stored records, so both replies have one shape and
// toJson must accept either argument. The existence check comes before `read`, because an empty
// log by itself would not tell an unknown learner from one without entries.
template <typename Record, typename Read, typename ToJson>
Reply LearnerRoutes::readOwn(const std::string& uniqId, Record offline, Read read, ToJson toJson) {
    if (uniqId == OFFLINE_ID)
        return ok(toJson(offline));
    if (auto refusal = refuseUnknown(uniqId))
        return *refusal;
    auto stored = read(uniqId);
    if (!stored)
        return storageFailure(stored.error());
    return ok(toJson(*stored));
}

Reply LearnerRoutes::getUserProgress(const LearnerId& request) {
    // Scores are text, and default strings would be empty, so each lesson is set to "0"
    // explicitly. The offline learner thus reads "0" under every lesson key.
    std::array<std::string, LESSON_COUNT> none;
    none.fill("0");
    return readOwn(
        request.uniqId, none, [this](const std::string& id) { return _store.progress(id); },
        [](const auto& lessons) { return numbered(LESSON_KEY_PREFIX, lessons); });
}

Reply LearnerRoutes::setUserGameData(const StageChange& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    return afterWrite(_store.setStageScore(request.uniqId, request.stage, request.score));
}

Reply LearnerRoutes::getUserGameData(const LearnerId& request) {
    // The empty braces set every element to zero, so no fill is needed here, and the offline
    // learner gets the number 0 for each stage.
    return readOwn(
        request.uniqId, std::array<std::int64_t, STAGE_COUNT>{},
        [this](const std::string& id) { return _store.stageScores(id); },
        [](const auto& stages) { return numbered(STAGE_KEY_PREFIX, stages); });
}

Reply LearnerRoutes::addRewardLog(const RewardGrant& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    // The request carries no time for the entry; the LOG_DT that rewardsJson() later sends does
    // not come from the form.
    return afterWrite(_store.addReward(request.uniqId, request.typeNo, request.info));
}

Reply LearnerRoutes::getRewardLog(const LearnerId& request) {
    // The offline learner gets an empty list, because the device holds the only log.
    return readOwn(
        request.uniqId, std::vector<RewardLogEntry>{},
        [this](const std::string& id) { return _store.rewards(id); }, rewardsJson);
}

Reply LearnerRoutes::addUserItemLog(const ItemGrant& request) {
    if (request.uniqId == OFFLINE_ID)
        return done();
    return afterWrite(_store.addItem(request.uniqId, request.type, request.sub));
}

Reply LearnerRoutes::getUserItemLog(const LearnerId& request) {
    return readOwn(
        request.uniqId, std::vector<ItemLogEntry>{},
        [this](const std::string& id) { return _store.items(id); }, itemsJson);
}

// Takes no learner id, so it can be asked before registration. The handler reserves nothing:
// "available" describes the moment of the query, and the name may be gone by the time it is
// registered.
Reply LearnerRoutes::checkUname(const NameQuery& request) {
    auto taken = _store.isNameTaken(request.uname);
    if (!taken)
        return storageFailure(taken.error());
    return ok(json{{field::UNAME, request.uname}, {"available", !*taken}});
}

Reply LearnerRoutes::loadOtherUser(const LearnerId& request) {
    // Only a learner the server knows may list the others; the offline learner is not one.
    if (request.uniqId == OFFLINE_ID)
        return unknownLearner();
    // readOwn() does not fit here, since it would answer the offline learner with an empty record
    // instead of a refusal.
    if (auto refusal = refuseUnknown(request.uniqId))
        return *refusal;
    auto learners = _store.otherLearners(request.uniqId, OTHER_LEARNER_LIMIT);
    if (!learners)
        return storageFailure(learners.error());
    json list = json::array();
    // Only what other learners may see: no balances, sign-in ids or device ids.
    for (const auto& learner : *learners) {
        // Fields are named one by one, so a new field in the store's record stays private until it
        // is added here.
        list.push_back({{field::UNIQ_ID, learner.uniqId},
                        {field::UNAME, learner.uname},
                        {field::UNATION, learner.unation},
                        {field::AVT_CODE, learner.avatarCode}});
    }
    return ok(list);
}

} // namespace server
