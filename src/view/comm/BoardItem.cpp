/*
 * Turns a server post into the row data of a board list, and tells whether the learner wrote it
 * and whether a search finds it.
 */
#include "src/view/comm/BoardItem.h"

#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"
#include "src/view/comm/PostText.h"

namespace app {

BoardItem BoardItem::fromPost(const Post& post) {
    BoardItem item;
    item.content = post.content;
    item.item_no = post.itemNo;
    item.rnum = post.rnum;
    item.uname = post.uname;
    item.unation = post.unation;
    item.uniq_id = post.uniqId;
    item.writed_dt = DateUtils::displayDate(post.writtenAt);
    item.reply_cnt = post.replyCount;
    return item;
}

// Without a learner id or an author id the answer is no, so two missing ids do not count as a
// match.
bool isLearnersOwn(const std::string& authorId) {
    return NetManager::UNIQ_ID && !authorId.empty() && *NetManager::UNIQ_ID == authorId;
}

bool BoardItem::isOwn() const {
    return isLearnersOwn(uniq_id);
}

bool BoardItem::matches(std::string_view search) const {
    return search.empty() || PostText::contains(content, search) || PostText::contains(uname, search);
}

} // namespace app
