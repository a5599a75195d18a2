/*
 * Turns a Value tree into a flat byte string and back. Encoding walks the tree depth first,
 * appending a tag and then the payload of each value. Decoding runs a Reader whose single cursor
 * moves forward through the bytes: value() picks the case by tag, and list() and record() call it
 * again one level deeper. Reads compare the size they need with the bytes left before moving the
 * cursor, so truncated input ends in false rather than a read past the end. The tags are
 * ValueKind's numeric values, so reordering that enum changes the stored form.
 */
#include "engine/platform/ValueCodec.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

// Little-endian, appended at once: a byte-by-byte push_back costs more than the rest of a write.
template <typename Unsigned>
void putLittleEndian(std::string& out, Unsigned v) {
    // Shifting, rather than copying memory, gives the same bytes on any host: 258 as 32 bits
    // becomes 02 01 00 00.
    char bytes[sizeof(Unsigned)];
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    out.append(bytes, sizeof bytes);
}

void putU32(std::string& out, std::uint32_t v) {
    putLittleEndian(out, v);
}

void putU64(std::string& out, std::uint64_t v) {
    putLittleEndian(out, v);
}

// The length goes first so that Reader::bytes knows where the data ends; the data may therefore
// contain zero bytes.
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
        // The cast keeps the bit pattern, so -1 is stored as eight FF bytes and the reverse cast
        // in Reader::value restores it.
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
        // The map iterates in key order, so the order in which fields were inserted does not
        // affect the bytes.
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

    // Fills `out` with the next value; false when the bytes do not hold one.
    bool value(Value& out, int depth) {
        // The outermost value has depth 0, so depth 64 still passes and 65 is refused. This bounds
        // the recursion, which damaged bytes could otherwise drive until the stack runs out.
        if (depth > MAX_VALUE_DEPTH)
            return false;
        std::uint8_t tag = 0;
        if (!u8(tag))
            return false;
        std::uint64_t number = 0;
        std::span<const std::uint8_t> chunk;
        switch (tag) {
        case static_cast<std::uint8_t>(ValueKind::Null):
            out = Value();
            return true;
        case static_cast<std::uint8_t>(ValueKind::Integer):
            if (!unsignedOf(8, number))
                return false;
            out = Value(static_cast<std::int64_t>(number));
            return true;
        case static_cast<std::uint8_t>(ValueKind::Real):
            if (!unsignedOf(8, number))
                return false;
            out = Value(std::bit_cast<double>(number));
            return true;
        case static_cast<std::uint8_t>(ValueKind::Text):
            if (!bytes(chunk))
                return false;
            out = Value(std::string(chunk.begin(), chunk.end()));
            return true;
        case static_cast<std::uint8_t>(ValueKind::Bytes):
            if (!bytes(chunk))
                return false;
            out = Value(Bytes(chunk.begin(), chunk.end()));
            return true;
        case static_cast<std::uint8_t>(ValueKind::List):
            return list(out, depth);
        case static_cast<std::uint8_t>(ValueKind::Record):
            return record(out, depth);
        default:
            return false;
        }
    }

private:
    bool list(Value& out, int depth) {
        std::uint64_t count = 0;
        // Every item takes at least one byte, so a count beyond the rest is corrupt.
        if (!unsignedOf(4, count) || count > remaining())
            return false;
        // Items are added as they are read: room taken for a damaged count at every level of a
        // nested list would add up to many times the bytes, enough to throw bad_alloc.
        ValueList items;
        for (std::uint64_t i = 0; i < count; ++i) {
            Value item;
            if (!value(item, depth + 1))
                return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    bool record(Value& out, int depth) {
        std::uint64_t count = 0;
        // A field takes at least five bytes, a key length and a tag, so this bound refuses no
        // valid record.
        if (!unsignedOf(4, count) || count > remaining())
            return false;
        ValueRecord fields;
        for (std::uint64_t i = 0; i < count; ++i) {
            std::span<const std::uint8_t> key;
            Value item;
            // The key must be read before the value, as they lie in that order. It is a view into
            // the input, so the nested read that moves the cursor leaves it intact.
            if (!bytes(key) || !value(item, depth + 1))
                return false;
            // A repeated key replaces the earlier field, so the last one wins.
            fields.insert_or_assign(std::string(key.begin(), key.end()), std::move(item));
        }
        out = Value(std::move(fields));
        return true;
    }

    // Cannot wrap below zero, because _at advances only after a check against this count.
    [[nodiscard]] std::size_t remaining() const { return _bytes.size() - _at; }

    bool u8(std::uint8_t& out) {
        if (remaining() < 1)
            return false;
        out = _bytes[_at++];
        return true;
    }

    // Assembles `size` bytes, at most 8, lowest first; with too few left, neither the cursor nor
    // `out` changes.
    bool unsignedOf(int size, std::uint64_t& out) {
        if (remaining() < static_cast<std::size_t>(size))
            return false;
        out = 0;
        for (int i = 0; i < size; ++i)
            out |= std::uint64_t{_bytes[_at + i]} << (8 * i);
        _at += size;
        return true;
    }

    bool bytes(std::span<const std::uint8_t>& out) {
        std::uint64_t size = 0;
        // Comparing with the bytes left, instead of adding the size to _at, cannot overflow. A
        // length of zero succeeds with an empty span.
        if (!unsignedOf(4, size) || size > remaining())
            return false;
        out = _bytes.subspan(_at, static_cast<std::size_t>(size));
        _at += static_cast<std::size_t>(size);
        return true;
    }

    // A view, not a copy: the caller's bytes must outlive the reader and the spans it hands out.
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
    Value value;
    // The input must be used up exactly: a lone 00 is Null, but 00 00 is refused.
    if (!reader.value(value, 0) || !reader.atEnd())
        return std::nullopt;
    return value;
}

} // namespace engine
