// EucKr: how many bytes a text takes in EUC-KR (KS X 1001), for byte-limited name fields.
// A character that EUC-KR cannot encode (a Hangul syllable outside the 2,350 of KS X 1001,
// a rare Hanja, an emoji) counts 2 bytes, as wide as the Hangul and Hanja around it, so a
// 16-byte field holds at most 8 such characters whatever they are. Malformed UTF-8 counts 2
// bytes per bad byte. Not thread-safe: one converter per instance.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

class EucKr {
public:
    EucKr();
    ~EucKr();
    EucKr(const EucKr&) = delete;
    EucKr& operator=(const EucKr&) = delete;

    [[nodiscard]] std::size_t byteLength(std::string_view utf8) const;

    static constexpr std::size_t UNENCODABLE_BYTES = 2;

private:
    void* _converter; // iconv_t
};

} // namespace engine
