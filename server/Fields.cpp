/*
 * Decodes URL-encoded forms and checks their fields, giving a usable value or an error that names
 * the field. Form counts how often a name was sent; find refuses repeats, require also refuses a
 * missing name, and the field functions build on these two before they look at the value. Text is
 * decoded to code points, which are then checked and counted, so limits are in characters and not
 * bytes. Numbers, alone or in comma lists, go through parseInteger.
 */
#include "server/Fields.h"

#include "server/HttpMessage.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace server {
namespace {

// The most chapters a lesson has: a progress record holds one score per chapter.
constexpr int MAX_CHAPTERS =
    *std::max_element(protocol::CHAPTERS_PER_LESSON.begin(), protocol::CHAPTERS_PER_LESSON.end());

Error fieldError(std::string_view name, std::string_view problem) {
    return Error{std::string(name) + ": " + std::string(problem)};
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    // Plain decimal only: no sign but "-", no spaces, no "+", no leading zeros beyond "0".
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    // The zero test looks past the minus sign, so "-07" is refused like "007", and so is a lone
    // "-". "-0" passes and gives 0.
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    std::int64_t value = 0;
    // Nineteen digits can still be too many: 9999999999999999999 is past the largest int64 and is
    // reported in ec. A letter, as in "12a", leaves end short of the text's end.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one. parseInteger refuses
// an empty part, so stray commas fail the list. The parts are views into text and are valid only
// as long as it is.
std::vector<std::string_view> splitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

// The number of parts is tested first, then each value; all four limits are inclusive.
bool integersInRange(std::string_view text, int minCount, int maxCount, std::int64_t min, std::int64_t max) {
    const auto parts = splitCommas(text);
    if (static_cast<int>(parts.size()) < minCount || static_cast<int>(parts.size()) > maxCount)
        return false;
    return std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
        const auto value = parseInteger(part);
        return value && *value >= min && *value <= max;
    });
}

} // namespace

Result<Form> Form::fromUrlEncoded(std::string_view body) {
    Form form;
    while (!body.empty()) {
        const std::size_t end = body.find('&');
        // With no '&' left, end is npos and the pair is the whole rest. Splitting comes before
        // decoding, so an encoded "%26" or "%3D" stays inside its value.
        const std::string_view pair = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        // Skips the gap in "a=1&&b=2" and a trailing '&'.
        if (pair.empty())
            continue;
        // The first '=' divides the pair, so "a=b=c" gives the value "b=c". A name without '='
        // gets an empty value.
        const std::size_t equals = pair.find('=');
        auto name = percentDecode(pair.substr(0, equals), Plus::IsSpace);
        auto value = percentDecode(
            equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1), Plus::IsSpace);
        if (!name || !value)
            return Error{"form: broken percent-encoding"};
        form.add(*name, std::move(*value));
    }
    return form;
}

// A repeated name overwrites the value but raises the count, and find goes by the count to refuse
// it. Neither value is then used.
void Form::add(const std::string& name, std::string value) {
    ++_counts[name];
    _values[name] = std::move(value);
}

// Has three outcomes: an error for a repeated name, an empty optional for a name that was not
// sent, and otherwise the value, which may be an empty string.
Result<std::optional<std::string>> Form::find(const std::string& name) const {
    const auto count = _counts.find(name);
    if (count == _counts.end())
        return std::optional<std::string>{};
    if (count->second > 1)
        return fieldError(name, "sent more than once");
    // add puts each name in both maps, so a name with a count also has a value.
    return std::optional<std::string>{_values.find(name)->second};
}

// Only a name that was not sent counts as missing. One sent with an empty value passes and is left
// to the caller's own checks.
Result<std::string> Form::require(const std::string& name) const {
    auto value = find(name);
    if (!value)
        return value.error();
    if (!value->has_value())
        return fieldError(name, "missing");
    return std::move(**value);
}

namespace {

// Code points of valid UTF-8; nullopt for anything else (overlong forms, surrogates, past U+10FFFF).
std::optional<std::vector<char32_t>> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    // A code point takes at least one byte, so the byte count is enough room.
    points.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t length = 0;
        // The lead byte sets the length. 0xC0 and 0xC1 could only start overlong forms and 0xF5
        // upwards would pass U+10FFFF, so they fall to the last branch, as does a continuation
        // byte with no lead.
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1Fu;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07u;
            length = 4;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return std::nullopt;
            // Each further byte adds six bits. For C3 A9 the lead leaves 3, then 3 * 64 + 41 =
            // 233, which is U+00E9.
            cp = (cp << 6) | (next & 0x3Fu);
        }
        // Catches what the lead byte alone cannot show: E0 80 80 decodes to 0, which is overlong
        // in three bytes, and ED A0 80 decodes to the surrogate U+D800.
        if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        points.push_back(cp);
        i += length;
    }
    return points;
}

struct Range {
    char32_t first;
    char32_t last;
};

bool inRanges(char32_t cp, std::span<const Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [cp](const Range& r) { return cp >= r.first && cp <= r.last; });
}

// Unicode's format characters (general category Cf): invisible, and some reorder or hide the
// text around them (U+202E turns a name around).
constexpr Range FORMAT_CHARACTERS[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// What shows nothing by itself: spaces of every width, the Hangul and Braille fillers,
// variation selectors and the other ignorable marks, and the format characters.
constexpr Range BLANKS[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},   {0x034F, 0x034F},
    {0x115F, 0x1160}, {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2000, 0x200A},
    {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x2800, 0x2800},   {0x3000, 0x3000},
    {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xE0100, 0xE01EF},
};

// Format characters count as blank too, so a text made only of them has nothing visible.
bool isBlank(char32_t cp) {
    return inRanges(cp, BLANKS) || inRanges(cp, FORMAT_CHARACTERS);
}

bool isJoiner(char32_t cp) {
    return cp == 0x200C || cp == 0x200D;
}

// Besides U+FDD0 to U+FDEF, the last two code points of each plane are noncharacters. The mask
// ignores the plane and the lowest bit, so U+1FFFE and U+1FFFF both match.
bool isNoncharacter(char32_t cp) {
    return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

// A code point allowed in a text field: no control character (tab and line breaks only in
// Multi), no line or paragraph separator, no noncharacter, and no format character except a
// joiner between two visible characters (emoji sequences, Persian and Indic words).
bool isAllowed(std::span<const char32_t> points, std::size_t at, Lines lines) {
    const char32_t cp = points[at];
    const bool lineBreak = cp == '\n' || cp == '\r' || cp == '\t';
    // Covers the control characters below U+0020, DEL and U+0080 to U+009F. Of these only tab,
    // line feed and carriage return can pass, and only in Multi.
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
        return lineBreak && lines == Lines::Multi;
    if (cp == 0x2028 || cp == 0x2029 || isNoncharacter(cp))
        return false;
    // This has to come before the format table, whose range U+200B to U+200F includes both
    // joiners. A joiner is itself blank, so two in a row are refused, as is one at either end of
    // the text.
    if (isJoiner(cp))
        return at > 0 && at + 1 < points.size() && !isBlank(points[at - 1]) && !isBlank(points[at + 1]);
    return !inRanges(cp, FORMAT_CHARACTERS);
}

} // namespace

// Gives the length in code points, so a two-byte letter counts as one. Broken UTF-8 and a
// character that is not allowed both give nullopt, and an empty text gives 0.
std::optional<std::size_t> countText(std::string_view text, Lines lines) {
    const auto points = decodeUtf8(text);
    if (!points)
        return std::nullopt;
    for (std::size_t i = 0; i < points->size(); ++i) {
        if (!isAllowed(*points, i, lines))
            return std::nullopt;
    }
    return points->size();
}

// False for an empty text and for invalid UTF-8 as well as for blanks.
bool hasVisibleCharacter(std::string_view text) {
    const auto points = decodeUtf8(text);
    return points && std::any_of(points->begin(), points->end(), [](char32_t cp) { return !isBlank(cp); });
}

// Hex letters must be lower case, so the same id written in capitals is refused.
bool isServerId(std::string_view id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// OFFLINE_ID passes although it is not a server id. A handler that needs a registered learner has
// to test for it.
Result<std::string> learnerId(const Form& form) {
    auto value = form.require(field::UNIQ_ID);
    if (!value)
        return value;
    if (*value != OFFLINE_ID && !isServerId(*value))
        return fieldError(field::UNIQ_ID, "not a server id");
    return value;
}

Result<std::string> text(const Form& form, const std::string& name, TextLimits limits) {
    auto value = form.require(name);
    if (!value)
        return value;
    const auto count = countText(*value, limits.lines);
    if (!count)
        return fieldError(name, "not valid text (UTF-8 without control or format characters)");
    if (*count < limits.minChars)
        return fieldError(name, "too short");
    if (*count > limits.maxChars)
        return fieldError(name, "longer than " + std::to_string(limits.maxChars) + " characters");
    // A minimum of 0 marks a text that may be empty, so a blank one is accepted there too. With a
    // higher minimum, three spaces would pass the length test and are stopped here.
    if (limits.minChars > 0 && !hasVisibleCharacter(*value))
        return fieldError(name, "blank (nothing visible)");
    return value;
}

// Both limits are allowed values. A bad spelling and a number out of range give different errors.
Result<std::int64_t> integer(const Form& form, const std::string& name, std::int64_t min, std::int64_t max) {
    auto value = form.require(name);
    if (!value)
        return value.error();
    const auto number = parseInteger(*value);
    if (!number)
        return fieldError(name, "not a decimal integer");
    if (*number < min || *number > max)
        return fieldError(name, "out of range " + std::to_string(min) + " to " + std::to_string(max));
    return *number;
}

Result<std::string> choice(const Form& form, const std::string& name,
                           std::span<const std::string_view> allowed) {
    auto value = form.require(name);
    if (!value)
        return value;
    // The match is exact, with no trimming or change of case.
    if (std::find(allowed.begin(), allowed.end(), *value) == allowed.end())
        return fieldError(name, "not one of the accepted values");
    return value;
}

Result<int> numberedKey(const Form& form, const std::string& name, std::string_view prefix, int min,
                        int max) {
    auto value = form.require(name);
    if (!value)
        return value.error();
    const std::string_view text = *value;
    // A value without the prefix is treated like one with a bad number. With the prefix "ch",
    // "ch3" gives 3, while "ch03" fails in parseInteger because of its leading zero.
    const auto number = text.starts_with(prefix) ? parseInteger(text.substr(prefix.size())) : std::nullopt;
    if (!number || *number < min || *number > max)
        return fieldError(name, "expected " + std::string(prefix) + std::to_string(min) + " to " +
                                    std::string(prefix) + std::to_string(max));
    return static_cast<int>(*number);
}

Result<std::string> avatarCode(const Form& form) {
    auto value = form.require(field::AVT_CODE);
    if (!value)
        return value;
    // The same length is passed as least and most, so the count has to match exactly. The text is
    // returned as it was sent, not rebuilt from the numbers.
    if (!integersInRange(*value, protocol::AVATAR_CODE_LENGTH, protocol::AVATAR_CODE_LENGTH, -1, 999))
        return fieldError(field::AVT_CODE, "expected 13 integers joined by commas");
    return value;
}

Result<std::string> chapterScores(const Form& form) {
    auto value = form.require(field::PROGRESS);
    if (!value)
        return value;
    // A shorter list is accepted, down to one score. The limit is that of the longest lesson, as
    // this function does not know which lesson the scores belong to.
    if (!integersInRange(*value, 1, MAX_CHAPTERS, -1, 100))
        return fieldError(field::PROGRESS, "expected up to 8 scores (-1 to 100) joined by commas");
    return value;
}

Result<std::string> rewardInfo(const Form& form) {
    auto value = form.find(field::INFO);
    if (!value)
        return value.error();
    // The field may be left out. A missing one becomes an empty string, which passes both tests
    // below.
    std::string info = value->value_or("");
    const bool wellFormed =
        std::all_of(info.begin(), info.end(), [](char c) { return (c >= '0' && c <= '9') || c == '_'; });
    if (!wellFormed || info.size() > MAX_REWARD_INFO_CHARS)
        return fieldError(field::INFO, "expected up to 32 digits and '_'");
    return info;
}

// Picks which posts to list. This is looser than postCategory: any number in range is accepted,
// even if it is neither the free board nor a question board.
Result<BoardListing> boardFilter(const Form& form) {
    auto value = form.find(field::CATEGORY);
    if (!value)
        return value.error();
    // A missing field, an empty one and the literal text "null" all mean the default listing.
    if (!value->has_value() || value->value().empty() || value->value() == "null")
        return BoardListing{};
    if (value->value() == protocol::ALL_QUESTIONS)
        return BoardListing{BoardListing::Kind::Questions};
    const auto number = parseInteger(**value);
    if (!number || *number < 0 || *number > MAX_CATEGORY)
        return fieldError(field::CATEGORY, "expected \"question\" or a number from 0 to 9999");
    return BoardListing{BoardListing::Kind::Board, static_cast<int>(*number)};
}

// A new post needs one definite board, so the field is required here and ALL_QUESTIONS, which
// boardFilter accepts, does not pass as a number.
Result<int> postCategory(const Form& form) {
    auto number = integer(form, field::CATEGORY, 0, MAX_CATEGORY);
    if (!number)
        return number.error();
    const int category = static_cast<int>(*number);
    if (category != FREE_BOARD && !isQuestionBoard(category))
        return fieldError(field::CATEGORY, "neither the free board (0) nor a chapter's board");
    return category;
}

} // namespace server
