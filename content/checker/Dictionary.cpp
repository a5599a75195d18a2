/*
 * Answers whether a Korean word is real, from an allow-list first and hunspell second. open()
 * checks that both dictionary files exist, reads the allow-list if there is one, and only then
 * builds the object through the private constructor. knows() consults the list, then its cache,
 * then the speller, so the slow lookup runs once per word.
 */
#include "content/checker/Dictionary.h"

#include <fstream>
#include <hunspell.hxx>
#include <sstream>

namespace content {

namespace fs = std::filesystem;

std::unordered_set<std::string> readAllowList(std::string_view text) {
    std::unordered_set<std::string> words;
    std::stringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        // Cuts at the first "#", even mid-line, so "가 나 # x" yields two words and a comment-only
        // line none.
        if (const auto comment = line.find('#'); comment != std::string::npos) {
            line.erase(comment);
        }
        std::stringstream tokens(line);
        for (std::string word; tokens >> word;) {
            words.insert(word);
        }
    }
    return words;
}

engine::Result<std::shared_ptr<Dictionary>> Dictionary::open(const fs::path& prefix,
                                                             const fs::path& allowList) {
    const auto aff = fs::path(prefix.string() + ".aff");
    const auto dic = fs::path(prefix.string() + ".dic");
    if (!fs::exists(aff) || !fs::exists(dic)) {
        return engine::Error{"the Korean dictionary " + prefix.string() +
                             ".aff/.dic is not installed (scripts/setup installs hunspell-ko)"};
    }
    std::unordered_set<std::string> allowed;
    if (fs::exists(allowList)) {
        std::ifstream in(allowList, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // An empty file passes: when nothing is copied only the output stream fails, and the list
        // is simply empty.
        if (!in) {
            return engine::Error{allowList.string() + ": cannot be read"};
        }
        allowed = readAllowList(text.str());
    }
    auto speller = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    return std::shared_ptr<Dictionary>(new Dictionary(std::move(speller), std::move(allowed)));
}

Dictionary::Dictionary(std::unique_ptr<Hunspell> speller, std::unordered_set<std::string> allowed)
    : _speller(std::move(speller))
    , _allowed(std::move(allowed)) {}

// Defined here because unique_ptr needs the complete Hunspell type to delete it, and the header
// only forward-declares it.
Dictionary::~Dictionary() = default;

bool Dictionary::knows(const std::string& word) const {
    if (_allowed.contains(word)) {
        return true;
    }
    if (auto it = _known.find(word); it != _known.end()) {
        return it->second;
    }
    const bool known = _speller->spell(word);
    _known.emplace(word, known);
    return known;
}

} // namespace content
