#include "server/GrammarServer.h"

#include "server/Fields.h"
#include "server/Multipart.h"
#include "server/Png.h"
#include "server/Store.h"

#include <array>
#include <chrono>
#include <ostream>
#include <set>
#include <sys/socket.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <sodium.h>

namespace server {
namespace {

using nlohmann::json;

constexpr std::string_view PICTURE_PREFIX = "/Grammar/user_pic/";
constexpr std::string_view PORTAL_PREFIX = "/api/member/security/";
constexpr std::string_view RAW_MULTIPART = "application/x-ov-raw-body; was=";
constexpr std::size_t MAX_PORTAL_ID_CHARS = 50;
constexpr std::size_t MAX_PORTAL_PASSWORD_BYTES = 128;
constexpr int OTHER_LEARNER_LIMIT = 20;
constexpr int WORKER_THREADS = 16;

constexpr std::array<std::string_view, 4> LANGUAGES = {"en", "ko", "zh", "es"};
constexpr std::array<std::string_view, 3> LOGIN_MODES = {"facebook", "google", "orvel"};
constexpr std::array<std::string_view, 5> ITEM_TYPES = {"decoHead", "decoFace", "decoBreast", "decoBack",
                                                        "decoBg"};
constexpr TextLimits NAME_LIMITS{1, MAX_NAME_CHARS, Lines::Single};
constexpr TextLimits AUTH_ID_LIMITS{1, MAX_AUTH_ID_CHARS, Lines::Single};
constexpr TextLimits DEVICE_ID_LIMITS{1, MAX_DEVICE_ID_CHARS, Lines::Single};
constexpr TextLimits POST_LIMITS{1, MAX_POST_CHARS, Lines::Multi};
constexpr TextLimits REPLY_LIMITS{1, MAX_REPLY_CHARS, Lines::Multi};
constexpr std::int64_t MAX_ITEM_NO = std::int64_t{1} << 53;

struct Reply {
    int status = 200;
    json body;
};

Reply ok(json body) {
    return Reply{200, std::move(body)};
}
Reply done() {
    return ok(json{{"result", "ok"}});
}
Reply badRequest(const Error& error) {
    return Reply{400, json{{"error", error.message}}};
}
Reply unknownLearner() {
    return Reply{404, json{{"error", "uniq_id: no such learner"}}};
}

// Uploaded picture: the multipart body puts one CRLF after the file bytes.
struct Upload {
    std::optional<std::string> picture;
};

json rewardsJson(const std::vector<RewardLogEntry>& entries) {
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back(
            {{"type_no", entry.typeNo}, {"info", entry.info}, {"log_dt", formatUtc(entry.loggedAt)}});
    return list;
}

// {"LS1": lessons[0], "LS2": ...}: the numbered keys of the progress and game-data replies.
template <typename T, std::size_t N>
json numbered(const std::string& prefix, const std::array<T, N>& values) {
    json reply = json::object();
    for (std::size_t n = 1; n <= N; ++n)
        reply[prefix + std::to_string(n)] = values[n - 1];
    return reply;
}

json itemsJson(const std::vector<ItemLogEntry>& entries) {
    json list = json::array();
    for (const auto& entry : entries)
        list.push_back({{"type", entry.type}, {"sub", entry.sub}});
    return list;
}

std::optional<std::string> percentDecodeSegment(std::string_view segment) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            out.push_back(segment[i]);
            continue;
        }
        if (i + 2 >= segment.size())
            return std::nullopt;
        const int high = hex(segment[i + 1]);
        const int low = hex(segment[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

std::string withoutTrailingCrlf(std::string bytes) {
    if (bytes.size() >= 2 && bytes.ends_with("\r\n"))
        bytes.resize(bytes.size() - 2);
    return bytes;
}

} // namespace

class GrammarServer::Routes {
public:
    Routes(Store& store, std::ostream& log)
        : _store(store)
        , _log(log) {
        // httplib owns the queue it is handed and deletes it at shutdown.
        _http.new_task_queue = [] {
            return new httplib::ThreadPool(WORKER_THREADS);
        };
        _http.set_payload_max_length(MAX_REQUEST_BYTES);
        // Replies go out as header and body writes; without this each one waits on a delayed ACK.
        _http.set_tcp_nodelay(true);
        _http.set_socket_options([this](int fd) {
            int yes = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            if (_listenFd < 0)
                _listenFd = fd;
        });
        _http.set_read_timeout(std::chrono::seconds(10));
        _http.set_write_timeout(std::chrono::seconds(10));
        _http.set_logger(
            [this](const httplib::Request& req, const httplib::Response& res) { logRequest(req, res); });
        _http.set_exception_handler(
            [this](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
                logFailure(error);
                send(res, Reply{500, json{{"error", "internal error"}}});
            });
        _http.set_error_handler(
            httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
                if (!res.body.empty())
                    return httplib::Server::HandlerResponse::Unhandled;
                res.set_content(json{{"error", res.status == 404 ? "no such path" : "bad request"}}.dump(),
                                "application/json; charset=utf-8");
                return httplib::Server::HandlerResponse::Handled;
            }));
        // The portal path is matched on the raw target: each of its segments is percent-encoded
        // on its own, and a decoded "/" inside a password must not split it.
        _http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.target.starts_with(PORTAL_PREFIX)) {
                send(res, portalLogin(req));
                return httplib::Server::HandlerResponse::Handled;
            }
            takeOverMultipart(const_cast<httplib::Request&>(req));
            return httplib::Server::HandlerResponse::Unhandled;
        });
        addRoutes();
    }

    std::optional<int> bind(const std::string& host, int port) {
        std::optional<int> bound;
        if (port == 0) {
            const int picked = _http.bind_to_any_port(host);
            if (picked > 0)
                bound = picked;
        } else if (_http.bind_to_port(host.c_str(), port)) {
            bound = port;
        }
        // The library listens with a backlog of 5, which drops connections when a few dozen
        // clients arrive at once; listening again on the same socket raises it.
        if (bound && _listenFd >= 0)
            ::listen(_listenFd, SOMAXCONN);
        return bound;
    }
    bool run() { return _http.listen_after_bind(); }
    void stop() { _http.stop(); }
    bool isRunning() const { return _http.is_running(); }

private:
    using FormHandler = Reply (Routes::*)(const Form&, const Upload&);

    void addRoutes() {
        const std::pair<const char*, FormHandler> routes[] = {
            {"/M1/getUser", &Routes::getUser},
            {"/M1/registerUser", &Routes::registerUser},
            {"/M1/setUserAvatar", &Routes::setUserAvatar},
            {"/M1/setUserProgress", &Routes::setUserProgress},
            {"/M1/getUserProgress", &Routes::getUserProgress},
            {"/M1/checkUname", &Routes::checkUname},
            {"/M1/setUserNation", &Routes::setUserNation},
            {"/M1/setUserName", &Routes::setUserName},
            {"/M1/setUserLang", &Routes::setUserLang},
            {"/M1/setUserGameData", &Routes::setUserGameData},
            {"/M1/getUserGameData", &Routes::getUserGameData},
            {"/M1/addRewardLog", &Routes::addRewardLog},
            {"/M1/getRewardLog", &Routes::getRewardLog},
            {"/M1/addUserItemLog", &Routes::addUserItemLog},
            {"/M1/getUserItemLog", &Routes::getUserItemLog},
            {"/M1/setUserGold", &Routes::setUserGold},
            {"/M1/setUserGem", &Routes::setUserGem},
            {"/M1/loadOtherUser", &Routes::loadOtherUser},
            {"/getBoardList", &Routes::getBoardList},
            {"/addContent", &Routes::addContent},
            {"/getReplyList", &Routes::getReplyList},
            {"/addReply", &Routes::addReply},
        };
        for (const auto& [path, handler] : routes) {
            _knownPaths.insert(path);
            _http.Post(path, [this, handler](const httplib::Request& req, httplib::Response& res) {
                send(res, dispatch(req, handler));
            });
        }
        auto picture = [this](const httplib::Request& req, httplib::Response& res) {
            servePicture(req, res);
        };
        _http.Get(R"(/Grammar/user_pic/(.*))", picture);
    }

    // The library's own multipart reader refuses a body whose closing boundary has no CRLF after
    // it, which is how the app ends its uploads. Relabelling the body before it is read makes the
    // library hand it over whole; dispatch() parses it. The request object is not const itself.
    static void takeOverMultipart(httplib::Request& req) {
        const auto header = req.headers.find("Content-Type");
        if (header == req.headers.end() || !multipartBoundary(header->second))
            return;
        header->second = std::string(RAW_MULTIPART) + header->second;
    }

    Reply dispatch(const httplib::Request& req, FormHandler handler) {
        Form form;
        Upload upload;
        const std::string contentType = req.get_header_value("Content-Type");
        if (contentType.starts_with(RAW_MULTIPART)) {
            const auto boundary =
                multipartBoundary(std::string_view(contentType).substr(RAW_MULTIPART.size()));
            if (!boundary)
                return badRequest(Error{"multipart: no boundary"});
            auto parts = parseMultipart(req.body, *boundary);
            if (!parts)
                return badRequest(parts.error());
            for (auto& part : *parts) {
                if (part.name == "Filedata") {
                    if (upload.picture)
                        return badRequest(Error{"Filedata: sent more than once"});
                    upload.picture = withoutTrailingCrlf(std::move(part.content));
                } else {
                    form.add(part.name, std::move(part.content));
                }
            }
        } else if (req.is_multipart_form_data()) {
            return badRequest(Error{"multipart: no boundary"});
        } else {
            for (const auto& [name, value] : req.params)
                form.add(name, value);
        }
        return (this->*handler)(form, upload);
    }

    void send(httplib::Response& res, const Reply& reply) {
        res.status = reply.status;
        res.set_content(reply.body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
    }

    Reply storageFailure(const Error& error) {
        writeLog("storage error: " + error.message);
        return Reply{500, json{{"error", "storage unavailable"}}};
    }

    // Turns a store answer about one learner into the reply; the offline id is answered without
    // storing anything, since that learner's only record is on the device.
    Reply afterWrite(const Result<Found>& found) {
        if (!found)
            return storageFailure(found.error());
        return *found == Found::Yes ? done() : unknownLearner();
    }

    // Reads about one learner go through here so an unknown id is answered the same everywhere.
    std::optional<Reply> checkKnown(const std::string& uniqId) {
        if (uniqId == OFFLINE_ID)
            return std::nullopt;
        auto found = _store.learnerExists(uniqId);
        if (!found)
            return storageFailure(found.error());
        if (*found == Found::No)
            return unknownLearner();
        return std::nullopt;
    }

    // The reads of one learner's own records: an unknown id is refused, and the offline id, whose
    // records live only on the device, reads as `offline`.
    template <typename Record, typename Read, typename ToJson>
    Reply readOwnRecord(const Form& form, Record offline, Read read, ToJson toJson) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        if (auto refused = checkKnown(*id))
            return *refused;
        Record record = std::move(offline);
        if (*id != OFFLINE_ID) {
            auto stored = read(*id);
            if (!stored)
                return storageFailure(stored.error());
            record = std::move(*stored);
        }
        return ok(toJson(record));
    }

    std::optional<Reply> checkPicture(const Upload& upload) {
        if (!upload.picture || upload.picture->empty())
            return std::nullopt;
        if (upload.picture->size() > MAX_PICTURE_BYTES)
            return Reply{413, json{{"error", "Filedata: picture larger than " +
                                                 std::to_string(MAX_PICTURE_BYTES) + " bytes"}}};
        const PngCheck png = checkPng(*upload.picture);
        if (!png.info)
            return badRequest(Error{"Filedata: " + png.fault});
        return std::nullopt;
    }

    Reply getUser(const Form& form, const Upload&) {
        auto userId = text(form, "user_id", AUTH_ID_LIMITS);
        if (!userId)
            return badRequest(userId.error());
        auto learner = _store.learnerByAuthId(*userId);
        if (!learner)
            return storageFailure(learner.error());
        if (!learner->has_value())
            return ok(json{{"uname", ""}});
        const LearnerProfile& profile = **learner;
        auto rewards = _store.rewards(profile.uniqId);
        if (!rewards)
            return storageFailure(rewards.error());
        auto items = _store.items(profile.uniqId);
        if (!items)
            return storageFailure(items.error());
        return ok(json{{"uname", profile.uname},
                       {"unation", profile.unation},
                       {"ulang", profile.ulang},
                       {"gold", profile.gold},
                       {"gem", profile.gem},
                       {"avt_code", profile.avatarCode},
                       {"uniq_id", profile.uniqId},
                       {"reward", rewardsJson(*rewards)},
                       {"item", itemsJson(*items)}});
    }

    Reply registerUser(const Form& form, const Upload& upload) {
        auto userId = text(form, "user_id", AUTH_ID_LIMITS);
        if (!userId)
            return badRequest(userId.error());
        auto uname = text(form, "uname", NAME_LIMITS);
        if (!uname)
            return badRequest(uname.error());
        auto ulang = choice(form, "ulang", LANGUAGES);
        if (!ulang)
            return badRequest(ulang.error());
        auto unation = integer(form, "unation", 1, NATION_COUNT);
        if (!unation)
            return badRequest(unation.error());
        auto avatar = avatarCode(form);
        if (!avatar)
            return badRequest(avatar.error());
        auto deviceId = text(form, "device_id", DEVICE_ID_LIMITS);
        if (!deviceId)
            return badRequest(deviceId.error());
        auto loginMode = choice(form, "login_mode", LOGIN_MODES);
        if (!loginMode)
            return badRequest(loginMode.error());
        if (auto refused = checkPicture(upload))
            return *refused;
        const Registration registration{*userId, *uname,    *ulang,    static_cast<int>(*unation),
                                        *avatar, *deviceId, *loginMode};
        auto outcome = _store.registerLearner(registration);
        if (!outcome)
            return storageFailure(outcome.error());
        if (upload.picture && !upload.picture->empty()) {
            if (auto saved = _store.savePicture(outcome->uniqId, *upload.picture); !saved)
                return storageFailure(saved.error());
        }
        json reply{{"uniq_id", outcome->uniqId}};
        // Only an account that already existed has logs to hand back; a new one must not wipe
        // what the device recorded before it registered.
        if (outcome->existed) {
            auto rewards = _store.rewards(outcome->uniqId);
            auto items = _store.items(outcome->uniqId);
            if (!rewards)
                return storageFailure(rewards.error());
            if (!items)
                return storageFailure(items.error());
            reply["reward"] = rewardsJson(*rewards);
            reply["item"] = itemsJson(*items);
        }
        return ok(std::move(reply));
    }

    Reply setUserAvatar(const Form& form, const Upload& upload) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto avatar = avatarCode(form);
        if (!avatar)
            return badRequest(avatar.error());
        if (auto refused = checkPicture(upload))
            return *refused;
        if (*id == OFFLINE_ID)
            return done();
        auto found = _store.setProfileField(*id, ProfileField::AvatarCode, *avatar);
        if (!found || *found == Found::No)
            return afterWrite(found);
        if (upload.picture && !upload.picture->empty()) {
            if (auto saved = _store.savePicture(*id, *upload.picture); !saved)
                return storageFailure(saved.error());
        }
        return done();
    }

    Reply setUserProgress(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto lesson = numberedKey(form, "lsnum", "LS", 1, LESSON_COUNT);
        if (!lesson)
            return badRequest(lesson.error());
        auto scores = chapterScores(form);
        if (!scores)
            return badRequest(scores.error());
        if (*id == OFFLINE_ID)
            return done();
        return afterWrite(_store.setProgress(*id, *lesson, *scores));
    }

    Reply getUserProgress(const Form& form, const Upload&) {
        std::array<std::string, LESSON_COUNT> none;
        none.fill("0");
        return readOwnRecord(
            form, none, [&](const std::string& id) { return _store.progress(id); },
            [](const auto& lessons) { return numbered("LS", lessons); });
    }

    Reply checkUname(const Form& form, const Upload&) {
        auto uname = text(form, "uname", NAME_LIMITS);
        if (!uname)
            return badRequest(uname.error());
        auto taken = _store.isNameTaken(*uname);
        if (!taken)
            return storageFailure(taken.error());
        return ok(json{{"uname", *uname}, {"available", !*taken}});
    }

    Reply setProfile(const Form& form, ProfileField field, const Result<SqlValue>& value) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        if (!value)
            return badRequest(value.error());
        if (*id == OFFLINE_ID)
            return done();
        return afterWrite(_store.setProfileField(*id, field, *value));
    }

    static Result<SqlValue> asValue(Result<std::string> value) {
        if (!value)
            return value.error();
        return SqlValue{std::move(*value)};
    }
    static Result<SqlValue> asValue(Result<std::int64_t> value) {
        if (!value)
            return value.error();
        return SqlValue{*value};
    }

    Reply setUserNation(const Form& form, const Upload&) {
        return setProfile(form, ProfileField::Nation, asValue(integer(form, "unation", 1, NATION_COUNT)));
    }
    Reply setUserName(const Form& form, const Upload&) {
        return setProfile(form, ProfileField::Name, asValue(text(form, "uname", NAME_LIMITS)));
    }
    Reply setUserLang(const Form& form, const Upload&) {
        return setProfile(form, ProfileField::Language, asValue(choice(form, "ulang", LANGUAGES)));
    }
    Reply setUserGold(const Form& form, const Upload&) {
        return setProfile(form, ProfileField::Gold, asValue(integer(form, "gold", 0, MAX_BALANCE)));
    }
    Reply setUserGem(const Form& form, const Upload&) {
        return setProfile(form, ProfileField::Gem, asValue(integer(form, "gem", 0, MAX_BALANCE)));
    }

    Reply setUserGameData(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto stage = numberedKey(form, "stagenum", "STAGE", 1, STAGE_COUNT);
        if (!stage)
            return badRequest(stage.error());
        auto score = integer(form, "score", 0, MAX_BALANCE);
        if (!score)
            return badRequest(score.error());
        if (*id == OFFLINE_ID)
            return done();
        return afterWrite(_store.setStageScore(*id, *stage, *score));
    }

    Reply getUserGameData(const Form& form, const Upload&) {
        return readOwnRecord(
            form, std::array<std::int64_t, STAGE_COUNT>{},
            [&](const std::string& id) { return _store.stageScores(id); },
            [](const auto& stages) { return numbered("STAGE", stages); });
    }

    Reply addRewardLog(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto typeNo = integer(form, "type_no", 1, 16);
        if (!typeNo)
            return badRequest(typeNo.error());
        auto info = rewardInfo(form);
        if (!info)
            return badRequest(info.error());
        if (*id == OFFLINE_ID)
            return done();
        return afterWrite(_store.addReward(*id, static_cast<int>(*typeNo), *info));
    }

    Reply getRewardLog(const Form& form, const Upload&) {
        return readOwnRecord(
            form, std::vector<RewardLogEntry>{}, [&](const std::string& id) { return _store.rewards(id); },
            rewardsJson);
    }

    Reply addUserItemLog(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto type = choice(form, "type", ITEM_TYPES);
        if (!type)
            return badRequest(type.error());
        auto sub = integer(form, "sub", 0, 999);
        if (!sub)
            return badRequest(sub.error());
        if (*id == OFFLINE_ID)
            return done();
        return afterWrite(_store.addItem(*id, *type, static_cast<int>(*sub)));
    }

    Reply getUserItemLog(const Form& form, const Upload&) {
        return readOwnRecord(
            form, std::vector<ItemLogEntry>{}, [&](const std::string& id) { return _store.items(id); },
            itemsJson);
    }

    Reply loadOtherUser(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto learners = _store.otherLearners(*id, OTHER_LEARNER_LIMIT);
        if (!learners)
            return storageFailure(learners.error());
        json list = json::array();
        // Only what other learners may see: no balances, sign-in ids or device ids.
        for (const auto& learner : *learners) {
            list.push_back({{"uniq_id", learner.uniqId},
                            {"uname", learner.uname},
                            {"unation", learner.unation},
                            {"avt_code", learner.avatarCode}});
        }
        return ok(std::move(list));
    }

    Reply getBoardList(const Form& form, const Upload&) {
        auto pageNo = integer(form, "page_no", 1, MAX_PAGE_NO);
        if (!pageNo)
            return badRequest(pageNo.error());
        auto perPage = integer(form, "per_page", 1, MAX_PER_PAGE);
        if (!perPage)
            return badRequest(perPage.error());
        auto filter = boardFilter(form);
        if (!filter)
            return badRequest(filter.error());
        auto posts = _store.posts(*filter, *pageNo, static_cast<int>(*perPage));
        if (!posts)
            return storageFailure(posts.error());
        json list = json::array();
        for (const auto& post : *posts) {
            list.push_back({{"ITEM_NO", post.itemNo},
                            {"RNUM", std::to_string(post.rowNumber)},
                            {"CONTENT", post.content},
                            {"UNAME", post.uname},
                            {"UNATION", post.unation},
                            {"UNIQ_ID", post.uniqId},
                            {"WRITED_DT", formatUtc(post.writtenAt)},
                            {"REPLY_CNT", post.replyCount}});
        }
        return ok(std::move(list));
    }

    Reply addContent(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto content = text(form, "content", POST_LIMITS);
        if (!content)
            return badRequest(content.error());
        auto board = postCategory(form);
        if (!board)
            return badRequest(board.error());
        // A post needs an author with a name and a nation to show beside it.
        if (*id == OFFLINE_ID)
            return unknownLearner();
        auto itemNo = _store.addPost(*id, *board, *content);
        if (!itemNo)
            return storageFailure(itemNo.error());
        if (!itemNo->has_value())
            return unknownLearner();
        return ok(json{{"result", "ok"}, {"ITEM_NO", **itemNo}});
    }

    Reply getReplyList(const Form& form, const Upload&) {
        auto itemNo = integer(form, "item_no", 1, MAX_ITEM_NO);
        if (!itemNo)
            return badRequest(itemNo.error());
        auto replies = _store.replies(*itemNo);
        if (!replies)
            return storageFailure(replies.error());
        json list = json::array();
        for (const auto& reply : *replies) {
            list.push_back({{"ITEM_NO", reply.itemNo},
                            {"REPLY", reply.reply},
                            {"UNAME", reply.uname},
                            {"UNATION", reply.unation},
                            {"REPLY_UNIQ_ID", reply.replyUniqId},
                            {"REPLY_DT", formatUtc(reply.repliedAt)}});
        }
        return ok(std::move(list));
    }

    Reply addReply(const Form& form, const Upload&) {
        auto id = learnerId(form);
        if (!id)
            return badRequest(id.error());
        auto itemNo = integer(form, "item_no", 1, MAX_ITEM_NO);
        if (!itemNo)
            return badRequest(itemNo.error());
        auto reply = text(form, "reply", REPLY_LIMITS);
        if (!reply)
            return badRequest(reply.error());
        if (*id == OFFLINE_ID)
            return unknownLearner();
        auto count = _store.addReply(*id, *itemNo, *reply);
        if (!count)
            return storageFailure(count.error());
        if (!count->has_value()) {
            auto author = _store.learnerExists(*id);
            if (!author)
                return storageFailure(author.error());
            return *author == Found::No ? unknownLearner()
                                        : Reply{404, json{{"error", "item_no: no such post"}}};
        }
        return ok(json{{"result", "ok"}, {"REPLY_CNT", **count}});
    }

    void servePicture(const httplib::Request& req, httplib::Response& res) {
        // Only a well-formed server id ever becomes part of a file name.
        const std::string_view name = std::string_view(req.path).substr(PICTURE_PREFIX.size());
        if (!name.ends_with(".png") || !isServerId(name.substr(0, name.size() - 4))) {
            send(res, Reply{400, json{{"error", "picture name is not a server id"}}});
            return;
        }
        auto png = _store.picture(std::string(name.substr(0, name.size() - 4)));
        if (!png) {
            send(res, storageFailure(png.error()));
            return;
        }
        if (!png->has_value()) {
            send(res, Reply{404, json{{"error", "no picture"}}});
            return;
        }
        res.set_header("Cache-Control", "no-cache");
        res.set_content(**png, "image/png");
    }

    Reply portalLogin(const httplib::Request& req) {
        if (req.method != "POST")
            return Reply{405, json{{"error", "portal login takes POST"}}};
        const std::string_view rest = std::string_view(req.target).substr(PORTAL_PREFIX.size());
        const std::size_t slash = rest.find('/');
        const std::size_t suffix = rest.rfind('/');
        if (slash == std::string_view::npos || slash == suffix || rest.substr(suffix) != "/json")
            return Reply{404, json{{"error", "expected ID/password/json"}}};
        const auto id = percentDecodeSegment(rest.substr(0, slash));
        const auto password = percentDecodeSegment(rest.substr(slash + 1, suffix - slash - 1));
        if (!id || !password)
            return badRequest(Error{"portal login: bad percent-encoding"});
        const auto idChars = countText(*id, Lines::Single);
        const bool plausible = idChars && *idChars >= 1 && *idChars <= MAX_PORTAL_ID_CHARS &&
                               !password->empty() && password->size() <= MAX_PORTAL_PASSWORD_BYTES;
        // A refused login is an answer, not an HTTP error: the app reads resultCode.
        const json refused{{"resultCode", 1}, {"message", "wrong ID or password"}};
        if (!plausible)
            return ok(refused);
        auto hash = _store.portalPasswordHash(*id);
        if (!hash)
            return storageFailure(hash.error());
        if (!hash->has_value() ||
            crypto_pwhash_str_verify((*hash)->c_str(), password->data(), password->size()) != 0)
            return ok(refused);
        return ok(json{{"resultCode", 0}, {"id", *id}});
    }

    // Known paths are logged as they are; anything else only by its length, so no password
    // (or anything else a caller put in a path) reaches the log.
    std::string loggablePath(const httplib::Request& req) const {
        if (req.target.starts_with(PORTAL_PREFIX))
            return std::string(PORTAL_PREFIX) + "[hidden]";
        if (_knownPaths.contains(req.path))
            return req.path;
        if (req.path.starts_with(PICTURE_PREFIX)) {
            const std::string_view name = std::string_view(req.path).substr(PICTURE_PREFIX.size());
            if (name.ends_with(".png") && isServerId(name.substr(0, name.size() - 4)))
                return req.path;
        }
        return "[other path, " + std::to_string(req.target.size()) + " bytes]";
    }

    void logRequest(const httplib::Request& req, const httplib::Response& res) {
        std::string method = req.method.size() <= 8 ? req.method : "?";
        writeLog(method + " " + loggablePath(req) + " " + std::to_string(res.status) + " " +
                 std::to_string(res.body.size()));
    }

    void logFailure(const std::exception_ptr& error) {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const std::exception& e) {
            writeLog(std::string("handler failed: ") + e.what());
        } catch (...) {
            writeLog("handler failed");
        }
    }

    void writeLog(const std::string& line) {
        std::lock_guard lock(_logMutex);
        _log << line << '\n' << std::flush;
    }

    Store& _store;
    std::ostream& _log;
    std::mutex _logMutex;
    std::set<std::string, std::less<>> _knownPaths;
    int _listenFd = -1;
    httplib::Server _http;
};

GrammarServer::GrammarServer(Store& store, std::ostream& log)
    : _routes(std::make_unique<Routes>(store, log)) {}

GrammarServer::~GrammarServer() = default;

std::optional<int> GrammarServer::bind(const std::string& host, int port) {
    return _routes->bind(host, port);
}

bool GrammarServer::run() {
    return _routes->run();
}

void GrammarServer::stop() {
    _routes->stop();
}

bool GrammarServer::isRunning() const {
    return _routes->isRunning();
}

} // namespace server
