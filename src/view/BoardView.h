// BoardView: the question board or the free board, opened from the community hub: a header with
// the chapter filter and the search, the board's posts, the write panel whose text the post
// button sends, and the open post with its replies over the list.
#pragma once

#include "engine/ui/Screen.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class Label;
class Quad;
class TextInput;
class TreeList;
struct UiContext;
} // namespace engine

namespace app {

class BoardListContainer;
class ContentDetailContainer;
class PictureCache;

class BoardView final : public engine::Screen {
public:
    static constexpr const char* QUESTION = "question";
    static constexpr const char* SOCIAL = "social";
    static constexpr int CONTENT_NUM_PER_PAGE = 15;
    static constexpr const char* QUESTION_TITLE = "질문 게시판";
    static constexpr const char* SOCIAL_TITLE = "자유 게시판";
    static constexpr const char* ALL = "전체";
    static constexpr float SEARCH_BAR_HEIGHT = 80.0f;
    static constexpr double VEIL_SECONDS = 0.3;
    static constexpr float VEIL_ALPHA = 0.2f;
    static constexpr float DIMMED_LIST_ALPHA = 0.1f;
    static constexpr float DIMMED_SEARCH_ALPHA = 0.3f;
    // A post is sent only when longer than this, in characters.
    static constexpr std::size_t MIN_POST_CHARS = 3;

    // Which board opens: QUESTION or SOCIAL, set by the hub before it opens the screen.
    static std::string MODE;

    explicit BoardView(engine::UiContext& ui);
    ~BoardView() override;

    // The board a filter choice lists: a chapter's questions, every question, or the free board.
    [[nodiscard]] static std::string categoryOf(const std::string& mode,
                                                std::optional<std::pair<int, int>> chapter);
    // "Lesson 2-3" for lesson index 1, chapter index 2.
    [[nodiscard]] static std::string chapterLabel(int lesson, int chapter);

    [[nodiscard]] BoardListContainer& list() const { return *_list; }
    [[nodiscard]] ContentDetailContainer& detail() const { return *_detail; }
    [[nodiscard]] engine::TreeList& tree() const { return *_tree; }
    [[nodiscard]] bool isTreeShown() const { return _treeShown; }
    [[nodiscard]] const std::string& filterLabel() const { return _filterLabel; }
    [[nodiscard]] std::string describe() const override { return "BoardView"; }

private:
    void addSearchBar();
    void addTree();
    void toggleTree();
    void showTree();
    void hideTree();
    void chooseInTree(const std::vector<std::size_t>& location);
    void toggleSearch();
    void closeSearch();
    void clearSearch();
    void post();
    void goBack();

    engine::UiContext& _ui;
    bool _isQuestion = true;
    std::unique_ptr<PictureCache> _pictures;
    engine::Button* _postButton = nullptr;
    engine::Node* _searchBar = nullptr;
    engine::Button* _filterButton = nullptr;
    engine::Button* _searchButton = nullptr;
    engine::TextInput* _searchField = nullptr;
    BoardListContainer* _list = nullptr;
    ContentDetailContainer* _detail = nullptr;
    engine::Quad* _veil = nullptr;
    engine::TreeList* _tree = nullptr;
    std::string _filterLabel = ALL;
    std::optional<std::pair<int, int>> _chapter; // lesson and chapter chosen in the filter
    bool _treeShown = false;
    bool _veilUp = false;
    bool _searching = false;
    bool _leaving = false;
};

} // namespace app
