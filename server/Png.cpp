/*
 * Decides whether a byte string is one complete PNG, and reports its header fields or the first
 * fault. checkPng walks the chunks, verifies each CRC, fills PngInfo from IHDR and collects views
 * of the IDAT data. At IEND, checkImageData inflates those views in order while RowWalker counts
 * the output against the layout that passes derives from the header. IHDR has to come first, since
 * the palette rule, the row lengths and the pass layout all depend on it.
 */
#include "server/Png.h"

#include <array>
#include <vector>
// zlib then takes its input as const.
#define ZLIB_CONST
#include <zlib.h>

namespace server {
namespace {

constexpr std::string_view SIGNATURE{"\x89PNG\r\n\x1a\n", 8};

std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The register starts as all ones and is inverted at the end. For the four bytes "IEND" with no
// data the result is 0xAE426082.
constexpr std::uint32_t crcOf(std::string_view bytes, const std::array<std::uint32_t, 256>& table) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (char byte : bytes)
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The caller must make sure four bytes exist at that offset. The bytes 00 00 01 02 give 258. The
// cast keeps bytes above 0x7F from being sign-extended into the value.
std::uint32_t readBigEndian(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool isValidDepth(unsigned colorType, unsigned depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

PngCheck fail(std::string fault) {
    return PngCheck{std::nullopt, std::move(fault)};
}

unsigned channels(unsigned colorType) {
    switch (colorType) {
    case 0:
    case 3:
        return 1;
    case 4:
        return 2;
    case 2:
        return 3;
    // Colour type 6, when the info comes from checkPng, which refuses unlisted types.
    default:
        return 4;
    }
}

// Bytes of one filtered row: the filter byte and the pixels, rounded up to whole bytes.
std::uint64_t rowBytes(std::uint64_t width, const PngInfo& info) {
    // Ten 1-bit grey pixels take (10 + 7) / 8 = 2 bytes, so their row is 3 long.
    return width == 0 ? 0 : 1 + (width * channels(info.colorType) * info.depth + 7) / 8;
}

// The rows, and their length, of each Adam7 pass (one pass when not interlaced).
struct Pass {
    std::uint64_t rows;
    std::uint64_t rowLength;
};
std::vector<Pass> passes(const PngInfo& info) {
    if (!info.interlaced)
        return {{info.height, rowBytes(info.width, info)}};
    struct Step {
        unsigned x0, y0, dx, dy;
    };
    constexpr Step ADAM7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<Pass> out;
    for (const Step& step : ADAM7) {
        // Rounds up the pixels left after the pass's offset. At width 5 the second pass (x0 4, dx
        // 8) has (5 - 4 + 7) / 8 = 1 column; at width 4 it has none.
        const std::uint64_t columns =
            info.width > step.x0 ? (info.width - step.x0 + step.dx - 1) / step.dx : 0;
        const std::uint64_t rows =
            info.height > step.y0 ? (info.height - step.y0 + step.dy - 1) / step.dy : 0;
        // A pass without pixels puts no rows and no filter bytes into the data, so it must not be
        // counted.
        if (columns > 0 && rows > 0)
            out.push_back({rows, rowBytes(columns, info)});
    }
    return out;
}

// Checks the filter byte at the start of every row as the inflated bytes stream past.
class RowWalker {
public:
    explicit RowWalker(const PngInfo& info)
        : _passes(passes(info)) {}

    // Keeps its place between calls, so a row may be split over several windows. Returns false on
    // a filter byte above 4 or on bytes after the last pass; complete() then tells the caller
    // which it was.
    bool take(const unsigned char* bytes, std::size_t count) {
        for (std::size_t i = 0; i < count;) {
            if (_pass == _passes.size())
                return false; // more data than the header implies
            if (_column == 0 && bytes[i] > 4)
                return false;
            // Jumps to the end of the row or of the window, whichever is nearer, so only filter
            // bytes are looked at.
            const std::uint64_t step = std::min<std::uint64_t>(_passes[_pass].rowLength - _column, count - i);
            _column += step;
            i += static_cast<std::size_t>(step);
            if (_column == _passes[_pass].rowLength) {
                _column = 0;
                if (++_row == _passes[_pass].rows) {
                    _row = 0;
                    ++_pass;
                }
            }
        }
        return true;
    }
    [[nodiscard]] bool complete() const { return _pass == _passes.size(); }

private:
    std::vector<Pass> _passes;
    std::size_t _pass = 0;
    std::uint64_t _row = 0;
    std::uint64_t _column = 0;
};

// inflateEnd may only run after a successful inflateInit, hence the flag. zlib's state points back
// at the stream, so an Inflater must not be copied.
struct Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater() {
        if (ready)
            inflateEnd(&stream);
    }
};

// Inflates the image data through a small window; the fault, or empty when it is exactly right.
std::string checkImageData(const std::vector<std::string_view>& chunks, const PngInfo& info) {
    Inflater inflater;
    if (!inflater.ready)
        return "cannot start inflating";
    RowWalker rows(info);
    unsigned char window[16 * 1024];
    int rc = Z_OK;
    // The IDAT chunks form one zlib stream cut at arbitrary places, so the same stream state runs
    // on from chunk to chunk.
    for (std::size_t c = 0; c < chunks.size() && rc != Z_STREAM_END; ++c) {
        inflater.stream.next_in = reinterpret_cast<const Bytef*>(chunks[c].data());
        inflater.stream.avail_in = static_cast<uInt>(chunks[c].size());
        // A full window may mean more output is waiting, so the loop asks again until inflate
        // leaves room.
        do {
            inflater.stream.next_out = window;
            inflater.stream.avail_out = sizeof window;
            rc = inflate(&inflater.stream, Z_NO_FLUSH);
            // Z_BUF_ERROR only means no progress was possible: the last call filled the window
            // exactly and used up the input, or the chunk is empty.
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return "image data is not a valid zlib stream";
            if (!rows.take(window, sizeof window - inflater.stream.avail_out))
                return rows.complete() ? "image data larger than the picture" : "invalid row filter type";
        } while (rc != Z_STREAM_END && inflater.stream.avail_out == 0);
        if (rc == Z_STREAM_END && (inflater.stream.avail_in > 0 || c + 1 < chunks.size()))
            return "bytes after the end of the image data";
    }
    if (rc != Z_STREAM_END)
        return "image data ends early";
    if (!rows.complete())
        return "image data smaller than the picture";
    return {};
}

} // namespace

// A 3 by 2 RGB picture at 8 bits gives two rows of 1 + 9 bytes, 20 in all.
std::uint64_t expectedImageBytes(const PngInfo& info) {
    std::uint64_t total = 0;
    for (const Pass& pass : passes(info))
        total += pass.rows * pass.rowLength;
    return total;
}

PngCheck checkPng(std::string_view bytes) {
    if (bytes.substr(0, SIGNATURE.size()) != SIGNATURE)
        return fail("not a PNG (bad signature)");
    const auto table = makeCrcTable();
    PngInfo info;
    bool sawHeader = false;
    bool sawPalette = false;
    bool dataEnded = false;
    std::vector<std::string_view> data;
    std::size_t at = SIGNATURE.size();
    while (at < bytes.size()) {
        // Length, type and CRC take 4 bytes each, so 12 is the smallest chunk. This test also
        // keeps the subtraction in the next check from wrapping.
        if (bytes.size() - at < 12)
            return fail("truncated chunk");
        const std::uint32_t length = readBigEndian(bytes, at);
        if (length > bytes.size() - at - 12)
            return fail("chunk longer than the file");
        const std::string_view typeAndData = bytes.substr(at + 4, 4 + length);
        const std::string_view type = typeAndData.substr(0, 4);
        // The CRC covers type and data but not the length, and follows the data.
        if (crcOf(typeAndData, table) != readBigEndian(bytes, at + 8 + length))
            return fail("bad CRC in chunk " + std::string(type));
        if (!sawHeader) {
            if (type != "IHDR" || length != 13)
                return fail("first chunk is not IHDR");
            const std::string_view header = typeAndData.substr(4);
            info.width = readBigEndian(header, 0);
            info.height = readBigEndian(header, 4);
            const auto depth = static_cast<unsigned char>(header[8]);
            const auto colorType = static_cast<unsigned char>(header[9]);
            if (info.width == 0 || info.height == 0 || info.width > MAX_PICTURE_SIDE ||
                info.height > MAX_PICTURE_SIDE)
                return fail("picture size out of range");
            if (!isValidDepth(colorType, depth) || header[10] != 0 || header[11] != 0 ||
                (header[12] != 0 && header[12] != 1))
                return fail("invalid IHDR fields");
            info.depth = depth;
            info.colorType = colorType;
            info.interlaced = header[12] == 1;
            sawHeader = true;
        } else if (type == "IHDR") {
            return fail("second IHDR");
        } else if (type == "PLTE") {
            if (sawPalette || !data.empty())
                return fail("PLTE repeated or after the image data");
            // Grey types may not carry a palette. Entries are 3 bytes each and may not outnumber
            // the pixel values: depth 2 allows 4 entries, 12 bytes, and depth 16 is capped at 256
            // entries.
            if (info.colorType == 0 || info.colorType == 4 || length == 0 || length % 3 != 0 ||
                length / 3 > (1u << std::min(info.depth, 8u)))
                return fail("invalid PLTE");
            sawPalette = true;
        } else if (type == "IDAT") {
            if (dataEnded)
                return fail("IDAT chunks not in one run");
            if (info.colorType == 3 && !sawPalette)
                return fail("palette picture without PLTE");
            data.push_back(typeAndData.substr(4));
        } else if (type == "IEND") {
            if (data.empty())
                return fail("no image data");
            if (at + 12 + length != bytes.size())
                return fail("bytes after IEND");
            if (auto fault = checkImageData(data, info); !fault.empty())
                return fail(std::move(fault));
            return PngCheck{info, {}};
        } else if (!data.empty()) {
            // Some other chunk after image data closes the run; a later IDAT is then refused.
            dataEnded = true;
        }
        at += 12 + length;
    }
    return fail("missing IEND");
}

} // namespace server
