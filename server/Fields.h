// Fields: the form of one request and the checks every field passes before it reaches the store.
// A failed check is an Error whose message names the field; the server answers it with 400.
#pragma once

#include "protocol/Boards.h"
#include "protocol/Fields.h"
#include "protocol/Limits.h"
#include "protocol/Paths.h"
#include "server/Result.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace server {

using protocol::LESSON_COUNT;
using protocol::MAX_AUTH_ID_CHARS;
using protocol::MAX_BALANCE;
using protocol::MAX_DEVICE_ID_CHARS;
using protocol::MAX_NAME_CHARS;
using protocol::MAX_PAGE_NO;
using protocol::MAX_PER_PAGE;
using protocol::MAX_PICTURE_BYTES;
using protocol::MAX_POST_CHARS;
using protocol::MAX_REPLY_CHARS;
using protocol::MAX_REQUEST_BYTES;
using protocol::MAX_REWARD_INFO_CHARS;
using protocol::NATION_COUNT;
using protocol::OFFLINE_ID;
using protocol::REWARD_KIND_COUNT;
using protocol::STAGE_COUNT;
namespace field = protocol::field;
namespace key = protocol::key;
namespace path = protocol::path;

// Board categories go up to this (a listing of any such number is answered, empty if unused).
constexpr int MAX_CATEGORY = 9999;

class Form {
public:
    // An application/x-www-form-urlencoded body: "+" is a space and %XX a byte; a broken escape
    // refuses the whole form.
    [[nodiscard]] static Result<Form> fromUrlEncoded(std::string_view body);

    void add(const std::string& name, std::string value);
    // The field's value; a field sent twice is refused, since either copy could be the one meant.
    [[nodiscard]] Result<std::optional<std::string>> find(const std::string& name) const;
    [[nodiscard]] Result<std::string> require(const std::string& name) const;

private:
    std::map<std::string, std::string, std::less<>> _values;
    std::map<std::string, int, std::less<>> _counts;
};

enum class Lines { Single, Multi };
struct TextLimits {
    std::size_t minChars = 1;
    std::size_t maxChars = 0;
    Lines lines = Lines::Single;
};

// Code points of valid UTF-8 without control characters (tab and line breaks only in Multi),
// line separators, noncharacters or format characters (bidirectional overrides, zero-width
// spaces, U+FEFF; a joiner only between two visible characters); nullopt when the bytes break a
// rule.
[[nodiscard]] std::optional<std::size_t> countText(std::string_view text, Lines lines);
// Whether anything in the text shows: not only spaces (of any width), fillers or format marks.
[[nodiscard]] bool hasVisibleCharacter(std::string_view text);

// A server id: 32 lower-case hex digits (128 random bits).
[[nodiscard]] bool isServerId(std::string_view id);

[[nodiscard]] Result<std::string> learnerId(const Form& form);
[[nodiscard]] Result<std::string> text(const Form& form, const std::string& name, TextLimits limits);
[[nodiscard]] Result<std::int64_t> integer(const Form& form, const std::string& name, std::int64_t min,
                                           std::int64_t max);
[[nodiscard]] Result<std::string> choice(const Form& form, const std::string& name,
                                         std::span<const std::string_view> allowed);
// "PREFIX" + n with n in [min, max] ("LS3", "STAGE10"); returns n.
[[nodiscard]] Result<int> numberedKey(const Form& form, const std::string& name, std::string_view prefix,
                                      int min, int max);
// Thirteen integers joined by commas.
[[nodiscard]] Result<std::string> avatarCode(const Form& form);
// One lesson's chapter scores joined by commas: -1 (never practised) or 0 to 100.
[[nodiscard]] Result<std::string> chapterScores(const Form& form);
// "" or digits and "_" ("2_3", "7").
[[nodiscard]] Result<std::string> rewardInfo(const Form& form);
// Which posts a board list shows: every board, every chapter's question board, or one board.
struct BoardListing {
    enum class Kind { Every, Questions, Board };
    Kind kind = Kind::Every;
    int category = 0; // for Kind::Board
    friend bool operator==(const BoardListing&, const BoardListing&) = default;
};
using protocol::FREE_BOARD;
using protocol::isQuestionBoard;
// The category of a list: absent, empty or "null" lists every board, ALL_QUESTIONS every
// question board, a number up to MAX_CATEGORY that board alone.
[[nodiscard]] Result<BoardListing> boardFilter(const Form& form);
// The board a post goes to: the free board or a chapter's question board.
[[nodiscard]] Result<int> postCategory(const Form& form);

} // namespace server
