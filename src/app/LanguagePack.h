// LanguagePack: the interface texts in the four interface languages and the Korean-only name
// lists. Compiled in; screens read the current table (Services::SYS_TXT) when they build.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

using TextList = std::vector<std::string>;

// One language's table: every key holds a text or, for a few keys, a list of texts.
class TextTable {
public:
    using Value = std::variant<std::string, TextList>;

    TextTable() = default;
    explicit TextTable(std::vector<std::pair<std::string, Value>> entries);

    // The text of a key; empty for a missing key or a list key, so a screen never crashes on
    // a table that lacks what it asks for.
    [[nodiscard]] const std::string& operator[](std::string_view key) const;
    // The list of a key; empty for a missing key or a text key.
    [[nodiscard]] const TextList& list(std::string_view key) const;
    [[nodiscard]] bool contains(std::string_view key) const;
    [[nodiscard]] bool isList(std::string_view key) const;
    // Keys in authoring order.
    [[nodiscard]] const std::vector<std::string>& keys() const { return _keys; }

private:
    std::map<std::string, Value, std::less<>> _values;
    std::vector<std::string> _keys;
};

class LanguagePack {
public:
    // Table order is fixed: "ko", "en", "es", "zh".
    static const std::vector<std::string>& LANGUAGE_ORDER();
    // LanguagePack::TEXT(code); an unknown code gives the Korean table.
    static const TextTable& TEXT(std::string_view code);

    // Korean-only lists, shown as they are in every interface language.
    static const TextList& CITY_NAME();
    static const TextList& GAME_LOCATION_NAME();
    static const TextList& TITLE_CHAPTER_LIST();
    static const TextList& TAG_LIST();

    // Replaces the first "#" of a text with the value ("Lesson #" -> "Lesson 3").
    static std::string fillPlaceholder(std::string_view text, std::string_view value);
};

} // namespace app
