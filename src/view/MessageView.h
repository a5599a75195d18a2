// MessageView: the learner's messages - the replies of one post that every learner shares - as a
// conversation of bubbles under the learner's own name, with the reply bar to write one more.
#pragma once

#include "engine/ui/Screen.h"
#include "protocol/Boards.h"
#include "src/view/comm/ReplyItem.h"

#include <memory>
#include <vector>

namespace engine {
class Label;
class List;
struct TextFormat;
struct UiContext;
} // namespace engine

namespace app {

class BottomTextInputUI;
class PictureCache;

class MessageView final : public engine::Screen {
public:
    static constexpr std::int64_t MESSAGE_POST = protocol::MESSAGE_POST_NO;
    static constexpr const char* TITLE = "메시지";
    static constexpr float NAME_BAR_HEIGHT = 64.0f;
    static constexpr float MESSAGE_GAP = 4.0f;
    static constexpr float SPACE_ABOVE = 15.0f;
    static constexpr float SPACE_BELOW = 92.0f;

    explicit MessageView(engine::UiContext& ui);
    ~MessageView() override;

    [[nodiscard]] engine::List& list() const { return *_list; }
    [[nodiscard]] const std::vector<ReplyItem>& messages() const { return _messages; }
    [[nodiscard]] BottomTextInputUI& replyBar() const { return *_replyBar; }
    [[nodiscard]] std::string describe() const override { return "MessageView"; }

private:
    void addNameBar(float top);
    void load(bool toEnd);
    void show(std::vector<ReplyItem> messages, bool toEnd);
    void send();
    void leave();

    engine::UiContext& _ui;
    std::unique_ptr<PictureCache> _pictures;
    std::shared_ptr<engine::TextFormat> _format;
    engine::List* _list = nullptr;
    BottomTextInputUI* _replyBar = nullptr;
    std::vector<ReplyItem> _messages;
    bool _leaving = false;
};

} // namespace app
