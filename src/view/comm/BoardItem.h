// BoardItem: one post of a board as the lists show it, made from the server's record; its date is
// already the text shown (today's time, or the date).
#pragma once

#include "src/net/Replies.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

struct BoardItem {
    std::string content;
    std::int64_t item_no = 0;
    std::string rnum;
    std::string uname;
    int unation = 0; // 0 when the server's code could not be read: no flag
    std::string uniq_id;
    std::string writed_dt; // "HH:mm" for today, else the date with "/"
    int reply_cnt = 0;
    // Set by the row's buttons before the row's selection is handled.
    bool tapLike = false;
    bool tapReply = false;

    // Dates against the current date of DateUtils (refreshed before each page request).
    [[nodiscard]] static BoardItem fromPost(const Post& post);
    // Written by the learner on this device.
    [[nodiscard]] bool isOwn() const;
    // The search of the board screen: the text or the author's name holds `search`.
    [[nodiscard]] bool matches(std::string_view search) const;
};

// Whether the author's server id is the learner's own (NetManager::UNIQ_ID).
[[nodiscard]] bool isLearnersOwn(const std::string& authorId);

} // namespace app
