// Test pictures and upload bodies built byte for byte, as the app sends them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::testing {

// The CRC-32 that closes every PNG chunk, written here rather than taken from the server so a
// fault in the server's own is not copied into its test pictures.
std::uint32_t crc32(std::string_view bytes);

// A real RGBA PNG (stored deflate blocks) with a colour that depends on seed.
std::string makePng(std::uint32_t width, std::uint32_t height, std::uint8_t seed = 0);

// An 8-bit RGBA PNG of that size whose IHDR says `interlaced` and whose single IDAT chunk holds
// `imageData` as given: for pictures whose data does not match their header.
std::string pngWithImageData(std::uint32_t width, std::uint32_t height, bool interlaced,
                             const std::string& imageData);
// A zlib stream of stored blocks holding `raw`.
std::string storedZlib(const std::string& raw);
// A small zlib stream (deflate at its best) that inflates to `count` zero bytes.
std::string deflatedZeros(std::size_t count);

using Fields = std::vector<std::pair<std::string, std::string>>;

// The app's multipart body: each field, the "Filedata" part followed by two CRLFs, the "Upload"
// part, then the closing boundary with no final CRLF.
std::string multipartBody(const Fields& fields, const std::string& fileName, const std::string& fileBytes,
                          const std::string& boundary);

} // namespace server::testing
