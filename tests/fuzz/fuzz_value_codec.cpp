// The save record's value decoder on arbitrary bytes: it refuses or gives a value whose encoding
// decodes to the same value.
#include "engine/platform/ValueCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<engine::Value> value = engine::decodeValue(std::span<const std::uint8_t>(data, size));
    if (!value)
        return 0;
    // Compared as bytes, since a NaN real is not equal to itself.
    const std::string encoded = engine::encodeValue(*value);
    const auto again = engine::decodeValue(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size()));
    if (!again || engine::encodeValue(*again) != encoded)
        std::abort();
    return 0;
}
