/*
 * Fetches and sends replies for views that may be gone when the server answers. Both requests
 * therefore tie their callbacks to a node's lifetime, but differently: loading drops the whole
 * answer with its owner, while sending must still take the spinner down. Without a network service
 * both return quietly and never call back.
 */
#include "src/view/comm/ReplyRequests.h"

#include "engine/display/Node.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/component/PopUpDialog.h"
#include "src/net/NetManager.h"
#include "src/utils/DateUtils.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/PostText.h"

namespace app {

void ReplyRequests::load(engine::UiContext& ui, const engine::Node& owner, std::int64_t itemNo,
                         std::function<void(std::vector<ReplyItem>)> onReplies) {
    if (!Services::hasNet())
        return;
    // Done before the request because fromReply turns each reply's time into display text.
    DateUtils::initLocalDate();
    Services::net().getReplyList(
        itemNo, owner.lifetime().guard(
                    [&ui, onReplies = std::move(onReplies)](engine::Result<std::vector<Reply>> reply) {
                        // Told: an empty list would look like a post nobody answered.
                        if (!reply) {
                            // onReplies is not called on failure, so the caller keeps whatever it
                            // shows.
                            tellConnectionFailed(ui);
                            return;
                        }
                        std::vector<ReplyItem> replies;
                        replies.reserve(reply->size());
                        for (const Reply& one : *reply)
                            replies.push_back(ReplyItem::fromReply(one));
                        onReplies(std::move(replies));
                    }));
}

void ReplyRequests::send(engine::UiContext& ui, BottomTextInputUI& bar, std::int64_t itemNo,
                         std::function<void(int count)> onSent) {
    // A copy of the text, taken before the request starts.
    const std::string text = bar.getText();
    // The server takes no reply without a word in it.
    if (PostText::isBlank(text) || !Services::hasNet())
        return;
    // Turned on only after the early returns, since just the answer's callback turns it off again.
    Services::toggleLoadingSpinner(true);
    // The spinner goes whatever became of the bar meanwhile.
    Services::net().addReply(itemNo, text,
                             [&ui, &bar, alive = bar.lifetime().weak(),
                              onSent = std::move(onSent)](engine::Result<ReplyCount> sent) {
                                 Services::toggleLoadingSpinner(false);
                                 // A plain guard would have skipped the spinner line as well, so
                                 // the check is made by hand, before the first use of the bar.
                                 if (!alive.isAlive())
                                     return;
                                 if (!sent) {
                                     tellConnectionFailed(ui);
                                     return;
                                 }
                                 // Reached only on success, so a failed text can be sent again
                                 // without retyping.
                                 bar.reset();
                                 onSent(sent->count);
                             });
}

void ReplyRequests::tellConnectionFailed(engine::UiContext& ui) {
    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog::show(ui, texts["INFO"], texts["INFO_CONN"], PopUpDialog::ForConfirm::Yes);
}

} // namespace app
