// The server's field checks on an arbitrary form. The input is "name=value" pairs joined by "&"
// (already decoded, as the HTTP library hands them over); every check runs on it, and whatever
// a check accepts must keep the promise its declaration makes.
#include "server/Fields.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

// Aborting works in builds where assert is compiled out, and the fuzzer records the abort as a
// crash along with the input.
void require(bool condition) {
    if (!condition)
        std::abort();
}

// Splits at each "&", then at the first "=" of the pair, so "a=1&b=x=y&c" gives a as "1", b as
// "x=y" and c as an empty value. "&&" adds a field with an empty name, while a trailing "&" adds
// nothing because the loop ends on empty input.
server::Form formOf(std::string_view input) {
    server::Form form;
    while (!input.empty()) {
        const std::size_t end = input.find('&');
        const std::string_view pair = input.substr(0, end);
        const std::size_t equals = pair.find('=');
        form.add(std::string(pair.substr(0, equals)),
                 equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1)));
        // Must come before the prefix is removed: npos + 1 wraps to 0, so the last pair would stay
        // in the input and be added forever.
        if (end == std::string_view::npos)
            break;
        input.remove_prefix(end + 1);
    }
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const server::Form form = formOf(input);

    (void)server::countText(input, server::Lines::Single);
    (void)server::countText(input, server::Lines::Multi);
    if (const auto id = server::learnerId(form))
        require(*id == server::OFFLINE_ID || server::isServerId(*id));

    // The accepted name is recounted in the same line mode it was checked with, since the two
    // modes may count or refuse differently.
    for (const server::Lines lines : {server::Lines::Single, server::Lines::Multi}) {
        const server::TextLimits limits{1, server::MAX_NAME_CHARS, lines};
        if (const auto name = server::text(form, "uname", limits)) {
            const auto chars = server::countText(*name, lines);
            require(chars && *chars >= limits.minChars && *chars <= limits.maxChars);
        }
    }
    if (const auto gold = server::integer(form, "gold", 0, server::MAX_BALANCE))
        require(*gold >= 0 && *gold <= server::MAX_BALANCE);
    if (const auto page = server::integer(form, "page_no", 1, server::MAX_PAGE_NO))
        require(*page >= 1 && *page <= server::MAX_PAGE_NO);
    constexpr std::array<std::string_view, 3> languages{"ko", "en", "ja"};
    if (const auto language = server::choice(form, "ulang", languages))
        require(*language == "ko" || *language == "en" || *language == "ja");
    if (const auto lesson = server::numberedKey(form, "lsnum", "LS", 1, 5))
        require(*lesson >= 1 && *lesson <= 5);
    if (const auto stage = server::numberedKey(form, "stagenum", "STAGE", 1, 30))
        require(*stage >= 1 && *stage <= 30);
    (void)server::avatarCode(form);
    (void)server::chapterScores(form);
    if (const auto info = server::rewardInfo(form))
        require(info->size() <= server::MAX_REWARD_INFO_CHARS);
    // The range is required only for the Board kind; category is not looked at for other listings.
    if (const auto board = server::boardFilter(form);
        board && board->kind == server::BoardListing::Kind::Board)
        require(board->category >= 0 && board->category <= 9999);
    // Besides the free board, the hundreds digit runs 1 to 5 and the remainder 0 to 7: 307 passes,
    // while 350 fails as its remainder is 50.
    if (const auto category = server::postCategory(form))
        require(*category == server::FREE_BOARD ||
                (*category >= 100 && *category <= 507 && *category % 100 <= 7 &&
                 server::isQuestionBoard(*category)));
    return 0;
}
