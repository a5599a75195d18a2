/*
 * Reads and writes block-compressed pictures as KTX data, hashes the PNG they came from, and moves
 * whole files through gzip. On the way in, the bytes readGzipFile inflates can go to either
 * readKtx; both let parseKtx check the header and find the blocks, and differ in whether the
 * blocks are copied out or the caller's buffer is reused. On the way out, writeKtx builds the
 * layout parseKtx expects and writeGzipFile stores it. No state is kept between calls.
 */
#include "engine/assets/CompressedPicture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 12> IDENTIFIER = {0xAB, 'K',  'T',  'X',  ' ',  '1',
                                                     '1',  0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t ENDIANNESS = 0x04030201;
constexpr std::uint32_t GL_RGBA = 0x1908;
constexpr const char* HASH_KEY = "ovSourceHash";
constexpr std::size_t HEADER_BYTES = 64;

// Copied to and from the file as raw bytes, so the fields must keep the file's order and width:
// twelve 4-byte fields fill offsets 16 to 63, after the identifier and the byte-order mark.
struct Header {
    std::uint32_t glType, glTypeSize, glFormat, glInternalFormat, glBaseInternalFormat;
    std::uint32_t pixelWidth, pixelHeight, pixelDepth, arrayElements, faces, mipLevels, keyValueBytes;
};

std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4); // files are written little-endian, as every target is
    return v;
}

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), b, b + 4);
}

bool isKnown(std::uint32_t format) {
    return format == static_cast<std::uint32_t>(BlockFormat::Dxt5);
}

// The value of `key` among KTX key/value pairs ("key\0value", each padded to 4 bytes).
std::string valueOf(std::span<const std::uint8_t> pairs, std::string_view key) {
    for (std::size_t at = 0; at + 4 <= pairs.size();) {
        std::uint32_t size = readU32(pairs, at);
        // Subtracting keeps a huge length from wrapping the sum; a pair that runs past the end
        // stops the search as if the key were absent.
        if (size > pairs.size() - at - 4)
            break;
        std::string_view pair(reinterpret_cast<const char*>(pairs.data() + at + 4), size);
        if (auto nul = pair.find('\0'); nul != std::string_view::npos && pair.substr(0, nul) == key) {
            std::string_view value = pair.substr(nul + 1);
            while (!value.empty() && value.back() == '\0')
                value.remove_suffix(1);
            return std::string(value);
        }
        // Lengths leave out the padding: a pair of 30 bytes takes 32, so the next length field is
        // 36 bytes on.
        at += 4 + ((size + 3) & ~3u);
    }
    return {};
}

} // namespace

std::string pictureHash(std::span<const std::uint8_t> pngBytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint8_t b : pngBytes) {
        h ^= b;
        h *= 0x100000001b3ull;
    }
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the last digit back, lowest four bits first, so leading zeros stay and the text
    // is 16 digits long for every hash.
    for (int i = 15; i >= 0; --i, h >>= 4)
        out[static_cast<std::size_t>(i)] = DIGITS[h & 0xF];
    return out;
}

namespace {

// The picture a KTX file describes, without its blocks, and where they lie in the file.
struct Parsed {
    CompressedPicture picture;
    std::size_t blocksAt = 0;
    std::size_t blockBytes = 0;
};

Result<Parsed> parseKtx(std::span<const std::uint8_t> bytes, const std::string& name) {
    if (bytes.size() < HEADER_BYTES || !std::equal(IDENTIFIER.begin(), IDENTIFIER.end(), bytes.begin()))
        return Error{name + ": not a KTX 1.1 file"};
    if (readU32(bytes, 12) != ENDIANNESS)
        return Error{name + ": KTX file of the other byte order"};
    Header h{};
    std::memcpy(&h, bytes.data() + 16, sizeof h);
    if (!isKnown(h.glInternalFormat) || h.glType != 0 || h.glFormat != 0)
        return Error{name + ": KTX file of an unknown block format"};
    // Zero is taken as well as one for depth, array elements and mip levels, but faces must be
    // one. The upper limit also keeps both sides within int for the casts below.
    if (h.pixelWidth == 0 || h.pixelHeight == 0 || h.pixelWidth > 16384 || h.pixelHeight > 16384 ||
        h.pixelDepth > 1 || h.arrayElements > 1 || h.faces != 1 || h.mipLevels > 1)
        return Error{name + ": KTX file is not one flat picture of a sensible size"};
    if (h.keyValueBytes > bytes.size() - HEADER_BYTES - 4)
        return Error{name + ": KTX file is cut short"};
    Parsed parsed;
    parsed.picture.sourceHash = valueOf(bytes.subspan(HEADER_BYTES, h.keyValueBytes), HASH_KEY);
    std::size_t at = HEADER_BYTES + h.keyValueBytes;
    std::uint32_t imageBytes = readU32(bytes, at);
    auto& pixels = parsed.picture.pixels;
    pixels.width = static_cast<int>(h.pixelWidth);
    pixels.height = static_cast<int>(h.pixelHeight);
    pixels.format = static_cast<BlockFormat>(h.glInternalFormat);
    parsed.blockBytes = CompressedPixels::blockBytes(pixels.width, pixels.height, pixels.format);
    parsed.blocksAt = at + 4;
    // The size the file states must match the one worked out from width, height and format, so a
    // header that disagrees with its data is refused too. Bytes after the blocks are allowed.
    if (imageBytes != parsed.blockBytes || bytes.size() - parsed.blocksAt < parsed.blockBytes)
        return Error{name + ": KTX file is cut short"};
    return parsed;
}

} // namespace

Result<CompressedPicture> readKtx(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto parsed = parseKtx(bytes, name);
    if (!parsed)
        return parsed.error();
    auto first = bytes.begin() + static_cast<std::ptrdiff_t>(parsed->blocksAt);
    parsed->picture.pixels.blocks.assign(first, first + static_cast<std::ptrdiff_t>(parsed->blockBytes));
    return std::move(parsed->picture);
}

Result<CompressedPicture> readKtx(std::vector<std::uint8_t>&& bytes, const std::string& name) {
    auto parsed = parseKtx(bytes, name);
    if (!parsed)
        return parsed.error();
    // The blocks stay where they were read: a page is never held twice.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(parsed->blocksAt));
    // Drops whatever follows the blocks; parseKtx has made sure at least blockBytes remain, so
    // this never grows the buffer.
    bytes.resize(parsed->blockBytes);
    parsed->picture.pixels.blocks = std::move(bytes);
    return std::move(parsed->picture);
}

std::vector<std::uint8_t> writeKtx(const CompressedPixels& pixels, std::string_view sourceHash) {
    std::vector<std::uint8_t> pairs;
    // With a 16-digit hash the pair is 12 + 1 + 16 + 1 = 30 bytes; with its length field that is
    // 34, padded to 36, which puts the image size at offset 100 and the blocks at 104.
    std::string pair = std::string(HASH_KEY) + '\0' + std::string(sourceHash) + '\0';
    appendU32(pairs, static_cast<std::uint32_t>(pair.size()));
    pairs.insert(pairs.end(), pair.begin(), pair.end());
    while (pairs.size() % 4)
        pairs.push_back(0);

    std::vector<std::uint8_t> out(IDENTIFIER.begin(), IDENTIFIER.end());
    appendU32(out, ENDIANNESS);
    Header h{0,
             1,
             0,
             static_cast<std::uint32_t>(pixels.format),
             GL_RGBA,
             static_cast<std::uint32_t>(pixels.width),
             static_cast<std::uint32_t>(pixels.height),
             0,
             0,
             1,
             1,
             static_cast<std::uint32_t>(pairs.size())};
    const auto* header = reinterpret_cast<const std::uint8_t*>(&h);
    out.insert(out.end(), header, header + sizeof h);
    out.insert(out.end(), pairs.begin(), pairs.end());
    appendU32(out, static_cast<std::uint32_t>(pixels.blocks.size()));
    out.insert(out.end(), pixels.blocks.begin(), pixels.blocks.end());
    return out;
}

namespace {

// The size a gzip file inflates to, from its trailer (modulo 4 GiB: a hint, not a promise).
std::size_t gzipSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() < 18)
        return 0;
    in.seekg(-4, std::ios::end);
    std::uint8_t b[4] = {};
    in.read(reinterpret_cast<char*>(b), 4);
    return std::size_t{b[0]} | std::size_t{b[1]} << 8 | std::size_t{b[2]} << 16 | std::size_t{b[3]} << 24;
}

} // namespace

std::string compressedCopyName(const std::string& pngPath) {
    // Cuts the last four characters without looking at them: "ui/a.png" gives "ui/a.ktx.gz".
    std::string base = pngPath.size() > 4 ? pngPath.substr(0, pngPath.size() - 4) : pngPath;
    return base + ".ktx.gz";
}

std::optional<std::vector<std::uint8_t>> readGzipFile(const std::string& path) {
    std::unique_ptr<gzFile_s, decltype(&gzclose)> file(gzopen(path.c_str(), "rb"), &gzclose);
    if (!file)
        return std::nullopt;
    gzbuffer(file.get(), 1 << 17);
    std::vector<std::uint8_t> out;
    // The trailer's number comes from the file, so it only sets the reservation and is capped at
    // 256 MiB; larger contents still grow the vector in the loop.
    out.reserve(std::min<std::size_t>(gzipSize(path), 256u << 20));
    std::size_t size = 0;
    for (;;) {
        out.resize(size + (1 << 20));
        int got = gzread(file.get(), out.data() + size, 1 << 20);
        if (got < 0)
            return std::nullopt;
        size += static_cast<std::size_t>(got);
        if (got < (1 << 20))
            break;
    }
    int error = Z_OK;
    gzerror(file.get(), &error);
    // A truncated file can yield its bytes without a negative count from gzread, so the stream's
    // error state has to be looked at once the loop ends.
    if (error != Z_OK && error != Z_STREAM_END)
        return std::nullopt;
    out.resize(size);
    return out;
}

bool writeGzipFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    gzFile file = gzopen(path.c_str(), "wb9");
    if (!file)
        return false;
    bool ok =
        gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    // Closing flushes the last compressed data and can fail itself, so its result counts. It
    // stands first so that the file is closed even after a failed write.
    return gzclose(file) == Z_OK && ok;
}

} // namespace engine
