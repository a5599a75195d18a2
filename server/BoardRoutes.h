// BoardRoutes: the boards: pages of posts (kept as sent until the board changes), new posts,
// a post's replies and new replies.
#pragma once

#include "server/BoardCache.h"
#include "server/Route.h"
#include "server/Store.h"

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

    explicit BoardRoutes(Store& store)
        : _store(store) {}

    [[nodiscard]] std::vector<Route> routes();

    // A board-list page answered from memory without waiting on anything; nullopt when it has
    // to be read (or the request is refused, which the full route answers).
    [[nodiscard]] std::optional<Reply> cachedPage(const Form& form) const;

private:
    Reply getBoardList(const PageQuery& request);
    Reply addContent(const NewPost& request);
    Reply getReplyList(const PostId& request);
    Reply addReply(const NewReply& request);

    Store& _store;
    BoardCache _cache;
};

} // namespace server
