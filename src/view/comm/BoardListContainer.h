// BoardListContainer: a board's posts, page after page from the server, with the write button and
// the panel a post is written in. The list, the write panel and the open post (shown by the owner
// over the list) take turns: only one of them is up at a time.
#pragma once

#include "engine/display/Node.h"
#include "protocol/Limits.h"
#include "src/view/comm/BoardItem.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Label;
class List;
class TextInput;
struct ListItem;
struct TextFormat;
struct UiContext;
} // namespace engine

namespace app {

class PictureCache;

class BoardListContainer final : public engine::Node {
public:
    static constexpr int CONTENT_NUM_PER_PAGE = 15;
    static constexpr std::size_t MAX_POST_CHARS = protocol::MAX_POST_CHARS;
    static constexpr const char* WRITE_PROMPT = "내용을 입력하세요.";
    // Below the write field at its full height.
    static constexpr float WRITE_FIELD_BOTTOM = 70.0f;
    static constexpr float WRITE_BUTTON_MARGIN = 20.0f;

    // The posts of `category`, in a list `height` units high; nothing is requested before loadData().
    BoardListContainer(engine::UiContext& ui, float height, PictureCache& pictures, std::string category);
    ~BoardListContainer() override;

    // Requests the next page; `afterPost` first resets the list, so page 1 comes again.
    void loadData(bool afterPost = false);
    // Another board (a chapter chosen in the filter): the list is reset and page 1 requested.
    void setCategory(std::string category);
    [[nodiscard]] const std::string& category() const { return _category; }

    [[nodiscard]] bool isShowContentPost() const { return _isShowContentPost; }
    // False shows the list and the write button again.
    void setShowContentPost(bool shown);
    [[nodiscard]] bool isWritingPost() const { return _isWritingPost; }
    // True opens the write panel over the list; false resets the list and closes the panel.
    void setWritingPost(bool writing);

    // Shows only the loaded posts whose text or author holds `search`; empty shows them all.
    void setSearchText(std::string search);
    // A reply was sent to the post: its count on the row.
    void updateReplyCount(std::int64_t itemNo, int count);
    // The flags' folder has arrived: the rows in view show their flags.
    void refreshFlags();

    // The write panel has opened.
    std::function<void()> onWrite;
    // A post was chosen (not by its like button); the owner shows it over the list.
    std::function<void(BoardItem&)> onDetail;

    [[nodiscard]] engine::List& list() const { return *_list; }
    [[nodiscard]] engine::Button& writeButton() const { return *_writeButton; }
    // While the panel is open.
    [[nodiscard]] engine::TextInput* writeField() const { return _writeField; }
    [[nodiscard]] std::size_t itemCount() const { return _items.size(); }
    [[nodiscard]] int loadedPageCount() const { return _loadedPages; }
    [[nodiscard]] bool isAllLoaded() const { return _allLoaded; }
    [[nodiscard]] float rememberedScrollPosition() const { return _rememberedScroll; }
    [[nodiscard]] std::string describe() const override { return "BoardListContainer"; }

private:
    void reset();
    void requestPage();
    void pageArrived(std::vector<BoardItem> posts);
    void pageFailed();
    void watchScroll();
    void choose(int row);
    void openWritePanel();
    void closeWritePanel();
    void fitWriteField(bool keyboardUp);
    void showEmptyNotice();
    // The rows of the items from `from` on that the search lets through.
    [[nodiscard]] std::vector<engine::ListItem> rowsOf(std::size_t from);
    [[nodiscard]] int rowOf(const BoardItem& item) const;

    engine::UiContext& _ui;
    PictureCache& _pictures;
    float _width;
    float _height;
    std::string _category;
    std::shared_ptr<engine::TextFormat> _textFormat;
    engine::List* _list = nullptr;
    engine::Button* _writeButton = nullptr;
    engine::Label* _emptyNotice = nullptr;
    engine::Node* _writePanel = nullptr;
    engine::TextInput* _writeField = nullptr;

    // Stable while the list is not reset: rows point at them.
    std::deque<BoardItem> _items;
    std::string _search;
    int _loadedPages = 0;
    bool _allLoaded = false;
    float _rememberedScroll = 0.0f;
    bool _isShowContentPost = false;
    bool _isWritingPost = false;
    // Set by a page that arrived since the last request: the write button may show.
    bool _canWrite = false;
    bool _watchingScroll = false;
    // Only the latest request's answer is taken; an earlier one arriving late is dropped.
    std::uint64_t _request = 0;
};

} // namespace app
