// ReplyItem: one reply to a post (and one message, the replies of the message post), made from the
// server's record; its date is already the text shown.
#pragma once

#include "src/net/Replies.h"

#include <cstdint>
#include <string>

namespace app {

struct ReplyItem {
    std::string reply;
    std::int64_t item_no = 0; // the post
    std::string uname;
    int unation = 0;
    std::string reply_uniq_id;
    std::string reply_dt; // "HH:mm" for today, else the date with "/"

    [[nodiscard]] static ReplyItem fromReply(const Reply& reply);
    // Written by the learner on this device.
    [[nodiscard]] bool isOwn() const;
};

} // namespace app
