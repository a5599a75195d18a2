// PNG files and bytes to and from Pixels (screenshots, captures, the asset store's decoding).
// Safe on any thread: no GPU involved.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

[[nodiscard]] Result<Pixels> decodePng(std::span<const std::uint8_t> bytes, const std::string& name);
[[nodiscard]] Result<Pixels> readPngFile(const std::string& path);
[[nodiscard]] Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels);
[[nodiscard]] Status writePng(const Pixels& pixels, const std::string& path);

} // namespace engine
