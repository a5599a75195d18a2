// SpokenText: what the synthesiser reads for a content line. Markup goes, numbers become Korean
// words (native numerals before counters such as 시 and 명), Latin initials are spelt the Korean
// way, and symbols that would otherwise be read out by name become pauses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace art {

class SpokenText {
public:
    static std::string fromMarkedText(std::string_view marked);
    // An example written as a dialogue ("A: ...\nB: ...") as its turns, each spoken; any other
    // text as one turn.
    static std::vector<std::string> dialogueTurns(std::string_view marked);

    // 1300 -> "천삼백"; 0 -> "영".
    static std::string sinoKoreanNumber(std::uint64_t number);
    // The counting form (1 -> "한", 20 -> "스무", 21 -> "스물한"); empty above 99.
    static std::string nativeKoreanNumber(std::uint64_t number);
};

} // namespace art
