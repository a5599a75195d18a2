// PopUpDialog: the standard modal message with a confirm button and, unless it is only for
// confirming, a cancel button. Each button runs its callback at most once and closes the dialog.
#pragma once

#include "engine/display/Node.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Button;
class Label;
class NineSlice;
struct UiContext;
} // namespace engine

namespace app {

class PopUpDialog final : public engine::Node {
public:
    static constexpr float WIDTH = 580.0f;
    static constexpr float TITLE_HEIGHT = 78.0f;
    static constexpr float CONTENT_Y = 80.0f;
    static constexpr float MARGIN = 30.0f;
    static constexpr float CONFIRM_X = 30.0f;
    static constexpr float CANCEL_X = 305.0f;

    enum class ForConfirm { No, Yes };

    PopUpDialog(engine::UiContext& ui, std::string title, std::string content,
                ForConfirm forConfirm = ForConfirm::No);

    void setLabelConfirmButton(const std::string& label);
    void setLabelCancelButton(const std::string& label);
    // A node shown centred between the title and the content text (a score bar); without a
    // title it stands at the dialog's top edge.
    void setBody(std::unique_ptr<engine::Node> body);
    void setConfirmCallback(std::function<void()> callback) { _confirmCallback = std::move(callback); }
    void setCancelCallback(std::function<void()> callback) { _cancelCallback = std::move(callback); }

    // Shows a dialog through the pop-up manager (modal, centred) and returns it; null, showing
    // nothing, where the context has no pop-up manager (before Root's start).
    static PopUpDialog* show(engine::UiContext& ui, std::string title, std::string content,
                             ForConfirm forConfirm = ForConfirm::No);

    // The exit question (INFO and the text of `textKey`): confirm ends the application, cancel
    // closes it.
    static PopUpDialog* showExitQuestion(engine::UiContext& ui, std::string_view textKey = "WARN_EXIT");
    // The one-button notice (INFO, the interface text `textKey`), as failures are told.
    static PopUpDialog* showNotice(engine::UiContext& ui, const std::string& textKey);

    [[nodiscard]] engine::Button& confirmButton() const { return *_confirm; }
    [[nodiscard]] engine::Button* cancelButton() const { return _cancel; }
    [[nodiscard]] engine::Rect contentBounds() const override { return {0, 0, WIDTH, _height}; }
    [[nodiscard]] std::string describe() const override { return "PopUpDialog"; }

private:
    void layout();
    void pressed(std::function<void()>& callback);
    void close();

    engine::UiContext& _ui;
    engine::NineSlice* _background = nullptr;
    engine::Label* _title = nullptr;
    engine::Label* _content = nullptr;
    engine::Node* _body = nullptr;
    engine::Button* _confirm = nullptr;
    engine::Button* _cancel = nullptr;
    std::function<void()> _confirmCallback;
    std::function<void()> _cancelCallback;
    float _height = 0.0f;
};

} // namespace app
