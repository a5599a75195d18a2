/*
 * Shows the replies to one shared post as a scrolling conversation, with the learner's name above
 * it and a bar for writing below. The constructor builds everything and then loads the replies;
 * each answer passes through show(), which keeps the replies in _messages and gives the list rows
 * pointing into them. A sent message is not added locally: the whole conversation is loaded again
 * and scrolled to its end. The title bar and the back handler both go through leave().
 */
#include "src/view/MessageView.h"

#include "engine/display/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/List.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/app/Services.h"
#include "src/app/ViewID.h"
#include "src/component/PictureCache.h"
#include "src/component/ProfileBar.h"
#include "src/component/TitleBar.h"
#include "src/view/comm/BottomTextInputUI.h"
#include "src/view/comm/MessageListItemRenderer.h"
#include "src/view/comm/ReplyRequests.h"

namespace app {

namespace {

constexpr float NAME_X = 30.0f;
const engine::Color BACKDROP = engine::Color::fromRgb(0xEEF3F5);
const engine::Color NAME_BAR = engine::Color::fromRgb(0xFFFFFF);
const engine::Color NAME_BAR_LINE = engine::Color::fromRgb(0xE6E0D6);

} // namespace

MessageView::MessageView(engine::UiContext& ui)
    : Screen(ViewID::MESSAGE_VIEW)
    , _ui(ui)
    , _pictures(std::make_unique<PictureCache>())
    , _format(MessageListItemRenderer::textFormat(ui.styles)) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    // The header is the screen's own.
    if (auto* bar = Services::profileBar())
        bar->hide();
    emplaceChild<engine::Quad>(width, height, BACKDROP, "messageBackdrop");

    // The list fills the stage from below the title and name bars down to its bottom edge, behind
    // the reply bar; the max keeps its height from going negative on a very low stage.
    const float listTop = TitleBar::HEIGHT + NAME_BAR_HEIGHT;
    _list = &emplaceChild<engine::List>(ui, width, std::max(0.0f, height - listTop));
    _list->setName("messageList");
    _list->setY(listTop);
    _list->setSelectable(false);
    _list->setRendererFactory(
        [this] { return std::make_unique<MessageListItemRenderer>(_ui, *_pictures, _format); });
    // Heights are measured with the same text format object that the renderers get. Give the two
    // different formats and the bubbles would no longer fit their rows.
    _list->setRowHeight([format = _format](const engine::ListItem& item, std::size_t, float rowWidth) {
        return MessageListItemRenderer::heightFor(item.label, *format, rowWidth);
    });
    _list->setGap(MESSAGE_GAP);
    _list->setPadding({SPACE_ABOVE, 0, SPACE_BELOW, 0});

    addNameBar(TitleBar::HEIGHT);
    auto& title = emplaceChild<TitleBar>(ui, TITLE);
    title.onBack = [this] {
        leave();
    };

    _replyBar = &emplaceChild<BottomTextInputUI>(ui, width);
    _replyBar->setY(height - BottomTextInputUI::HEIGHT);
    _replyBar->onSend = [this] {
        send();
    };
    setBackHandler([this] { leave(); });
    load(false);
}

MessageView::~MessageView() {
    // The rows point into _messages and the renderers refer to *_pictures. Both are members, so
    // they are destroyed before the base class and its children; the list has to let go of them
    // first.
    _list->setItems({});
}

void MessageView::addNameBar(float top) {
    const auto width = static_cast<float>(AppSettings::width);
    auto& bar = emplaceChild<engine::Node>("nameBar");
    bar.setY(top);
    bar.emplaceChild<engine::Quad>(width, NAME_BAR_HEIGHT, NAME_BAR, "nameBarBackground");
    bar.emplaceChild<engine::Quad>(width, 2.0f, NAME_BAR_LINE, "nameBarLine").setY(NAME_BAR_HEIGHT - 2);
    auto& name = bar.emplaceChild<engine::Label>(_ui, std::string(), "large-dark-font-style");
    name.setName("learnerName");
    name.setTouchable(false);
    name.format().bold = true;
    // Plain, so that characters in a name that look like markup are shown as they are.
    name.setText(CacheData::username.value_or(std::string()), engine::Markup::Plain);
    name.setHeight(NAME_BAR_HEIGHT);
    name.setWidth(width - 2 * NAME_X);
    name.setX(NAME_X);
}

void MessageView::load(bool toEnd) {
    ReplyRequests::load(_ui, *this, MESSAGE_POST,
                        [this, toEnd](std::vector<ReplyItem> messages) { show(std::move(messages), toEnd); });
}

// The rows hold addresses of elements of _messages, so that vector must not grow, shrink or be
// reordered while the list shows them. To change the messages, go through here, where the rows are
// built anew.
void MessageView::show(std::vector<ReplyItem> messages, bool toEnd) {
    _messages = std::move(messages);
    std::vector<engine::ListItem> rows;
    rows.reserve(_messages.size());
    for (auto& message : _messages)
        rows.push_back({message.reply, &message});
    _list->setItems(std::move(rows));
    // Only after setItems, since the furthest scroll position depends on the new rows.
    if (toEnd)
        _list->setScrollPosition(_list->maxScrollPosition());
}

// A message is a reply to the post all messages belong to.
void MessageView::send() {
    ReplyRequests::send(_ui, *_replyBar, MESSAGE_POST, [this](int) { load(true); });
}

void MessageView::leave() {
    // Lets one COMPLETE out, however many times back is pressed.
    if (_leaving)
        return;
    _leaving = true;
    _replyBar->reset();
    dispatchEvent(ViewEvent::COMPLETE);
}

} // namespace app
