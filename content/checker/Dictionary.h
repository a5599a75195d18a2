// Dictionary: the Korean word list behind the distractor rule, hunspell's ko dictionary plus an
// allow-list of real forms it lacks (names, rare inflections).
#pragma once

#include "content/checker/DepthRules.h"

#include <filesystem>
#include <unordered_map>
#include <unordered_set>

class Hunspell;

namespace content {

// Where Debian's hunspell-ko installs the dictionary (ko.aff and ko.dic).
inline constexpr const char* DEFAULT_DICTIONARY = "/usr/share/hunspell/ko";

class Dictionary final : public WordChecker {
public:
    // `prefix` + ".aff" / ".dic"; the allow-list holds one word a line, "#" starts a comment, and
    // may be absent.
    [[nodiscard]] static engine::Result<std::shared_ptr<Dictionary>>
    open(const std::filesystem::path& prefix, const std::filesystem::path& allowList);
    ~Dictionary() override;
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    [[nodiscard]] bool knows(const std::string& word) const override;

private:
    Dictionary(std::unique_ptr<Hunspell> speller, std::unordered_set<std::string> allowed);

    std::unique_ptr<Hunspell> _speller;
    std::unordered_set<std::string> _allowed;
    // The same options come back in many items; hunspell's Korean affixes are slow to apply.
    mutable std::unordered_map<std::string, bool> _known;
};

// Reads the allow-list's words.
[[nodiscard]] std::unordered_set<std::string> readAllowList(std::string_view text);

} // namespace content
