/*
 * Turns one picture of the running app into a list of one-line findings. checkShot gathers the
 * engine's layout and contrast findings, then passes the texts on the stage to
 * checkInterfaceTexts. There each text is split into pieces, the ones the screen fixes are
 * dropped, and the rest are compared with a flat list of the language tables' texts, which is
 * built at the first call and kept. An empty result means that nothing was found; the findings are
 * data for the caller and do not stop the tour.
 */
#include "src/shell/tour/ShotCheck.h"

#include "engine/input/Application.h"
#include "engine/testing/ScreenCheck.h"
#include "engine/testing/UiDriver.h"
#include "src/app/AppSettings.h"
#include "src/app/LanguagePack.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace app {

namespace {

// The phone profile is a 1080-pixel-wide phone at three device pixels per point (360 points
// across); a touch target must be 44 points a side.
constexpr double PHONE_PIXELS_PER_POINT = 3.0;
constexpr double LEAST_TARGET_POINTS = 44.0;

struct TableText {
    std::string language;
    std::string key;
    std::string value;
};

// A list key gives one entry per item, all under the same key, so a match on one item is still
// reported by its key.
std::vector<TableText> everyTableText() {
    std::vector<TableText> texts;
    for (const std::string& language : LanguagePack::LANGUAGE_ORDER()) {
        const TextTable& table = LanguagePack::TEXT(language);
        for (const std::string& key : table.keys()) {
            if (table.isList(key)) {
                for (const std::string& item : table.list(key))
                    texts.push_back({language, key, item});
            } else {
                texts.push_back({language, key, table[key]});
            }
        }
    }
    return texts;
}

// Texts a screen shows as they stand in every interface language (its fixed Korean titles, the
// lesson list's English title); they share their words with table texts of other keys.
struct FixedText {
    const char* screen;
    const char* text;
};
// Screen and text count as a pair: "확인" is left alone on openItemBoxView but still checked on
// other screens. An entry must equal a trimmed piece exactly.
constexpr FixedText FIXED_TEXTS[] = {
    {"customizeAvtView", "성별"}, {"customizeAvtView", "머리모양"},  {"customizeAvtView", "얼굴"},
    {"customizeAvtView", "의상"}, {"lessonListView", "Lesson List"}, {"studyView", "문법 소개"},
    {"gameView", "문법 소개"},    {"practiceView", "학습 결과"},     {"statusView", "연습 문제"},
    {"settingView", "설정"},      {"openItemBoxView", "확인"},       {"gameStageView", "게임 스테이지"},
};

bool isFixed(const std::string& screenId, const std::string& text) {
    return std::any_of(std::begin(FIXED_TEXTS), std::end(FIXED_TEXTS),
                       [&](const FixedText& f) { return screenId == f.screen && text == f.text; });
}

// Here `value` is a raw table text with its "#" still unfilled, because it is compared with
// another table's raw text. In a list, any position counts.
bool hasValue(const TextTable& table, const std::string& key, const std::string& value) {
    if (!table.isList(key))
        return table[key] == value;
    const TextList& items = table.list(key);
    return std::find(items.begin(), items.end(), value) != items.end();
}

// Whether a shown text is the table's: the same, or with its "#" filled in.
bool shows(const std::string& shown, const std::string& value) {
    const auto hash = value.find('#');
    if (hash == std::string::npos)
        return shown == value;
    const std::string before = value.substr(0, hash);
    const std::string after = value.substr(hash + 1);
    // The fixed parts need four bytes together, or a value that is little more than "#" would
    // match almost anything. The shown text must be longer than both, so that something stands for
    // the "#" and the parts cannot overlap: "Lesson #" has 7 fixed bytes and matches the 8 of
    // "Lesson 3".
    return before.size() + after.size() >= 4 && shown.size() > before.size() + after.size() &&
           shown.starts_with(before) && shown.ends_with(after);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text and each of its lines.
std::vector<std::string> pieces(const std::string& text) {
    std::vector<std::string> out{trimmed(text)};
    if (text.find('\n') == std::string::npos)
        return out;
    std::size_t start = 0;
    // With <=, a text ending in a line break gives a last, empty piece; substr at exactly size()
    // is still valid, and checkInterfaceTexts skips empty pieces.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        out.push_back(
            trimmed(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

// UPPER_CASE_WITH_UNDERSCORES, as the table's keys are written.
bool looksLikeKey(const std::string& text) {
    // Without the underscore rule, a label in plain capitals such as "MENU" would pass for a key.
    if (text.size() < 3 || text.find('_') == std::string::npos)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; });
}

} // namespace

std::vector<std::string> checkInterfaceTexts(const std::vector<std::string>& texts,
                                             const std::string& language, const std::string& screenId) {
    // Filled once, at the first call, so the language tables must hold their texts by then; later
    // changes to them are not seen here.
    static const std::vector<TableText> table = everyTableText();
    const TextTable& current = LanguagePack::TEXT(language);
    std::vector<std::string> out;
    std::set<std::string> told;
    for (const std::string& text : texts) {
        for (const std::string& piece : pieces(text)) {
            if (piece.empty() || isFixed(screenId, piece))
                continue;
            // The shape test finds keys that the current table lacks; contains() finds its keys of
            // any other shape.
            if ((looksLikeKey(piece) || current.contains(piece)) && told.insert("key " + piece).second) {
                out.push_back("text-key: the key " + piece + " is shown instead of its text");
                continue;
            }
            for (const TableText& t : table) {
                // A word that both languages share under the same key is no finding: if the
                // current table also has this value there, the text may well come from it.
                if (t.language == language || !shows(piece, t.value) || hasValue(current, t.key, t.value))
                    continue;
                // The same piece shown twice, or matching two items of one list key, is told once
                // per language and key.
                if (told.insert(t.language + t.key + piece).second)
                    out.push_back("text-language: \"" + piece + "\" is the " + t.language + " text of " +
                                  t.key + " on a screen in " + language);
            }
        }
    }
    return out;
}

std::vector<std::string> checkShot(engine::testing::UiDriver& ui, const engine::Pixels& shot,
                                   const std::string& screenId, TouchSizes sizes) {
    engine::testing::ScreenCheckOptions options;
    // The engine measures in stage units, so the 44 points become 132 device pixels and are
    // divided by the layout's ratio: at a ratio of 1.5 the least size is 88. Otherwise the option
    // keeps its default.
    if (sizes == TouchSizes::Checked)
        options.minTouchSize =
            static_cast<float>(LEAST_TARGET_POINTS * PHONE_PIXELS_PER_POINT / ui.app().layout().ratio);
    std::vector<std::string> out;
    auto add = [&out](const std::vector<engine::testing::ScreenFinding>& findings) {
        for (const auto& f : findings)
            out.push_back(f.check + ": " + f.message);
    };
    add(engine::testing::checkLayout(ui.stage(), options));
    add(engine::testing::checkContrast(ui.app(), shot, options));
    std::vector<std::string> texts;
    for (const auto& shown : engine::testing::shownTexts(ui.stage()))
        texts.push_back(shown.text);
    for (auto& finding : checkInterfaceTexts(texts, AppSettings::sysLanguage, screenId))
        out.push_back(std::move(finding));
    return out;
}

} // namespace app
