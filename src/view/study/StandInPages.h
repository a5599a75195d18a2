// Plain pages that stand in the study screen's first and last places until the conversation scene
// and the question board take them: the chapter's background with its lines as text, and a
// question field that shows the screen's post button. They keep the page interfaces' promises.
#pragma once

#include "src/view/study/StudyPages.h"

namespace engine {
class TextInput;
struct UiContext;
} // namespace engine

namespace app {

class StandInConversationPage final : public ConversationPageBase {
public:
    StandInConversationPage(engine::UiContext& ui, bool skipEntrance);
    ~StandInConversationPage() override;
    void hide(std::function<void()> onComplete) override;
    [[nodiscard]] std::string describe() const override { return "StandInConversationPage"; }

private:
    engine::UiContext& _ui;
};

class StandInQuestionPage final : public QuestionPageBase {
public:
    explicit StandInQuestionPage(engine::UiContext& ui);
    void loadData(bool forceLoad) override;
    bool onBack() override;
    void setPostButton(engine::Button& button) override { _postButton = &button; }
    [[nodiscard]] bool isStartedLoad() const override { return _loadCount > 0; }
    [[nodiscard]] int loadCount() const { return _loadCount; }
    [[nodiscard]] int forcedLoadCount() const { return _forcedLoadCount; }
    [[nodiscard]] std::string describe() const override { return "StandInQuestionPage"; }

private:
    void startWriting();
    void stopWriting();

    engine::TextInput* _field = nullptr;
    engine::Button* _postButton = nullptr;
    bool _isWriting = false;
    int _loadCount = 0;
    int _forcedLoadCount = 0;
};

} // namespace app
