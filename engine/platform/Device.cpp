/*
 * Holds the rules shared by the devices: how a locale tag becomes a language code and which
 * addresses may go to an opener. These are plain functions without state, so a real device and a
 * test double give the same verdicts.
 */
#include "engine/platform/Device.h"

#include <algorithm>
#include <cctype>

#ifndef OV_VERSION
#error "OV_VERSION must come from the build (the project's version)"
#endif

namespace engine {

std::string normalizeLanguage(std::string_view tag) {
    // The language is what comes before the region ("-" or "_"), the encoding (".") or the
    // modifier ("@").
    std::string_view language = tag.substr(0, tag.find_first_of("-_.@"));
    std::string code;
    for (char c : language)
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // "C.UTF-8" was cut to "C" and lowered to "c", so it lands here too.
    if (code.empty() || code == "c" || code == "posix")
        return "en";
    return code;
}

std::string buildVersion() {
    return OV_VERSION;
}

bool isOpenableUrl(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    // Demanding a letter first is also what shuts out a leading "-".
    if (!std::isalpha(static_cast<unsigned char>(url[0])))
        return false;
    for (char c : url.substr(0, colon)) {
        auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.')
            return false;
    }
    // Compared as unsigned, so UTF-8 bytes above 0x7F pass instead of looking negative.
    return std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

} // namespace engine
