#include "engine/platform/ValueCodec.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putBytes(std::string& out, const void* data, std::size_t size) {
    putU32(out, static_cast<std::uint32_t>(size));
    out.append(static_cast<const char*>(data), size);
}

void encodeInto(std::string& out, const Value& value) {
    out.push_back(static_cast<char>(value.kind()));
    switch (value.kind()) {
    case ValueKind::Null:
        return;
    case ValueKind::Integer:
        putU64(out, static_cast<std::uint64_t>(*value.integer()));
        return;
    case ValueKind::Real:
        putU64(out, std::bit_cast<std::uint64_t>(*value.real()));
        return;
    case ValueKind::Text:
        putBytes(out, value.text()->data(), value.text()->size());
        return;
    case ValueKind::Bytes:
        putBytes(out, value.bytes()->data(), value.bytes()->size());
        return;
    case ValueKind::List:
        putU32(out, static_cast<std::uint32_t>(value.list()->size()));
        for (const auto& item : *value.list())
            encodeInto(out, item);
        return;
    case ValueKind::Record:
        putU32(out, static_cast<std::uint32_t>(value.record()->size()));
        for (const auto& [key, item] : *value.record()) {
            putBytes(out, key.data(), key.size());
            encodeInto(out, item);
        }
        return;
    }
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : _bytes(bytes) {}

    [[nodiscard]] bool atEnd() const { return _at == _bytes.size(); }

    std::optional<Value> value(int depth) {
        if (depth > MAX_VALUE_DEPTH)
            return std::nullopt;
        auto tag = u8();
        if (!tag)
            return std::nullopt;
        switch (*tag) {
        case static_cast<std::uint8_t>(ValueKind::Null):
            return Value();
        case static_cast<std::uint8_t>(ValueKind::Integer): {
            auto v = u64();
            return v ? std::optional<Value>(Value(static_cast<std::int64_t>(*v))) : std::nullopt;
        }
        case static_cast<std::uint8_t>(ValueKind::Real): {
            auto v = u64();
            return v ? std::optional<Value>(Value(std::bit_cast<double>(*v))) : std::nullopt;
        }
        case static_cast<std::uint8_t>(ValueKind::Text): {
            auto s = chunk();
            return s ? std::optional<Value>(Value(std::string(s->begin(), s->end()))) : std::nullopt;
        }
        case static_cast<std::uint8_t>(ValueKind::Bytes): {
            auto s = chunk();
            return s ? std::optional<Value>(Value(Bytes(s->begin(), s->end()))) : std::nullopt;
        }
        case static_cast<std::uint8_t>(ValueKind::List):
            return list(depth);
        case static_cast<std::uint8_t>(ValueKind::Record):
            return record(depth);
        default:
            return std::nullopt;
        }
    }

private:
    std::optional<Value> list(int depth) {
        auto count = u32();
        // Every item takes at least one byte, so a count beyond the rest is corrupt.
        if (!count || *count > remaining())
            return std::nullopt;
        ValueList items;
        items.reserve(*count);
        for (std::uint32_t i = 0; i < *count; ++i) {
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }

    std::optional<Value> record(int depth) {
        auto count = u32();
        if (!count || *count > remaining())
            return std::nullopt;
        ValueRecord fields;
        for (std::uint32_t i = 0; i < *count; ++i) {
            auto key = chunk();
            if (!key)
                return std::nullopt;
            auto item = value(depth + 1);
            if (!item)
                return std::nullopt;
            fields.insert_or_assign(std::string(key->begin(), key->end()), std::move(*item));
        }
        return Value(std::move(fields));
    }

    [[nodiscard]] std::size_t remaining() const { return _bytes.size() - _at; }

    std::optional<std::uint8_t> u8() {
        if (remaining() < 1)
            return std::nullopt;
        return _bytes[_at++];
    }

    std::optional<std::uint64_t> unsignedOf(int size) {
        if (remaining() < static_cast<std::size_t>(size))
            return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < size; ++i)
            v |= std::uint64_t{_bytes[_at + i]} << (8 * i);
        _at += size;
        return v;
    }

    std::optional<std::uint32_t> u32() {
        auto v = unsignedOf(4);
        return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
    }
    std::optional<std::uint64_t> u64() { return unsignedOf(8); }

    std::optional<std::span<const std::uint8_t>> chunk() {
        auto size = u32();
        if (!size || *size > remaining())
            return std::nullopt;
        auto s = _bytes.subspan(_at, *size);
        _at += *size;
        return s;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
};

} // namespace

std::string encodeValue(const Value& value) {
    std::string out;
    encodeInto(out, value);
    return out;
}

std::optional<Value> decodeValue(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    auto value = reader.value(0);
    if (!value || !reader.atEnd())
        return std::nullopt;
    return value;
}

} // namespace engine
