/*
 * Rewrites marked lesson text as plain words for a Korean voice: markup goes, numbers become
 * Korean numerals, short capital words are spelt out and symbols turn into pauses or words. A
 * Reader walks the text once, moving its cursor forward and appending to its output, and a last
 * pass tidies spaces and doubled pauses. Whether a number is read in native or sino-Korean
 * numerals depends on the counter that follows it. SpokenText::dialogueTurns cuts a dialogue at
 * its speaker labels first and sends each turn through the same conversion.
 */
#include "art/sound/SpokenText.h"

#include <array>
#include <cctype>
#include <vector>

namespace art {

namespace {

// Indexed by the digit's value, as are the two tables below.
constexpr std::array<std::string_view, 10> SINO_DIGITS = {"영", "일", "이", "삼", "사",
                                                          "오", "육", "칠", "팔", "구"};
// These are the forms used before a counter ("한", not "하나"). The empty entry 0 lets 30 come out as
// "서른" alone.
constexpr std::array<std::string_view, 10> NATIVE_ONES = {"",     "한",   "두",   "세",   "네",
                                                          "다섯", "여섯", "일곱", "여덟", "아홉"};
constexpr std::array<std::string_view, 10> NATIVE_TENS = {"",   "열",   "스물", "서른", "마흔",
                                                          "쉰", "예순", "일흔", "여든", "아흔"};
// How Korean names Latin letters; initials such as "KTX" are spelt this way.
constexpr std::array<std::string_view, 26> LETTER_NAMES = {
    "에이", "비", "씨", "디", "이", "에프", "지", "에이치", "아이", "제이",   "케이", "엘",   "엠",
    "엔",   "오", "피", "큐", "알", "에스", "티", "유",     "브이", "더블유", "엑스", "와이", "제트"};

// Counters and units after a number. The native ones take the native numerals ("세 시", "두
// 명"), the others the sino-Korean ones ("이십 분"). Longer entries come first so that "개월"
// (sino: "삼 개월") is not taken for "개".
struct Counter {
    std::string_view text;
    bool native;
};
// The first match wins, so "번째" has to stand before "번": readNumberHere looks for "번째" to say "첫"
// instead of "한".
constexpr Counter COUNTERS[] = {
    {"개월", false}, {"시간", true},  {"번째", true}, {"마리", true}, {"켤레", true}, {"군데", true},
    {"가지", true},  {"그릇", true},  {"송이", true}, {"사람", true}, {"봉지", true}, {"킬로", false},
    {"미터", false}, {"인분", false}, {"시", true},   {"명", true},   {"개", true},   {"살", true},
    {"잔", true},    {"병", true},    {"권", true},   {"장", true},   {"벌", true},   {"달", true},
    {"곳", true},    {"대", true},    {"번", true},   {"통", true},   {"분", false},  {"초", false},
    {"년", false},   {"원", false},   {"층", false},  {"호", false},  {"주", false},  {"일", false},
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// at may equal the text's length, which just fails to match, but must not go beyond it, since
// substr would throw.
bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// A run of digits, with "," between groups of three and an optional decimal part.
struct NumberToken {
    // Used as a value only while tooLong is false; longer runs of digits can overflow it.
    std::uint64_t whole = 0;
    // Kept as text so that leading zeros are not lost: "3.05" has the fraction "05".
    std::string fraction;
    std::size_t end = 0;
    bool tooLong = false;
};

NumberToken readNumber(std::string_view text, std::size_t at) {
    NumberToken token;
    std::size_t i = at;
    int digits = 0;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            // Any number of 18 digits fits into 64 bits; longer ones are read digit by digit.
            if (++digits > 18) {
                token.tooLong = true;
            }
            token.whole = token.whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
            ++i;
        } else if (text[i] == ',' && digits > 0 && i + 3 < text.size() && isDigit(text[i + 1]) &&
                   isDigit(text[i + 2]) && isDigit(text[i + 3]) &&
                   (i + 4 >= text.size() || !isDigit(text[i + 4]))) {
            ++i;
        } else {
            break;
        }
    }
    // The dot needs a digit behind it, so the full stop of a sentence that ends in a number is
    // left in the text.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            token.fraction += text[i++];
        }
    }
    token.end = i;
    return token;
}

const Counter* counterAt(std::string_view text, std::size_t at) {
    for (const Counter& counter : COUNTERS) {
        if (startsWith(text, at, counter.text)) {
            return &counter;
        }
    }
    return nullptr;
}

std::string spellDigits(std::string_view digits) {
    std::string spoken;
    for (char d : digits) {
        // Group commas are passed over, because readNumberHere hands in the raw text of the
        // number.
        if (isDigit(d)) {
            spoken += SINO_DIGITS[static_cast<std::size_t>(d - '0')];
        }
    }
    return spoken;
}

class Reader {
public:
    explicit Reader(std::string_view text)
        : _text(text) {}

    std::string read() {
        skipSpeakerLabel();
        while (_at < _text.size()) {
            step();
        }
        return collapseSpaces(_out);
    }

private:
    // Each branch has to move _at forward, or read would not end.
    void step() {
        char c = _text[_at];
        // "<" opens a tag only before a letter or "/", so "3 < 5" keeps its sign.
        if (c == '<' && _at + 1 < _text.size() && (isAsciiLetter(_text[_at + 1]) || _text[_at + 1] == '/')) {
            skipTag();
        } else if (c == '{' || c == '}') {
            ++_at;
        } else if (c == '\n') {
            breakSentence();
            ++_at;
            skipSpeakerLabel();
        } else if (isDigit(c)) {
            readNumberHere();
        } else if (isAsciiLetter(c)) {
            readLatin();
        } else if (!replaceSymbol()) {
            // Korean text is copied byte by byte here. UTF-8 lead bytes differ from continuation
            // bytes, so no symbol can match in the middle of a character.
            _out += c;
            ++_at;
        }
    }

    void skipTag() {
        std::size_t close = _text.find('>', _at);
        // A tag that is never closed takes the rest of the text with it.
        _at = close == std::string_view::npos ? _text.size() : close + 1;
    }

    // "A:" / "B:" in front of a dialogue line names the speaker; it is not said.
    void skipSpeakerLabel() {
        std::size_t i = _at;
        while (i < _text.size() && _text[i] == ' ') {
            ++i;
        }
        if (i + 1 < _text.size() && _text[i] >= 'A' && _text[i] <= 'Z' && _text[i + 1] == ':') {
            _at = i + 2;
        }
    }

    void breakSentence() {
        std::size_t last = _out.find_last_not_of(' ');
        // With nothing said yet there is no sentence to end, so leading line breaks add no pause.
        if (last == std::string::npos) {
            return;
        }
        char end = _out[last];
        // A line without closing punctuation gets a full stop, so the voice pauses between lines.
        _out += (end == '.' || end == '?' || end == '!' || end == ',') ? " " : ". ";
    }

    void readNumberHere() {
        NumberToken number = readNumber(_text, _at);
        // "10:30" is a time of day; "2:1" is not.
        std::size_t colon = number.end;
        // Needs an hour up to 24 and exactly two digits after the colon. "10:30" becomes "열 시 삼십
        // 분", and "9:00" just "아홉 시".
        bool timeOfDay = number.fraction.empty() && number.whole <= 24 && colon + 2 < _text.size() &&
                         _text[colon] == ':' && isDigit(_text[colon + 1]) && isDigit(_text[colon + 2]) &&
                         (colon + 3 == _text.size() || !isDigit(_text[colon + 3]));
        if (timeOfDay) {
            NumberToken minutes = readNumber(_text, colon + 1);
            _out += nativeOrSino(number.whole) + " 시";
            if (minutes.whole != 0) {
                _out += " " + SpokenText::sinoKoreanNumber(minutes.whole) + " 분";
            }
            _at = minutes.end;
            return;
        }
        std::string_view digits = _text.substr(_at, number.end - _at);
        _at = number.end;
        // The counter may follow directly or after one space: "3개" and "3 개" both find it.
        std::size_t counterStart = _at < _text.size() && _text[_at] == ' ' ? _at + 1 : _at;
        const Counter* counter = counterAt(_text, counterStart);
        if (number.tooLong) {
            _out += spellDigits(digits);
        } else if (!number.fraction.empty()) {
            // "3.14" becomes "삼 점 일사": the part after the point is read digit by digit.
            _out += SpokenText::sinoKoreanNumber(number.whole) + " 점 " + spellDigits(number.fraction);
        } else if (counter && counter->native) {
            // "1번째" becomes "첫 번째" and "20살" becomes "스무 살". From 100 on native numerals end, so
            // "100개" is "백 개".
            _out += counter->text == "번째" && number.whole == 1 ? "첫" : nativeOrSino(number.whole);
        } else if (startsWith(_text, counterStart, "월") && (number.whole == 6 || number.whole == 10)) {
            // The months drop a final consonant: 유월, 시월.
            _out += number.whole == 6 ? "유" : "시";
            // Moving past a space and returning early keeps the month one word; "월" itself is
            // copied by the next steps.
            _at = counterStart;
            return;
        } else {
            _out += SpokenText::sinoKoreanNumber(number.whole);
        }
        // A unit is written apart from its number; a particle ("2로") stays attached.
        if (counter && counterStart == _at) {
            _out += ' ';
        }
    }

    static std::string nativeOrSino(std::uint64_t number) {
        std::string native = SpokenText::nativeKoreanNumber(number);
        // Native numerals cover 1 to 99 only, so hour 0 is read as "영 시".
        return native.empty() ? SpokenText::sinoKoreanNumber(number) : native;
    }

    // Initials ("KTX", "N") are spelt; whole words are left to the synthesiser's English.
    void readLatin() {
        // A speaker label can also stand inside a line: "네 B: 왜" becomes "네. 왜", with a sentence
        // break where the label was.
        bool labelPlace = _at == 0 || _text[_at - 1] == ' ';
        if (labelPlace && _at + 1 < _text.size() && _text[_at + 1] == ':' &&
            std::isupper(static_cast<unsigned char>(_text[_at])) &&
            (_at + 2 == _text.size() || !isAsciiLetter(_text[_at + 2]))) {
            breakSentence();
            _at += 2;
            return;
        }
        std::size_t end = _at;
        bool allCapitals = true;
        while (end < _text.size() && isAsciiLetter(_text[end])) {
            allCapitals = allCapitals && std::isupper(static_cast<unsigned char>(_text[end]));
            ++end;
        }
        std::string_view word = _text.substr(_at, end - _at);
        // "KTX" is spelt "케이티엑스", while "Kim" or a capital word of six letters stays as it is.
        // Being all capitals also keeps the index below within the table.
        if (allCapitals && word.size() <= 5) {
            for (char letter : word) {
                _out += LETTER_NAMES[static_cast<std::size_t>(letter - 'A')];
            }
        } else {
            _out += word;
        }
        _at = end;
    }

    bool replaceSymbol() {
        struct Symbol {
            std::string_view text;
            std::string_view spoken;
        };
        static constexpr std::array<Symbol, 16> SYMBOLS = {{
            {"→", ", "},
            {"⇒", ", "},
            {"…", ", "},
            {"·", ", "},
            {"~", " "},
            {"※", " "},
            {"/", " "},
            {"%", " 퍼센트"},
            {"+", " 플러스 "},
            {"&", " 앤드 "},
            {"\"", " "},
            {"“", " "},
            {"”", " "},
            {"(", ", "},
            {")", ", "},
            {":", ", "},
        }};
        for (const Symbol& symbol : SYMBOLS) {
            if (startsWith(_text, _at, symbol.text)) {
                _out += symbol.spoken;
                // size() counts bytes, so an arrow, three bytes in UTF-8, is skipped whole.
                _at += symbol.text.size();
                return true;
            }
        }
        return false;
    }

    // Cleans up what the replacements leave behind: "(가) → 나" arrives as ", 가,  ,  나" and leaves
    // as "가, 나".
    static std::string collapseSpaces(std::string_view text) {
        std::string result;
        for (char c : text) {
            bool space = c == ' ' || c == '\t' || c == '\r';
            if (space) {
                if (!result.empty() && result.back() != ' ') {
                    result += ' ';
                }
                continue;
            }
            // No space before punctuation, and a doubled pause (", ,") becomes one.
            if ((c == ',' || c == '.' || c == '?' || c == '!') && !result.empty() && result.back() == ' ') {
                result.pop_back();
            }
            // This runs after the space before the comma is gone, so ", ," is recognised as a
            // doubled pause.
            if (c == ',' && !result.empty() &&
                (result.back() == ',' || result.back() == '.' || result.back() == '?' ||
                 result.back() == '!')) {
                continue;
            }
            result += c;
        }
        while (!result.empty() && (result.back() == ' ' || result.back() == ',')) {
            result.pop_back();
        }
        // A text made of nothing but pauses becomes empty.
        std::size_t first = result.find_first_not_of(" ,");
        return first == std::string::npos ? std::string() : result.substr(first);
    }

    std::string_view _text;
    // A byte offset into _text, not a count of characters.
    std::size_t _at = 0;
    std::string _out;
};

// One group of four digits (0..9999) with 천, 백, 십; a leading 1 is not said ("천", not "일천").
std::string sinoGroup(unsigned group) {
    static constexpr std::array<std::string_view, 4> UNITS = {"천", "백", "십", ""};
    std::string spoken;
    unsigned divisor = 1000;
    for (std::string_view unit : UNITS) {
        unsigned digit = (group / divisor) % 10;
        if (digit != 0) {
            // In the ones place the 1 is said, since no unit word stands for it: 11 is "십일", while
            // 1500 is "천오백".
            if (digit != 1 || unit.empty()) {
                spoken += SINO_DIGITS[digit];
            }
            spoken += unit;
        }
        divisor /= 10;
    }
    return spoken;
}

// Follows the same rule as Reader::skipSpeakerLabel, so a label that starts a turn is also dropped
// from its speech.
bool startsWithSpeakerLabel(std::string_view line) {
    std::size_t i = line.find_first_not_of(' ');
    return i != std::string_view::npos && i + 1 < line.size() && line[i] >= 'A' && line[i] <= 'Z' &&
           line[i + 1] == ':';
}

} // namespace

std::vector<std::string> SpokenText::dialogueTurns(std::string_view marked) {
    // Text that does not open with a label is one turn, even if labels follow later, and this turn
    // is returned even when it is empty.
    if (!startsWithSpeakerLabel(marked)) {
        return {fromMarkedText(marked)};
    }
    std::vector<std::string> turns;
    std::string turn;
    std::size_t start = 0;
    while (start <= marked.size()) {
        std::size_t end = marked.find('\n', start);
        std::string_view line = marked.substr(start, end == std::string_view::npos ? end : end - start);
        // Only a new label ends a turn; lines without one belong to the speaker before them. "A:
        // 안녕\nB: 네" gives "안녕." and "네."
        if (startsWithSpeakerLabel(line) && !turn.empty()) {
            turns.push_back(fromMarkedText(turn));
            turn.clear();
        }
        turn += std::string(line) + "\n";
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    turns.push_back(fromMarkedText(turn));
    std::erase_if(turns, [](const std::string& spoken) { return spoken.empty(); });
    return turns;
}

std::string SpokenText::fromMarkedText(std::string_view marked) {
    Reader reader(marked);
    return reader.read();
}

std::string SpokenText::sinoKoreanNumber(std::uint64_t number) {
    if (number == 0) {
        return std::string(SINO_DIGITS[0]);
    }
    static constexpr std::array<std::string_view, 5> GROUP_UNITS = {"", "만", "억", "조", "경"};
    std::string spoken;
    std::size_t groupIndex = 0;
    // Takes groups of four digits from the right and puts each before the words so far: 12345
    // splits into 1 and 2345 and becomes "만 이천삼백사십오". Five groups hold every 64-bit value.
    while (number > 0 && groupIndex < GROUP_UNITS.size()) {
        auto group = static_cast<unsigned>(number % 10000);
        number /= 10000;
        // An empty group loses its unit too, so 100000000 is "일억" without a "만".
        if (group != 0) {
            // 10000 is "만", not "일만"; the larger units keep their "일" (일억).
            std::string words = group == 1 && groupIndex == 1 ? "" : sinoGroup(group);
            std::string piece = words + std::string(GROUP_UNITS[groupIndex]);
            spoken = spoken.empty() ? piece : piece + " " + spoken;
        }
        ++groupIndex;
    }
    return spoken;
}

std::string SpokenText::nativeKoreanNumber(std::uint64_t number) {
    // The empty result tells the caller to fall back on sino-Korean numerals.
    if (number == 0 || number > 99) {
        return {};
    }
    // Before a counter 20 alone is shortened; 21 keeps the full form, "스물한".
    if (number == 20) {
        return "스무";
    }
    return std::string(NATIVE_TENS[number / 10]) + std::string(NATIVE_ONES[number % 10]);
}

} // namespace art
