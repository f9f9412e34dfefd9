#pragma once

#include <optional>
#include <string>

#include "sdk/automation/variant.h"

// What a late-bound argument is worth as a parameter of each type; nothing when it cannot be one.

namespace gk::sdk {

std::optional<double> ToDouble(const Variant& value);

/// Rounds a fraction.
std::optional<std::int32_t> ToNumber(const Variant& value);

std::optional<OleDate> ToDate(const Variant& value);
std::optional<std::string> ToText(const Variant& value);

/// The bytes of a byte array, or the low byte of each value of an array of values.
std::optional<Bytes> ToBytes(const Variant& value);

/// The records back to back.
template <Record T>
Bytes JoinRecords(std::span<const T> records) {
    Bytes bytes;
    for (const T& record : records) {
        Append(bytes, AsBytes(record));
    }
    return bytes;
}

}  // namespace gk::sdk
