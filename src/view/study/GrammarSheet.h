// GrammarSheet: one grammar page of a chapter laid over the whole screen, as the game and the
// review open it: the chapter's pictures load first behind the blocking spinner, then the sheet
// slides up with the chapter's title and a close button; closing slides it down, releases the
// pictures and removes the sheet.
#pragma once

#include "engine/display/Node.h"
#include "src/content/StudyContent.h"

#include <functional>
#include <string>

namespace engine {
struct UiContext;
}

namespace app {

class GrammarPage;

class GrammarSheet final : public engine::Node {
public:
    static constexpr double SLIDE_SECONDS = 0.3;

    // Lesson and chapter from 0; `pageIndex`: the entry's position among the chapter's pages.
    GrammarSheet(engine::UiContext& ui, int lesson, int chapter, GrammarEntry entry, int pageIndex);
    ~GrammarSheet() override;

    // Loads the chapter's pictures, then slides up. The page's recordings are named from
    // CacheData's lesson and chapter, which this sets.
    void open();
    // Slides down once it is up; does nothing before.
    void close();
    [[nodiscard]] bool isUp() const { return _up; }
    // Null until the pictures have loaded.
    [[nodiscard]] GrammarPage* page() const { return _page; }

    std::function<void()> onUp;      // it has slid up and the page is drawn whole
    std::function<void()> onClosing; // it starts to slide down
    std::function<void()> onClosed;  // it has slid down and goes

    [[nodiscard]] std::string describe() const override { return "GrammarSheet"; }

private:
    void build();

    engine::UiContext& _ui;
    int _lesson = 0;
    int _chapter = 0;
    GrammarEntry _entry;
    int _pageIndex = 0;
    std::string _folder; // loaded, or loading; empty when released
    GrammarPage* _page = nullptr;
    bool _up = false;
};

} // namespace app
