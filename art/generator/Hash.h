// Hash: 64-bit FNV-1a over bytes, the content key of cached pictures and atlases.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace art {

class Hash {
public:
    Hash& add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            _value = (_value ^ c) * 0x100000001B3ULL;
        }
        // A separator keeps ("ab","c") and ("a","bc") apart.
        _value = (_value ^ 0xFF) * 0x100000001B3ULL;
        return *this;
    }
    Hash& add(std::uint64_t number) { return add(std::to_string(number)); }
    Hash& add(double number) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.6f", number);
        return add(std::string_view(buffer));
    }
    std::uint64_t value() const { return _value; }
    std::string hexValue() const {
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(_value));
        return buffer;
    }

private:
    std::uint64_t _value = 0xCBF29CE484222325ULL;
};

} // namespace art
