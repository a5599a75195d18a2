// BoardRoutes: the boards: pages of posts (kept as sent until the board changes), new posts,
// a post's replies and new replies.
#pragma once

#include "server/BoardCache.h"
#include "server/HttpFront.h"
#include "server/Route.h"
#include "server/Store.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace server {

class BoardRoutes {
public:
    // The validated records the handlers take.
    struct PageQuery {
        BoardListing listing;
        std::int64_t pageNo = 1;
        int perPage = 15;
    };
    struct NewPost {
        std::string uniqId;
        int category = 0;
        std::string content;
    };
    struct PostId {
        std::int64_t itemNo = 0;
    };
    struct NewReply {
        std::string uniqId;
        std::int64_t itemNo = 0;
        std::string reply;
    };

    explicit BoardRoutes(Store& store);
    ~BoardRoutes();
    BoardRoutes(const BoardRoutes&) = delete;
    BoardRoutes& operator=(const BoardRoutes&) = delete;

    [[nodiscard]] std::vector<Route> routes();

    // The page a board-list form asks for; nullopt when the form is refused (the route says why).
    [[nodiscard]] static std::optional<PageQuery> pageQuery(const Form& form);
    // A board-list page answered from memory without waiting on anything; nullopt when it has
    // to be read (or the request is refused, which the full route answers).
    [[nodiscard]] std::optional<Reply> cachedPage(const PageQuery& query) const;

    // When other servers write to the same database, a page's version must be read from it for
    // every request. Requests wait for the next read of the versions, which every request
    // waiting at that moment shares, and are answered from the cache (or handed to `lane` on a
    // miss): one read for many requests, and none can see a page older than its own arrival.
    [[nodiscard]] bool sharesVersionReads() const { return _store.sharedByOtherServers(); }
    void awaitVersion(const PageQuery& query, HttpRequest request, std::unique_ptr<Responder> responder,
                      std::size_t lane);
    static constexpr int VERSION_READERS = 4;
    // Answers every waiting request and reads no more; before the front that answers them goes.
    void stopVersionReads();

private:
    struct Waiting {
        PageQuery query;
        HttpRequest request;
        std::unique_ptr<Responder> responder;
        std::size_t lane = 0;
    };
    void readVersions();
    void answer(std::vector<Waiting> waiting);

    Reply getBoardList(const PageQuery& request);
    Reply addContent(const NewPost& request);
    Reply getReplyList(const PostId& request);
    Reply addReply(const NewReply& request);

    Store& _store;
    BoardCache _cache;
    std::mutex _waitingMutex;
    std::condition_variable _waitingReady;
    std::vector<Waiting> _waiting;
    bool _stopping = false;
    // While one reader waits on its read, another answers the requests of the read before.
    std::vector<std::thread> _versionReaders;
};

} // namespace server
