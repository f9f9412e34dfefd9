#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/export.h"

// Text is UTF-8 and its limits count bytes. Only the ASCII letters have a case.

namespace gk::inline platform {

/// The longest beginning of `text` that has at most `maxBytes` and splits no character.
constexpr std::string_view CutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    constexpr std::size_t kMaxContinuationBytes = 3;
    std::size_t end = maxBytes;
    while (end > 0 && maxBytes - end < kMaxContinuationBytes && (text[end] & 0xC0) == 0x80) {
        --end;
    }
    return text.substr(0, end);
}

GK_EXPORT std::string ToUpper(std::string_view text);
GK_EXPORT bool EqualsIgnoringCase(std::string_view a, std::string_view b);

/// The text without white space at either end.
GK_EXPORT std::string_view Trim(std::string_view text);

/// The decimal number that the text begins with, after white space and a sign; 0 when there is none. A number that
/// does not fit gives the nearest one that does.
GK_EXPORT std::int32_t LeadingNumber(std::string_view text);

}  // namespace gk::inline platform
