#include "sdk/automation/conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/core.h>

#include "platform/text.h"

namespace gk::sdk {
namespace {

std::optional<double> ParseDouble(std::string_view text) {
    double number = 0;
    const char* const end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, number);
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return number;
}

}  // namespace

std::optional<double> ToDouble(const Variant& value) {
    if (value.Empty()) return 0;
    if (const auto* number = value.If<std::int32_t>()) return *number;
    if (const auto* real = value.If<double>()) return *real;
    if (const auto* date = value.If<OleDate>()) return date->Days();
    if (const auto* text = value.If<std::string>()) return ParseDouble(Trim(*text));
    return std::nullopt;
}

std::optional<std::int32_t> ToNumber(const Variant& value) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::optional<double> real = ToDouble(value);
    if (!real) return std::nullopt;
    const double rounded = std::nearbyint(*real);
    if (std::isnan(rounded) || rounded < Limits::min() || rounded > Limits::max()) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<OleDate> ToDate(const Variant& value) {
    if (const auto* text = value.If<std::string>()) return OleDate::Parse(*text);
    if (const std::optional<double> days = ToDouble(value)) return OleDate(*days);
    return std::nullopt;
}

std::optional<std::string> ToText(const Variant& value) {
    if (const auto* text = value.If<std::string>()) return *text;
    if (const auto* number = value.If<std::int32_t>()) return std::to_string(*number);
    if (const auto* real = value.If<double>()) return fmt::format("{}", *real);
    if (const auto* date = value.If<OleDate>()) return date->ToString();
    return std::nullopt;
}

std::optional<Bytes> ToBytes(const Variant& value) {
    if (const auto* bytes = value.If<Bytes>()) return *bytes;
    const auto* elements = value.If<VariantArray>();
    if (!elements) return std::nullopt;

    Bytes bytes;
    for (const Variant& element : *elements) {
        const std::optional<std::int32_t> number = ToNumber(element);
        if (!number) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*number));
    }
    return bytes;
}

}  // namespace gk::sdk
