// CompressedPicture: the GPU-ready copy of a package picture, NAME.ktx.gz beside NAME.png (KTX 1.1,
// one level, no mipmaps, gzipped: block data of flat art deflates to less than its PNG). It records
// a hash of the PNG it was made from, so that a picture changed after the copy was made is never
// shown stale: the store then decodes the PNG.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The hash of a PNG file's bytes as a KTX copy records it (FNV-1a, 64 bits, 16 hex digits).
[[nodiscard]] std::string pictureHash(std::span<const std::uint8_t> pngBytes);

struct CompressedPicture {
    CompressedPixels pixels;
    std::string sourceHash; // pictureHash of the PNG; empty when the file records none
};

// `name` names the file in messages. Only the block formats of BlockFormat are accepted.
[[nodiscard]] Result<CompressedPicture> readKtx(std::span<const std::uint8_t> bytes, const std::string& name);
// The same, keeping the file's own buffer for the blocks.
[[nodiscard]] Result<CompressedPicture> readKtx(std::vector<std::uint8_t>&& bytes, const std::string& name);
[[nodiscard]] std::vector<std::uint8_t> writeKtx(const CompressedPixels& pixels, std::string_view sourceHash);

// The copy's file name beside a PNG.
[[nodiscard]] std::string compressedCopyName(const std::string& pngPath);
// A gzipped file's contents; nothing when it is missing or damaged.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readGzipFile(const std::string& path);
[[nodiscard]] bool writeGzipFile(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace engine
