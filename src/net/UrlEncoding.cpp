/*
 * Turns text into one URL path segment: bytes allowed there are copied, and each other byte
 * becomes a percent sign and two uppercase hex digits.
 */
#include "src/net/UrlEncoding.h"

namespace app {
namespace {

bool isSegmentChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    constexpr std::string_view OTHERS = "-._~!$&'()*+,;=:@";
    return OTHERS.find(static_cast<char>(c)) != std::string_view::npos;
}

} // namespace

std::string encodePathSegment(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    // "." and ".." name the folder itself or its parent, and HTTP stacks fold them away.
    if (text == "." || text == "..")
        return text.size() == 1 ? "%2E" : "%2E%2E";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed; as unsigned, byte 0xE9 shifts to 14 and masks to 9, giving
        // "%E9" instead of a negative index.
        const auto byte = static_cast<unsigned char>(c);
        if (isSegmentChar(byte)) {
            out.push_back(c);
            continue;
        }
        out.push_back('%');
        out.push_back(HEX[byte >> 4]);
        out.push_back(HEX[byte & 0x0F]);
    }
    return out;
}

} // namespace app
