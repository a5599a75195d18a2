// A plain page that stands in the study screen's first place until the conversation scene takes
// it: the chapter's background with its lines as text. It keeps the page interface's promises.
#pragma once

#include "src/view/study/StudyPages.h"

namespace engine {
struct UiContext;
}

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

} // namespace app
