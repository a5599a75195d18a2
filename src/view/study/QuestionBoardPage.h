// QuestionBoardPage: the study screen's last page, the question board of the chapter being
// studied: its posts under the screen's top bar, the write panel whose text the screen's post
// button sends, and the open post with its replies.
#pragma once

#include "src/view/study/StudyPages.h"

#include <memory>
#include <string>

namespace engine {
struct UiContext;
}

namespace app {

class BoardListContainer;
class ContentDetailContainer;
class PictureCache;

class QuestionBoardPage final : public QuestionPageBase {
public:
    static constexpr float CONTENT_TOP = 150.0f;
    static constexpr float DETAIL_TOP = 162.0f;

    // The board of CacheData's current lesson and chapter.
    explicit QuestionBoardPage(engine::UiContext& ui);
    ~QuestionBoardPage() override;

    void loadData(bool forceLoad) override;
    bool onBack() override;
    void setPostButton(engine::Button& button) override { _postButton = &button; }
    [[nodiscard]] bool isStartedLoad() const override { return _isStartedLoad; }

    [[nodiscard]] const std::string& category() const { return _category; }
    [[nodiscard]] BoardListContainer& list() const { return *_list; }
    [[nodiscard]] ContentDetailContainer& detail() const { return *_detail; }
    [[nodiscard]] std::string describe() const override { return "QuestionBoardPage"; }

private:
    void closeWritePanel();
    void closeDetail();

    std::string _category;
    std::unique_ptr<PictureCache> _pictures;
    BoardListContainer* _list = nullptr;
    ContentDetailContainer* _detail = nullptr;
    engine::Button* _postButton = nullptr;
    bool _isStartedLoad = false;
};

} // namespace app
