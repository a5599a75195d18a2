/*
 * Turns validated board requests into store calls and JSON replies, and keeps list pages in a
 * cache that goes by each listing's version. routes() joins a check function to each handler, so a
 * handler sees only a record that passed. A list page can come from cachedPage when the version is
 * already known, from the reader threads after a shared version read, or from getBoardList, which
 * reads the posts and fills the cache. The reader threads take requests from _waiting under
 * _waitingMutex and have to be joined before the members they use are destroyed.
 */
#include "server/BoardRoutes.h"

#include <nlohmann/json.hpp>

namespace server {
namespace {

using nlohmann::json;
using Self = BoardRoutes;

constexpr TextLimits POST_LIMITS{1, MAX_POST_CHARS, Lines::Multi};
constexpr TextLimits REPLY_LIMITS{1, MAX_REPLY_CHARS, Lines::Multi};
// Post numbers stay within the integers a JSON reader holds exactly.
constexpr std::int64_t MAX_ITEM_NO = std::int64_t{1} << 53;

// Fields are checked one after another and the first bad one ends the check, so the reply names a
// single field. The listing is the only one that may be missing, because boardFilter then gives
// the default listing.
Checked<Self::PageQuery> checkPageQuery(const RouteRequest& request) {
    auto pageNo = integer(request.form, field::PAGE_NO, 1, MAX_PAGE_NO);
    if (!pageNo)
        return badRequest(pageNo.error());
    auto perPage = integer(request.form, field::PER_PAGE, 1, MAX_PER_PAGE);
    if (!perPage)
        return badRequest(perPage.error());
    auto listing = boardFilter(request.form);
    if (!listing)
        return badRequest(listing.error());
    return Self::PageQuery{*listing, *pageNo, static_cast<int>(*perPage)};
}

// learnerId lets OFFLINE_ID through as well as server ids, so a record built here may still be
// turned away by addContent. The same holds for checkNewReply and addReply.
Checked<Self::NewPost> checkNewPost(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    auto content = text(request.form, field::CONTENT, POST_LIMITS);
    if (!content)
        return badRequest(content.error());
    auto category = postCategory(request.form);
    if (!category)
        return badRequest(category.error());
    return Self::NewPost{std::move(*id), *category, std::move(*content)};
}

// Only the form of the number is checked here. Whether such a post exists is left to the store.
Checked<Self::PostId> checkPostId(const RouteRequest& request) {
    auto itemNo = integer(request.form, field::ITEM_NO, 1, MAX_ITEM_NO);
    if (!itemNo)
        return badRequest(itemNo.error());
    return Self::PostId{*itemNo};
}

Checked<Self::NewReply> checkNewReply(const RouteRequest& request) {
    auto id = learnerId(request.form);
    if (!id)
        return badRequest(id.error());
    auto itemNo = integer(request.form, field::ITEM_NO, 1, MAX_ITEM_NO);
    if (!itemNo)
        return badRequest(itemNo.error());
    auto reply = text(request.form, field::REPLY, REPLY_LIMITS);
    if (!reply)
        return badRequest(reply.error());
    return Self::NewReply{std::move(*id), *itemNo, std::move(*reply)};
}

// The row number goes out as a JSON string, so clients that read it depend on that type. No posts
// gives "[]", because the list starts as an array and not as null.
std::string pageJson(const std::vector<PostRecord>& posts) {
    json list = json::array();
    for (const auto& post : posts) {
        list.push_back({{key::ITEM_NO, post.itemNo},
                        {key::RNUM, std::to_string(post.rowNumber)},
                        {key::CONTENT, post.content},
                        {key::UNAME, post.uname},
                        {key::UNATION, post.unation},
                        {key::UNIQ_ID, post.uniqId},
                        {key::WRITED_DT, formatUtc(post.writtenAt)},
                        {key::REPLY_CNT, post.replyCount}});
    }
    // By default dump throws on invalid UTF-8. With replace, a broken byte in one stored text
    // becomes U+FFFD and the rest of the page is still sent.
    return list.dump(-1, ' ', false, json::error_handler_t::replace);
}

Reply page(const std::string& body) {
    return Reply{200, body};
}

} // namespace

BoardRoutes::BoardRoutes(Store& store)
    : _store(store) {
    if (!sharesVersionReads())
        return;
    // The threads start in the constructor's body, when the members they use are already built.
    for (int i = 0; i < VERSION_READERS; ++i)
        _versionReaders.emplace_back([this] { readVersions(); });
}

BoardRoutes::~BoardRoutes() {
    stopVersionReads();
}

// May be called more than once: the destructor calls it again and then finds no threads to join.
// Afterwards awaitVersion stops queueing and hands requests straight to their lane.
void BoardRoutes::stopVersionReads() {
    {
        // The flag is set under the mutex so that a reader cannot test it, miss the change and
        // then sleep through the notification. The lock is dropped before the joins, since a
        // reader needs it to finish.
        std::lock_guard lock(_waitingMutex);
        _stopping = true;
    }
    _waitingReady.notify_all();
    for (auto& reader : _versionReaders)
        reader.join();
    _versionReaders.clear();
}

// Call this only when sharesVersionReads() is true. Otherwise no reader thread was started, and a
// queued request would wait without an answer.
void BoardRoutes::awaitVersion(const PageQuery& query, HttpRequest request,
                               std::unique_ptr<Responder> responder, std::size_t lane) {
    {
        std::lock_guard lock(_waitingMutex);
        if (!_stopping) {
            _waiting.push_back(Waiting{query, std::move(request), std::move(responder), lane});
            _waitingReady.notify_one();
            return;
        }
    }
    // Reached only once stopping has begun. The request and responder were not moved in that case,
    // so both are still whole for the hand-off.
    responder->handOff(lane, std::move(request));
}

void BoardRoutes::readVersions() {
    std::unique_lock lock(_waitingMutex);
    for (;;) {
        _waitingReady.wait(lock, [this] { return _stopping || !_waiting.empty(); });
        // Whoever is waiting now is answered by a read that starts after they came.
        std::vector<Waiting> waiting;
        // The swap takes the whole queue at once and leaves an empty one behind, so requests
        // arriving during the read below form the next batch.
        waiting.swap(_waiting);
        const bool stopping = _stopping;
        // The lock is released for the database read and the answers, so that awaitVersion and the
        // other readers are not held up by them.
        lock.unlock();
        answer(std::move(waiting));
        lock.lock();
        // This tests the copy taken along with the batch. If stopping began while answer ran, the
        // copy is still false, and the loop goes round once more to collect what was queued before
        // the flag was set.
        if (stopping && _waiting.empty())
            return;
    }
}

// One store call fetches the states for the whole batch. An empty batch, which happens when a
// reader is woken only to stop, makes no call.
void BoardRoutes::answer(std::vector<Waiting> waiting) {
    if (waiting.empty())
        return;
    std::vector<BoardListing> listings;
    listings.reserve(waiting.size());
    for (const auto& request : waiting)
        listings.push_back(request.query.listing);
    // States are matched to requests by position: state i belongs to waiting[i]. The listings must
    // therefore be pushed in the order of the requests, repeated listings included.
    auto states = _store.listingStates(listings);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        Waiting& request = waiting[i];
        // When the shared read fails, each request in the batch gets the same storage failure.
        if (!states) {
            request.responder->answer(toResponse(storageFailure(states.error())));
            continue;
        }
        const PageQuery& query = request.query;
        // A miss goes to the worker lane, so this thread does not spend time reading posts while
        // others wait for a version.
        if (auto body =
                _cache.find(listingKey(query.listing), (*states)[i].version, query.pageNo, query.perPage))
            request.responder->answer(toResponse(page(*body)));
        else
            request.responder->handOff(request.lane, std::move(request.request));
    }
}

std::vector<Route> BoardRoutes::routes() {
    // Wraps a member function as a callable that holds this object's pointer, so the routes must
    // not outlive the object.
    auto handler = [this](auto member) {
        return [this, member](const auto& record) {
            return (this->*member)(record);
        };
    };
    return {
        {path::GET_BOARD_LIST, Access::Read, Limit::None,
         checked(checkPageQuery, handler(&Self::getBoardList))},
        {path::ADD_CONTENT, Access::Write, Limit::None, checked(checkNewPost, handler(&Self::addContent))},
        {path::GET_REPLY_LIST, Access::Read, Limit::None, checked(checkPostId, handler(&Self::getReplyList))},
        {path::ADD_REPLY, Access::Write, Limit::None, checked(checkNewReply, handler(&Self::addReply))},
    };
}

// Runs the same check as the list route, so both agree on which forms are good. The upload is an
// empty one, as the check reads only the form.
std::optional<BoardRoutes::PageQuery> BoardRoutes::pageQuery(const Form& form) {
    const Upload none;
    auto query = checkPageQuery(RouteRequest{form, none});
    if (auto* checkedQuery = std::get_if<PageQuery>(&query))
        return *checkedQuery;
    return std::nullopt;
}

// Gives nullopt both when the version is not known in memory and when the page is not cached for
// it. The caller then needs one of the slower ways.
std::optional<Reply> BoardRoutes::cachedPage(const PageQuery& query) const {
    const auto version = _store.knownVersion(query.listing);
    if (!version)
        return std::nullopt;
    auto body = _cache.find(listingKey(query.listing), *version, query.pageNo, query.perPage);
    if (!body)
        return std::nullopt;
    return page(*body);
}

Reply BoardRoutes::getBoardList(const PageQuery& request) {
    // The version is read before the posts. A write between the two reads can then only put newer
    // posts under the old version, and lookups with the new version pass over them.
    auto state = _store.listingState(request.listing);
    if (!state)
        return storageFailure(state.error());
    const std::string key = listingKey(request.listing);
    // A request handed over after a miss looks again here, since another worker may have stored
    // the page in the meantime.
    if (auto body = _cache.find(key, state->version, request.pageNo, request.perPage))
        return page(*body);
    auto posts = _store.posts(request.listing, *state, request.pageNo, request.perPage);
    if (!posts)
        return storageFailure(posts.error());
    auto body = std::make_shared<const std::string>(pageJson(*posts));
    _cache.store(key, state->version, request.pageNo, request.perPage, body);
    return page(*body);
}

Reply BoardRoutes::addContent(const NewPost& request) {
    // A post needs an author with a name and a nation to show beside it.
    if (request.uniqId == OFFLINE_ID)
        return unknownLearner();
    auto itemNo = _store.addPost(request.uniqId, request.category, request.content);
    if (!itemNo)
        return storageFailure(itemNo.error());
    // The result has two layers: an error means the store failed, while an empty value means it
    // worked but found no such learner.
    if (!itemNo->has_value())
        return unknownLearner();
    return ok(json{{"result", "ok"}, {key::ITEM_NO, **itemNo}});
}

Reply BoardRoutes::getReplyList(const PostId& request) {
    auto replies = _store.replies(request.itemNo);
    if (!replies)
        return storageFailure(replies.error());
    json list = json::array();
    for (const auto& reply : *replies) {
        list.push_back({{key::ITEM_NO, reply.itemNo},
                        {key::REPLY, reply.reply},
                        {key::UNAME, reply.uname},
                        {key::UNATION, reply.unation},
                        {key::REPLY_UNIQ_ID, reply.replyUniqId},
                        {key::REPLY_DT, formatUtc(reply.repliedAt)}});
    }
    return ok(list);
}

Reply BoardRoutes::addReply(const NewReply& request) {
    if (request.uniqId == OFFLINE_ID)
        return unknownLearner();
    auto count = _store.addReply(request.uniqId, request.itemNo, request.reply);
    if (!count)
        return storageFailure(count.error());
    // An empty count does not say whether the learner or the post is missing. The learner is
    // looked up only on this path, so a reply that succeeds costs no extra query.
    if (!count->has_value()) {
        auto author = _store.learnerExists(request.uniqId);
        if (!author)
            return storageFailure(author.error());
        // If the learner exists, the post must be what is missing, which gives the 404.
        return *author == Found::No ? unknownLearner() : refused(404, "item_no: no such post");
    }
    return ok(json{{"result", "ok"}, {key::REPLY_CNT, **count}});
}

} // namespace server
