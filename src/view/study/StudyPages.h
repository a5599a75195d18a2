// The study screen's first and last pages as the screen sees them: the chapter's conversation and
// its question board. StudyView talks to them only through these two interfaces; a page is made
// by one line of StudyView (makeConversationPage, makeQuestionPage), so a real page takes a
// stand-in's place without other changes. Every page is one stage wide and one stage high, with
// the screen's top bar (150 high) over its top.
#pragma once

#include "engine/display/Node.h"

#include <functional>

namespace engine {
class Button;
}

namespace app {

// Page 0. Built as (engine::UiContext&, bool skipEntrance): true when the learner comes back from
// practice, so the page is placed at once. The screen hides it while it is off-screen and shows
// it again when the learner swipes back. Disposing it stops the voice clip.
class ConversationPageBase : public engine::Node {
public:
    using Node::Node;
    // Plays the exit animation, then calls `onComplete` (the screen closes then).
    virtual void hide(std::function<void()> onComplete) = 0;
    // The back key while the page shows: true when the page used it itself (closed a pop-up of
    // its own), false to let the screen close.
    virtual bool onBack() { return false; }
};

// The last page. Built as (engine::UiContext&); hidden until the learner swipes onto it.
class QuestionPageBase : public engine::Node {
public:
    using Node::Node;
    // The first call requests the list's first page; with `forceLoad` (after a post) the list is
    // reset, page 1 requested again and the write panel closed.
    virtual void loadData(bool forceLoad) = 0;
    // The back key while the page shows: true when the page used it itself (closed its write
    // panel or an opened post), false to let the screen close.
    virtual bool onBack() = 0;
    // The screen's post button; the page shows it when the learner starts writing a question and
    // keeps the text being written in CacheData::recentContentText. The screen sends it.
    virtual void setPostButton(engine::Button& button) = 0;
    // True once the first load was requested.
    [[nodiscard]] virtual bool isStartedLoad() const = 0;
};

} // namespace app
