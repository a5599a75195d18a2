/*
 * Builds a modal message from a title, an optional body node, a text and one or two buttons,
 * stacked from top to bottom. The constructor and setBody() both end in layout(), which derives
 * the positions and the dialog's height from what is present. Both buttons and the confirm key go
 * through pressed(), which takes the callback out, closes the dialog and then runs it. The static
 * functions create a dialog, hand its ownership to the pop-up manager and return a plain pointer
 * for setting callbacks and labels.
 */
#include "src/component/PopUpDialog.h"

#include "engine/display/Image.h"
#include "engine/input/Application.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/PopUpManager.h"
#include "engine/ui/StyleRegistry.h"
#include "engine/ui/UiContext.h"
#include "src/app/LanguagePack.h"
#include "src/app/Services.h"
#include "src/utils/TextColours.h"

namespace app {

PopUpDialog::PopUpDialog(engine::UiContext& ui, std::string title, std::string content, ForConfirm forConfirm)
    : Node("popUpDialog")
    , _ui(ui) {
    // Without the picture the dialog has no background and _background stays null, which layout()
    // checks. It is added first so that the rest is drawn over it.
    if (auto picture = ui.styles.picture("bg_popup_0"))
        _background = &emplaceChild<engine::NineSlice>(*picture, engine::Rect{100, 80, 480, 8}, "background");

    _title = &emplaceChild<engine::Label>(ui, std::move(title));
    _title->setName("title");
    _title->setWidth(WIDTH);
    _title->setHeight(TITLE_HEIGHT);

    _content = &emplaceChild<engine::Label>(ui, std::move(content));
    _content->setName("content");
    _content->format().size = 24;
    _content->format().color = engine::Color::fromRgb(text_colours::BODY);
    _content->format().align = engine::HAlign::Centre;
    _content->format().verticalAlign = engine::VAlign::Top;
    // The width has to be in place before layout() asks for the wrapped text's height: 580 - 2 *
    // 30 = 520.
    _content->setWidth(WIDTH - 2 * MARGIN);
    _content->setWordWrap(engine::WordWrap::Yes);
    _content->setPosition(MARGIN, CONTENT_Y + MARGIN);

    const TextTable& texts = Services::SYS_TXT();
    _confirm = &emplaceChild<engine::Button>(ui, texts["BTN_CONFIRM"], "");
    _confirm->setName("confirmButton");
    _confirm->setSkins("btn_0");
    // The member is passed by reference when the button is pressed, so a callback set after
    // construction is the one that runs.
    _confirm->onTriggered = [this] {
        pressed(_confirmCallback);
    };
    // In a confirm-only dialog _cancel stays null; layout() and setLabelCancelButton() test for
    // that.
    if (forConfirm == ForConfirm::No) {
        _cancel = &emplaceChild<engine::Button>(ui, texts["BTN_CANCEL"], "");
        _cancel->setName("cancelButton");
        _cancel->setSkins("btn_1");
        _cancel->onTriggered = [this] {
            pressed(_cancelCallback);
        };
    }
    layout();
    // Enter on the desktop, while this dialog is on top.
    addEventListener(engine::CONFIRM_KEY, [this](engine::Event&) {
        // The key obeys the same conditions as a tap: a disabled or hidden confirm button does not
        // react to it.
        if (_confirm->isEnabled() && _confirm->isVisible())
            pressed(_confirmCallback);
    });
}

PopUpDialog* PopUpDialog::show(engine::UiContext& ui, std::string title, std::string content,
                               ForConfirm forConfirm) {
    if (!ui.popUps)
        return nullptr;
    auto dialog = std::make_unique<PopUpDialog>(ui, std::move(title), std::move(content), forConfirm);
    // Taken before the move, which empties the unique_ptr; the object itself stays where it is.
    auto& shown = *dialog;
    ui.popUps->addPopUp(std::move(dialog), {engine::Modal::Yes, engine::Centred::Yes});
    return &shown;
}

PopUpDialog* PopUpDialog::showExitQuestion(engine::UiContext& ui, std::string_view textKey) {
    const TextTable& texts = Services::SYS_TXT();
    PopUpDialog* dialog = show(ui, texts["INFO"], texts[textKey]);
    // Captures the application and not the dialog, because pressed() runs this after the dialog
    // has closed. With no cancel callback set, the cancel button just closes.
    if (dialog)
        dialog->setConfirmCallback([&app = ui.app] {
            // The device is told first if there is one; the application quits in either case.
            if (auto* device = Services::device())
                device->quit();
            app.quit();
        });
    return dialog;
}

PopUpDialog* PopUpDialog::showNotice(engine::UiContext& ui, const std::string& textKey) {
    const TextTable& texts = Services::SYS_TXT();
    return show(ui, texts["INFO"], texts[textKey], ForConfirm::Yes);
}

void PopUpDialog::setLabelConfirmButton(const std::string& label) {
    _confirm->setLabel(label);
}

void PopUpDialog::setLabelCancelButton(const std::string& label) {
    if (_cancel)
        _cancel->setLabel(label);
}

void PopUpDialog::setBody(std::unique_ptr<engine::Node> body) {
    // The former body is removed before the new one is added, and the returned owner is discarded,
    // which destroys it. A null body just clears the place.
    if (_body)
        (void)removeChild(*_body);
    _body = body ? &addChild(std::move(body)) : nullptr;
    layout();
}

void PopUpDialog::layout() {
    // Without a title the body (a medal on its strap) starts at the top edge.
    const bool titled = !_title->text().empty();
    _title->setVisible(titled);
    // The first free y is 80 + 30 = 110 under a title, 0 for an untitled body and 30 for untitled
    // text.
    float contentY = titled ? CONTENT_Y + MARGIN : (_body ? 0.0f : MARGIN);
    if (_body) {
        const engine::Rect bounds = _body->localBounds();
        // Subtracting the bounds' origin aligns the visible box, not the node's own origin: a body
        // 200 wide with bounds.x -10 goes to x 200, so its left edge lies at 190, centred in 580.
        _body->setPosition((WIDTH - bounds.width) / 2 - bounds.x, contentY - bounds.y);
        // The gap below the body is added only when text follows, as the buttons bring their own
        // margin.
        contentY += bounds.height + (_content->text().empty() ? 0.0f : MARGIN);
    }
    _content->setY(contentY);
    const float contentHeight = _content->text().empty() ? 0.0f : _content->textHeight();
    // With a title and text 60 high the buttons start at 110 + 60 + 30 = 200; a button 50 high
    // then makes the dialog 200 + 50 + 30 = 280 high.
    float buttonsY = contentY + contentHeight + MARGIN;
    if (_cancel) {
        _confirm->setPosition(CONFIRM_X, buttonsY);
        _cancel->setPosition(CANCEL_X, buttonsY);
    } else {
        _confirm->setPosition((WIDTH - _confirm->size().x) / 2, buttonsY);
    }
    _height = buttonsY + _confirm->size().y + MARGIN;
    // contentBounds() reports _height, so the bounds must be refreshed whenever it changes.
    invalidateBounds();
    if (_background)
        _background->setSize(WIDTH, _height);
}

void PopUpDialog::pressed(std::function<void()>& callback) {
    // Forgotten before it runs, so a button can never run it twice; the dialog is gone by then.
    auto run = std::move(callback);
    callback = nullptr;
    // The reference parameter names a member of this dialog, so from here on only the local copy
    // is used.
    close();
    if (run)
        run();
}

void PopUpDialog::close() {
    // A dialog that the manager does not hold is detached from its parent instead, and later,
    // since this can run inside its own button's handler.
    if (_ui.popUps && _ui.popUps->isPopUp(*this))
        _ui.popUps->removePopUp(*this);
    else
        removeFromParentLater();
}

} // namespace app
