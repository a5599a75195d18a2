/*
 * Turns reply bodies into typed records and reports problems as Errors that name the operation.
 * Each function parses the text, checks that the top level has the expected shape and then reads
 * the keys it needs. Single records are strict: one unreadable required key fails the whole reply.
 * Lists are lenient: a row that cannot be used is left out and the others are kept. No state is
 * kept between calls.
 */
#include "src/net/Replies.h"

#include "protocol/Fields.h"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

namespace app {

namespace {

using nlohmann::json;
namespace field = protocol::field;
namespace key = protocol::key;

// Gives messages such as "getUser: empty reply".
engine::Error fault(std::string_view operation, const std::string& problem) {
    return engine::Error{std::string(operation) + ": " + problem};
}

engine::Result<json> parse(std::string_view body, std::string_view operation) {
    // Tested apart, since the parser would report an empty body merely as not JSON.
    if (body.empty())
        return fault(operation, "empty reply");
    // With exceptions off, nlohmann returns a discarded value on a syntax error, which has to be
    // tested before the value is used.
    json value = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return fault(operation, "the reply is not JSON");
    return value;
}

engine::Result<json> parseObject(std::string_view body, std::string_view operation) {
    auto value = parse(body, operation);
    // A parse error passes through unchanged; the shape is tested only on a value that was parsed.
    if (value && !value->is_object())
        return fault(operation, "the reply is not an object");
    return value;
}

engine::Result<json> parseArray(std::string_view body, std::string_view operation) {
    auto value = parse(body, operation);
    if (value && !value->is_array())
        return fault(operation, "the reply is not a list");
    return value;
}

std::optional<std::int64_t> integerOfText(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so it must have reached the end of
    // the text: "12" gives 12, while "12a", " 12" and "+12" give none, as does a number beyond 64
    // bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A JSON integer (a whole-valued number too); with `textToo`, also its decimal text.
std::optional<std::int64_t> integerOf(const json& value, bool textToo = false) {
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The limit lies just below 2^53 (about 9.007e15), up to which a double holds every whole
        // number, and it keeps the cast within range. 3.0 gives 3; 3.5 gives none, because casting
        // back yields 3.0.
        if (number >= -9.0e15 && number <= 9.0e15 &&
            static_cast<double>(static_cast<std::int64_t>(number)) == number)
            return static_cast<std::int64_t>(number);
        return std::nullopt;
    }
    if (textToo && value.is_string())
        return integerOfText(value.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<int> intOf(const json& value, bool textToo = false) {
    auto number = integerOf(value, textToo);
    // Checked before narrowing: 3000000000 fits in 64 bits but not in a 32-bit int, so it gives
    // none rather than a wrapped number.
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

// A text, or a number written as its decimal text (the server may send either for ids and infos).
std::optional<std::string> textOf(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    // 42 and 42.0 both give "42"; 4.5, true and null give none.
    if (auto number = integerOf(value))
        return std::to_string(*number);
    return std::nullopt;
}

// The result points into object and is valid only as long as it is. Null means the key is absent;
// a key that holds a JSON null gives a pointer to that value.
const json* find(const json& object, std::string_view name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// The keys of one record, read in turn; the first missing or unreadable one is the error.
class RecordReader {
public:
    RecordReader(const json& object, std::string_view operation)
        : _object(object)
        , _operation(operation) {}

    std::string text(std::string_view name) {
        const json* value = find(_object, name);
        if (auto text = value ? textOf(*value) : std::nullopt)
            return *text;
        // The empty text only lets the caller read on; what was read counts only once error() has
        // been found empty.
        fail(name, "a text");
        return {};
    }
    int integer(std::string_view name, bool textToo = false) {
        const json* value = find(_object, name);
        if (auto number = value ? intOf(*value, textToo) : std::nullopt)
            return *number;
        fail(name, "a whole number");
        return 0;
    }

    [[nodiscard]] const std::optional<engine::Error>& error() const { return _error; }

private:
    void fail(std::string_view name, std::string_view what) {
        if (!_error)
            _error = fault(_operation, "'" + std::string(name) + "' is missing or not " + std::string(what));
    }

    // The object and the operation name are only referred to, so a reader must not outlive either.
    const json& _object;
    std::string_view _operation;
    std::optional<engine::Error> _error;
};

// Log entries the app can use; others are left out (see the header).
std::vector<RewardLogEntry> rewardEntries(const json& list) {
    std::vector<RewardLogEntry> entries;
    for (const json& element : list) {
        if (!element.is_object())
            continue;
        const json* typeNo = find(element, field::TYPE_NO);
        const auto number = typeNo ? intOf(*typeNo, true) : std::nullopt;
        if (!number || *number < 1 || *number > protocol::REWARD_KIND_COUNT)
            continue;
        const json* info = find(element, field::INFO);
        const json* loggedAt = find(element, key::LOG_DT);
        // A missing info or date becomes an empty text and does not cost the entry. The info may
        // also be a number, so 5 becomes "5", but a date that is not a string is dropped.
        entries.push_back({*number, info ? textOf(*info).value_or("") : "",
                           loggedAt && loggedAt->is_string() ? loggedAt->get<std::string>() : ""});
    }
    return entries;
}

std::vector<ItemLogEntry> itemEntries(const json& list) {
    std::vector<ItemLogEntry> entries;
    for (const json& element : list) {
        if (!element.is_object())
            continue;
        const json* type = find(element, field::TYPE);
        const json* sub = find(element, field::SUB);
        const auto number = sub ? intOf(*sub, true) : std::nullopt;
        // The type has to be a real string, while sub may be a number or its text: "3" gives 3,
        // and -1 drops the entry.
        if (!type || !type->is_string() || !number || *number < 0)
            continue;
        entries.push_back({type->get<std::string>(), *number});
    }
    return entries;
}

// The optional "reward" and "item" lists of a learner record; a list of another shape is none.
template <typename Record>
void readLogs(const json& object, Record& record) {
    // Uses the same entry readers as rewardLog and itemLog, so the same rows are left out. An
    // absent list leaves the record's own default in place.
    if (const json* reward = find(object, key::REWARD); reward && reward->is_array())
        record.reward = rewardEntries(*reward);
    if (const json* item = find(object, key::ITEM); item && item->is_array())
        record.item = itemEntries(*item);
}

// A nation code as a number or its text; 0 when it is neither.
int nationOf(const json& object, std::string_view name) {
    // user() requires a readable nation, but the list rows use this fallback, so a bad code does
    // not cost the whole row.
    const json* value = find(object, name);
    return value ? intOf(*value, true).value_or(0) : 0;
}

// The post number (ITEM_NO) of a post or reply row, as a number or its text.
std::optional<std::int64_t> postNumberOf(const json& element) {
    // Kept at 64 bits, the width of the item_no that getReplyList and addReply take.
    const json* itemNo = find(element, key::ITEM_NO);
    return itemNo ? integerOf(*itemNo, /*textToo=*/true) : std::nullopt;
}

// Reads each element of a list reply with `read`; elements it returns none for are left out.
template <typename Element, typename Read>
engine::Result<std::vector<Element>> readList(std::string_view body, std::string_view operation, Read read) {
    auto list = parseArray(body, operation);
    // Only single elements can be skipped; a body that is not a list fails as a whole.
    if (!list)
        return list.error();
    std::vector<Element> elements;
    for (const json& element : *list) {
        // Tested once here, so the read functions can count on getting an object.
        if (!element.is_object())
            continue;
        if (std::optional<Element> made = read(element))
            elements.push_back(std::move(*made));
    }
    return elements;
}

// With "80,-1,100" and 3 chapters, the comma at index 2 gives 80 and leaves "-1,100"; then comes
// -1, and "100" has no comma and ends the loop with 3 scores.
std::optional<std::vector<int>> chapterScores(std::string_view text, std::size_t chapters) {
    std::vector<int> scores;
    while (true) {
        const std::size_t comma = text.find(',');
        auto score = integerOfText(text.substr(0, comma));
        // An empty piece, as in "80,,90" or after a trailing comma, is no number and refuses the
        // whole text.
        if (!score || *score < -1 || *score > 100)
            return std::nullopt;
        scores.push_back(static_cast<int>(*score));
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    // Refuses a list that is too short as well as one that is too long, so a result has one score
    // per chapter.
    if (scores.size() != chapters)
        return std::nullopt;
    return scores;
}

} // namespace

engine::Result<std::optional<UserRecord>> Replies::user(std::string_view body) {
    constexpr std::string_view op = "getUser";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    const json* uname = find(*object, field::UNAME);
    // A missing or empty name means an unknown learner, which is a success without a record, not
    // an Error. A name of another type, such as null, goes on and fails in read.text.
    if (!uname || (uname->is_string() && uname->get_ref<const std::string&>().empty()))
        return std::optional<UserRecord>{};
    RecordReader read(*object, op);
    UserRecord record;
    record.uname = read.text(field::UNAME);
    record.unation = read.integer(field::UNATION, /*textToo=*/true);
    record.ulang = read.text(field::ULANG);
    // Gold and gem must be JSON numbers: "50" as text is refused here, though the nation above may
    // be text.
    record.gold = read.integer(field::GOLD);
    record.gem = read.integer(field::GEM);
    record.avtCode = read.text(field::AVT_CODE);
    record.uniqId = read.text(field::UNIQ_ID);
    // One check after all the reads is enough, because the reader holds on to its first error.
    if (read.error())
        return *read.error();
    readLogs(*object, record);
    return std::optional<UserRecord>{std::move(record)};
}

engine::Result<Registration> Replies::registration(std::string_view body) {
    constexpr std::string_view op = "registerUser";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    RecordReader read(*object, op);
    Registration registration;
    registration.uniqId = read.text(field::UNIQ_ID);
    // text() returns an empty string on failure too, so the error is tested first; otherwise a
    // missing id would be reported as an empty one.
    if (!read.error() && registration.uniqId.empty())
        return fault(op, "'uniq_id' is empty");
    if (read.error())
        return *read.error();
    readLogs(*object, registration);
    return registration;
}

engine::Result<UserProgress> Replies::progress(std::string_view body) {
    constexpr std::string_view op = "getUserProgress";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    UserProgress progress;
    for (int lesson = 0; lesson < protocol::LESSON_COUNT; ++lesson) {
        // Keys count from 1 and the array from 0, so index 0 holds lesson 1.
        const std::string name = protocol::LESSON_KEY_PREFIX + std::to_string(lesson + 1);
        const json* value = find(*object, name);
        if (!value || !value->is_string())
            return fault(op, "'" + name + "' is missing or not a text");
        const std::string& text = value->get_ref<const std::string&>();
        // Has to come before chapterScores, which would take "0" as a list of one score and refuse
        // it for a lesson with more chapters. The lesson keeps its default instead.
        if (text == "0")
            continue;
        const auto chapters = static_cast<std::size_t>(protocol::CHAPTERS_PER_LESSON[lesson]);
        progress.lessons[lesson] = chapterScores(text, chapters);
        if (!progress.lessons[lesson])
            return fault(op, "'" + name + "' is not " + std::to_string(chapters) +
                                 " scores from -1 to 100 joined by commas");
    }
    return progress;
}

engine::Result<GameData> Replies::gameData(std::string_view body) {
    constexpr std::string_view op = "getUserGameData";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    GameData data;
    for (int stage = 0; stage < protocol::STAGE_COUNT; ++stage) {
        const std::string name = protocol::STAGE_KEY_PREFIX + std::to_string(stage + 1);
        const json* value = find(*object, name);
        // The count must be a JSON number, as text is not accepted. One bad or missing stage fails
        // the reply, so the caller never gets partly filled counts.
        const auto count = value ? intOf(*value) : std::nullopt;
        if (!count || *count < 0)
            return fault(op, "'" + name + "' is missing or not a clear count");
        data.clearCounts[stage] = *count;
    }
    return data;
}

engine::Result<std::vector<RewardLogEntry>> Replies::rewardLog(std::string_view body) {
    auto list = parseArray(body, "getRewardLog");
    if (!list)
        return list.error();
    // An empty list is a valid result, also when every entry was left out.
    return rewardEntries(*list);
}

engine::Result<std::vector<ItemLogEntry>> Replies::itemLog(std::string_view body) {
    auto list = parseArray(body, "getUserItemLog");
    if (!list)
        return list.error();
    return itemEntries(*list);
}

engine::Result<std::vector<OtherUser>> Replies::otherUsers(std::string_view body) {
    return readList<OtherUser>(body, "loadOtherUser", [](const json& element) -> std::optional<OtherUser> {
        RecordReader read(element, "loadOtherUser");
        OtherUser user{read.text(field::UNIQ_ID), read.text(field::UNAME), nationOf(element, field::UNATION),
                       read.text(field::AVT_CODE)};
        // The reader's message is dropped here: a row without an id, name or avatar code is
        // skipped without a report.
        if (read.error())
            return std::nullopt;
        return user;
    });
}

// A body other than null is parsed twice, first to look for null and then by readList, which would
// refuse null as not a list.
engine::Result<std::vector<Post>> Replies::posts(std::string_view body) {
    // Both boards take a null list as an empty one.
    if (auto value = parse(body, "getBoardList"); value && value->is_null())
        return std::vector<Post>{};
    return readList<Post>(body, "getBoardList", [](const json& element) -> std::optional<Post> {
        const auto number = postNumberOf(element);
        if (!number)
            return std::nullopt;
        RecordReader read(element, "getBoardList");
        Post post;
        post.itemNo = *number;
        // A numeric value is taken as its decimal text here, so 12 becomes "12".
        post.rnum = read.text(key::RNUM);
        post.content = read.text(key::CONTENT);
        post.uname = read.text(key::UNAME);
        post.unation = nationOf(element, key::UNATION);
        post.uniqId = read.text(key::UNIQ_ID);
        post.writtenAt = read.text(key::WRITED_DT);
        post.replyCount = read.integer(key::REPLY_CNT, /*textToo=*/true);
        if (read.error())
            return std::nullopt;
        return post;
    });
}

// Unlike posts, a null body is an Error here, because readList accepts only a list.
engine::Result<std::vector<Reply>> Replies::replies(std::string_view body) {
    return readList<Reply>(body, "getReplyList", [](const json& element) -> std::optional<Reply> {
        const auto number = postNumberOf(element);
        if (!number)
            return std::nullopt;
        RecordReader read(element, "getReplyList");
        Reply reply;
        reply.itemNo = *number;
        reply.reply = read.text(key::REPLY);
        reply.uname = read.text(key::UNAME);
        reply.unation = nationOf(element, key::UNATION);
        reply.replyUniqId = read.text(key::REPLY_UNIQ_ID);
        reply.repliedAt = read.text(key::REPLY_DT);
        if (read.error())
            return std::nullopt;
        return reply;
    });
}

engine::Result<ReplyCount> Replies::replyCount(std::string_view body) {
    constexpr std::string_view op = "addReply";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    RecordReader read(*object, op);
    // A failed read puts 0 in the count, which the check below keeps from reaching the caller.
    const ReplyCount count{read.integer(key::REPLY_CNT, /*textToo=*/true)};
    if (read.error())
        return *read.error();
    return count;
}

engine::Result<NameCheck> Replies::nameCheck(std::string_view body) {
    constexpr std::string_view op = "checkUname";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    const json* available = find(*object, key::AVAILABLE);
    // Only a JSON boolean will do: 1 or "true" gives an Error, so an odd reply is not taken as a
    // free name.
    if (!available || !available->is_boolean())
        return fault(op, "'available' is missing or not true or false");
    return NameCheck{available->get<bool>()};
}

engine::Result<PortalLogin> Replies::portalLogin(std::string_view body) {
    constexpr std::string_view op = "portal login";
    auto object = parseObject(body, op);
    if (!object)
        return object.error();
    const json* code = find(*object, key::RESULT_CODE);
    // Only code 0, as a number or as "0", gives true. An empty optional never equals 0, so a
    // missing or unreadable code counts as a refused login and not as an Error.
    return PortalLogin{code && integerOf(*code, /*textToo=*/true) == 0};
}

} // namespace app
