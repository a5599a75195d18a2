// Content markup and the server's date-time texts on arbitrary bytes. The first byte chooses
// which reader gets the rest, so each is fuzzed with inputs shaped for it.
#include "engine/platform/Calendar.h"
#include "engine/platform/Random.h"
#include "src/app/Services.h"
#include "src/content/ContentMarkup.h"
#include "src/utils/DateUtils.h"

#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void fuzzMarkup(std::string_view text) {
    for (const auto& items : {app::ContentMarkup::splitItems(text), app::ContentMarkup::splitNotes(text)})
        for (const std::string& item : items) {
            // Items are pieces of the list, in order, so none is longer than it.
            require(item.size() <= text.size());
            const app::MarkedExample example = app::ContentMarkup::readMark(item);
            require(example.text.size() <= item.size());
        }
    (void)app::ContentMarkup::convertColors(text, 0x123456, 0xABCDEF);
    (void)app::ContentMarkup::bracesToColor(text, 0xFF00FF);
    const std::string block = app::ContentMarkup::blockWithBraces(text);
    require(block.empty() || (block.front() == '{' && block.back() == '}'));
    (void)app::ContentMarkup::blockText(text);
}

// The dates are shown in a zone ahead of UTC, so the day boundaries differ from the server's.
struct LocalDay {
    LocalDay() {
        app::Services::resetForTests();
        app::Services::install({&calendar, &random});
        app::DateUtils::initLocalDate();
    }
    ~LocalDay() {
        app::DateUtils::resetForTests();
        app::Services::resetForTests();
    }
    engine::ManualCalendar calendar{1'766'491'200'000, "Asia/Seoul"};
    engine::SeededRandom random{3};
};

void fuzzDate(std::string_view text) {
    const LocalDay day;
    const std::int64_t seconds = app::DateUtils::dateToSecond(text);
    (void)app::DateUtils::isToday(text);
    (void)app::DateUtils::getTimeOnly(text);
    (void)app::DateUtils::getDateWithSlash(text);
    (void)app::DateUtils::displayDate(text);
    (void)app::DateUtils::getDateOnly(seconds);
    (void)app::DateUtils::isTodayBySecond(seconds);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        fuzzDate(text);
    else
        fuzzMarkup(text);
    return 0;
}
