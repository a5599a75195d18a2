// PNG files and bytes to and from Pixels (screenshots, captures, the asset store's decoding).
// Safe on any thread: no GPU involved.
#pragma once

#include "engine/core/Pixels.h"
#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

[[nodiscard]] Result<Pixels> decodePng(std::span<const std::uint8_t> bytes, const std::string& name);
[[nodiscard]] Result<Pixels> readPngFile(const std::string& path);
[[nodiscard]] Result<std::vector<std::uint8_t>> encodePng(const Pixels& pixels);
[[nodiscard]] Status writePng(const Pixels& pixels, const std::string& path);
// Fills `rowCount` rows of straight RGBA from `firstRow` down into `rgba` (width * 4 bytes a row).
using PngRows = std::function<Status(int firstRow, int rowCount, std::uint8_t* rgba)>;
// The file writePng writes, its rows asked for `bandRows` at a time: a picture read back from the
// GPU is never held whole.
[[nodiscard]] Status writePng(int width, int height, int bandRows, const PngRows& rows,
                              const std::string& path);

} // namespace engine
