#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/export.h"

namespace gk::inline platform {

static_assert(std::endian::native == std::endian::little, "records travel exactly as they lie in memory");

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

/// A number, or a struct whose bytes are its wire form. Pointers and views are not.
template <class T>
concept Record = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::ranges::enable_borrowed_range<T>;

template <Record T>
ByteSpan AsBytes(const T& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(T)};
}

template <Record T>
MutableByteSpan AsMutableBytes(T& record) {
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof(T)};
}

inline ByteSpan TextAsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view BytesAsText(ByteSpan bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void Append(Bytes& target, ByteSpan more) {
    target.insert(target.end(), more.begin(), more.end());
}

/// The record at `offset`, or nothing when the bytes end before it does.
template <Record T>
std::optional<T> ReadRecord(ByteSpan bytes, std::size_t offset = 0) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return std::nullopt;
    T record;
    std::memcpy(static_cast<void*>(&record), bytes.data() + offset, sizeof(T));
    return record;
}

/// The record made of as many bytes as there are; the rest of it is zero.
template <Record T>
T ReadPaddedRecord(ByteSpan bytes) {
    T record;
    const MutableByteSpan target = AsMutableBytes(record);
    const auto end = std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof(T)), target.begin());
    std::fill(end, target.end(), 0);
    return record;
}

/// Lower-case hexadecimal digits, two for each byte.
GK_EXPORT std::string ToHex(ByteSpan bytes);

/// Nothing unless the text is an even number of hexadecimal digits.
GK_EXPORT std::optional<Bytes> FromHex(std::string_view text);

/// Compares secrets in a time that does not depend on where they differ.
GK_EXPORT bool EqualInConstantTime(ByteSpan a, ByteSpan b);

}  // namespace gk::inline platform
