/*
 * Builds PNG pictures, zlib streams and multipart upload bodies in memory as byte strings. Both
 * PNG builders write the signature and then the IHDR, IDAT and IEND chunks through appendChunk,
 * which adds length and checksum. makePng computes its own pixels and wraps them with storedZlib,
 * while pngWithImageData takes finished image data from its caller. No state is kept between
 * calls, so equal arguments give equal bytes.
 */
#include "tests/server/TestPng.h"

#include <algorithm>
#include <array>
// zlib then takes its input as const.
#define ZLIB_CONST
#include <zlib.h>

namespace server::testing {
namespace {

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void appendChunk(std::string& png, const std::string& type, const std::string& data) {
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, which is why the two are
    // joined first.
    const std::string typed = type + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

} // namespace

std::string storedZlib(const std::string& raw) {
    std::string out{"\x78\x01", 2};
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes: 70000 bytes become one block of 65535 with flag 0
    // and one of 4465 with flag 1. The loop tests at its end so that empty input still gets its
    // one final block.
    do {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<char>(length & 0xFF));
        out.push_back(static_cast<char>(length >> 8));
        // The length is repeated with its bits inverted, as the format demands: a length of 5 is
        // written 05 00 FA FF.
        out.push_back(static_cast<char>(~length & 0xFF));
        out.push_back(static_cast<char>((~length >> 8) & 0xFF));
        out.append(raw, at, length);
        at += length;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes: for the single byte 97, a and b both become 98 and the
    // trailer is 00 62 00 62.
    std::uint32_t a = 1, b = 0;
    for (char byte : raw) {
        a = (a + static_cast<unsigned char>(byte)) % 65521;
        b = (b + a) % 65521;
    }
    appendBigEndian(out, (b << 16) | a);
    return out;
}

std::string deflatedZeros(std::size_t count) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const std::string zeros(64 * 1024, '\0');
    std::string out;
    char buffer[64 * 1024];
    std::size_t left = count;
    int flush = Z_NO_FLUSH;
    // The same block of zeros is fed again and again, so memory use does not grow with count. A
    // count of zero still runs one pass with Z_FINISH and yields a complete stream.
    do {
        const std::size_t take = std::min(left, zeros.size());
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<const Bytef*>(zeros.data());
        stream.avail_in = static_cast<uInt>(take);
        // A completely filled buffer may mean that deflate has more output waiting, so it is
        // called again before new input is offered.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

std::string pngWithImageData(std::uint32_t width, std::uint32_t height, bool interlaced,
                             const std::string& imageData) {
    std::string png{"\x89PNG\r\n\x1a\n", 8};
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    // The explicit length is needed because the zero bytes would end a plain C string early.
    header += std::string{"\x08\x06\x00\x00", 4};
    header.push_back(interlaced ? 1 : 0);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", imageData);
    appendChunk(png, "IEND", "");
    return png;
}

std::uint32_t crc32(std::string_view bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes) {
        c ^= static_cast<unsigned char>(byte);
        // Each byte is taken lowest bit first, which is why the polynomial appears in its
        // reflected form and the shifts go right.
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

std::string makePng(std::uint32_t width, std::uint32_t height, std::uint8_t seed) {
    std::string png{"\x89PNG\r\n\x1a\n", 8};
    std::string header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += std::string{"\x08\x06\x00\x00\x00", 5}; // 8-bit RGBA, no interlace
    appendChunk(png, "IHDR", header);
    // Each row takes 1 + 4 * width bytes, so a 2 by 2 picture has 18. The colour sums wrap at 256:
    // x = 250 with seed 10 gives red 4.
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<char>(x + seed));
            raw.push_back(static_cast<char>(y * 3 + seed));
            raw.push_back(static_cast<char>(seed * 7));
            raw.push_back(static_cast<char>(0xFF));
        }
    }
    appendChunk(png, "IDAT", storedZlib(raw));
    appendChunk(png, "IEND", "");
    return png;
}

// Names, values and file bytes go in unescaped, so names must hold no quotes and no part may
// contain the boundary.
std::string multipartBody(const Fields& fields, const std::string& fileName, const std::string& fileBytes,
                          const std::string& boundary) {
    const std::string crlf = "\r\n";
    std::string body;
    for (const auto& [name, value] : fields) {
        body += "--" + boundary + crlf;
        body += "Content-Disposition: form-data; name=\"" + name + "\"" + crlf;
        body += crlf;
        body += value + crlf;
    }
    body += "--" + boundary + crlf;
    body += "Content-Disposition: form-data; name=\"Filedata\"; filename=\"" + fileName + "\"" + crlf;
    body += "Content-Type: application/octet-stream" + crlf;
    body += crlf;
    body += fileBytes;
    body += crlf + crlf;
    body += "--" + boundary + crlf;
    body += "Content-Disposition: form-data; name=\"Upload\"" + crlf;
    body += crlf;
    body += "Submit Query" + crlf;
    body += "--" + boundary + "--";
    return body;
}

} // namespace server::testing
