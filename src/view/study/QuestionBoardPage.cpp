/*
 * Builds the question board out of a post list and a detail view that share one picture cache, and
 * connects them through callbacks: opening a post in the list fills the detail view, and a changed
 * reply count there goes back to the list. The list holds the writing and open-post states, which
 * the back key reads to decide what to close. Loading starts with loadData(), not with
 * construction.
 */
#include "src/view/study/QuestionBoardPage.h"

#include "engine/display/Image.h"
#include "engine/ui/Button.h"
#include "protocol/Boards.h"
#include "src/app/AppSettings.h"
#include "src/app/CacheData.h"
#include "src/component/NationFlag.h"
#include "src/component/PictureCache.h"
#include "src/view/comm/BoardListContainer.h"
#include "src/view/comm/ContentDetailContainer.h"

namespace app {

namespace {

const engine::Color BACKDROP = engine::Color::fromRgb(0xEEF3F5);

} // namespace

QuestionBoardPage::QuestionBoardPage(engine::UiContext& ui)
    : QuestionPageBase("questionPage")
    , _category(std::to_string(protocol::questionBoard(CacheData::currentLesson, CacheData::currentChapter)))
    , _pictures(std::make_unique<PictureCache>()) {
    const auto width = static_cast<float>(AppSettings::width);
    const auto height = static_cast<float>(AppSettings::height);
    emplaceChild<engine::Quad>(width, height, BACKDROP, "questionBackdrop");

    _list = &emplaceChild<BoardListContainer>(ui, height - CONTENT_TOP, *_pictures, _category);
    _list->setY(CONTENT_TOP);
    _list->onWrite = [this] {
        if (_postButton)
            _postButton->setVisible(true);
    };
    // Reads _detail only when called, so it can be set before the detail view is made below; the
    // list must not call it during construction.
    _list->onDetail = [this](BoardItem& item) {
        _detail->setData(item);
    };

    _detail = &emplaceChild<ContentDetailContainer>(ui, height - DETAIL_TOP, *_pictures);
    _detail->setY(DETAIL_TOP);
    _detail->onReplyCount = [this](std::int64_t itemNo, int count) {
        _list->updateReplyCount(itemNo, count);
    };
}

// Only the boards show flags.
QuestionBoardPage::~QuestionBoardPage() {
    NationFlag::release();
}

void QuestionBoardPage::loadData(bool forceLoad) {
    // Must run before the flag is set below, so that the flags are required once, even when the
    // first call is a forced one.
    if (!_isStartedLoad) {
        // The flags come with the board's first page, not with the chapter.
        NationFlag::require(*this, [this] { _list->refreshFlags(); });
    }
    if (forceLoad) {
        _isStartedLoad = true;
        closeWritePanel();
        _list->loadData(true);
        return;
    }
    if (_isStartedLoad)
        return;
    _isStartedLoad = true;
    _list->loadData();
}

bool QuestionBoardPage::onBack() {
    // Writing is checked before an open post, so one press closes one layer. Leaving the write
    // panel also reloads the list; closing a post does not.
    if (_list->isWritingPost()) {
        closeWritePanel();
        _list->loadData(true);
        return true;
    }
    if (_list->isShowContentPost()) {
        closeDetail();
        return true;
    }
    return false;
}

void QuestionBoardPage::closeWritePanel() {
    _list->setWritingPost(false);
    if (_postButton)
        _postButton->setVisible(false);
}

void QuestionBoardPage::closeDetail() {
    _detail->reset();
    _list->setShowContentPost(false);
}

} // namespace app
