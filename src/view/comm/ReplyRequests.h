// ReplyRequests: reading a post's replies and sending one, as the open post and the messages both
// do. A failure is told with the one-button notice; a reply that could not be sent stays in the bar.
#pragma once

#include "src/view/comm/ReplyItem.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class Node;
struct UiContext;
} // namespace engine

namespace app {

class BottomTextInputUI;

class ReplyRequests {
public:
    ReplyRequests() = delete;

    // The replies of post `itemNo`, in the server's order, while `owner` lives.
    static void load(engine::UiContext& ui, const engine::Node& owner, std::int64_t itemNo,
                     std::function<void(std::vector<ReplyItem>)> onReplies);
    // Sends the bar's text as a reply to `itemNo` behind the blocking spinner (a bar without a
    // word sends nothing); once the server has it, the bar is emptied and `onSent` gets the post's reply
    // count.
    static void send(engine::UiContext& ui, BottomTextInputUI& bar, std::int64_t itemNo,
                     std::function<void(int count)> onSent);
    // The one-button notice that the server could not be reached.
    static void tellConnectionFailed(engine::UiContext& ui);
};

} // namespace app
