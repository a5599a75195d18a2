#include "engine/platform/EucKr.h"

#include "engine/core/Assert.h"

#include <cerrno>
#include <iconv.h>

namespace engine {
namespace {

// Length of the UTF-8 sequence a lead byte starts; 1 for a byte that cannot lead one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The bytes to skip over one character iconv refused: a whole well-formed sequence, else one byte.
std::size_t refusedLength(const char* at, std::size_t left) {
    std::size_t length = sequenceLength(static_cast<unsigned char>(at[0]));
    if (length > left)
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(at[i])))
            return 1;
    return length;
}

} // namespace

EucKr::EucKr()
    : _converter(iconv_open("EUC-KR", "UTF-8")) {
    ENGINE_ASSERT(_converter != reinterpret_cast<void*>(-1), "the C library has no EUC-KR converter");
}

EucKr::~EucKr() {
    iconv_close(static_cast<iconv_t>(_converter));
}

std::size_t EucKr::byteLength(std::string_view utf8) const {
    auto converter = static_cast<iconv_t>(_converter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::size_t total = 0;
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        total += sizeof buffer - outLeft;
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ: a character EUC-KR lacks or a malformed byte; EINVAL: a cut-off sequence at the end.
        std::size_t skip = errno == EINVAL ? 1 : refusedLength(in, inLeft);
        total += UNENCODABLE_BYTES;
        in += skip;
        inLeft -= skip;
    }
    return total;
}

} // namespace engine
