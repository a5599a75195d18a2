// ValueCodec: the byte form of a Value inside the store. Each value starts with a one-byte kind
// tag; integers and reals are 8 bytes little-endian (reals as IEEE 754 bits), texts and byte
// strings a 4-byte little-endian length and their bytes, lists a 4-byte count and their items,
// records a 4-byte count and, per field, a length-prefixed key and its value (keys in order).
#pragma once

#include "engine/platform/Value.h"

#include <optional>
#include <span>
#include <string>

namespace engine {

[[nodiscard]] std::string encodeValue(const Value& value);

// Empty when the bytes are not exactly one well-formed value (truncated, trailing bytes, an
// unknown tag, nesting deeper than MAX_VALUE_DEPTH).
[[nodiscard]] std::optional<Value> decodeValue(std::span<const std::uint8_t> bytes);

inline constexpr int MAX_VALUE_DEPTH = 64;

} // namespace engine
