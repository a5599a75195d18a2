/*
 * Copies a server record into the form a row shows, turning the time into display text once, and
 * tells ownership by the replier's id, not the name.
 */
#include "src/view/comm/ReplyItem.h"

#include "src/utils/DateUtils.h"
#include "src/view/comm/BoardItem.h"

namespace app {

ReplyItem ReplyItem::fromReply(const Reply& reply) {
    ReplyItem item;
    item.reply = reply.reply;
    item.item_no = reply.itemNo;
    item.uname = reply.uname;
    item.unation = reply.unation;
    item.reply_uniq_id = reply.replyUniqId;
    item.reply_dt = DateUtils::displayDate(reply.repliedAt);
    return item;
}

bool ReplyItem::isOwn() const {
    return isLearnersOwn(reply_uniq_id);
}

} // namespace app
