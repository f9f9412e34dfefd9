#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace gk::inline platform {

/// A text field of `N` bytes inside a record. It formats as the text that it holds, through its view.
///
/// What is stored is terminated and padded with zeros. What a peer sent need not be: reading stops at the end of the
/// field.
template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t kMaxLength = N - 1;

    constexpr FixedText() = default;
    constexpr explicit FixedText(std::string_view text) { *this = text; }

    /// Stores as much of the text as fits. Ask `Fits` first where a cut text would mean something else.
    constexpr FixedText& operator=(std::string_view text) { return Store(CutText(text, kMaxLength)); }

    /// For the fields that may be filled to the last byte, without a terminator.
    constexpr FixedText& AssignUnterminated(std::string_view text) { return Store(CutText(text, N)); }

    static constexpr bool Fits(std::string_view text) { return text.size() <= kMaxLength; }

    constexpr std::string_view View() const { return {m_chars.begin(), std::ranges::find(m_chars, '\0')}; }
    std::string String() const { return std::string(View()); }
    constexpr bool Empty() const { return m_chars[0] == '\0'; }

    constexpr operator std::string_view() const { return View(); }
    constexpr bool operator==(const FixedText& other) const { return View() == other.View(); }
    constexpr bool operator==(std::string_view other) const { return View() == other; }

private:
    constexpr FixedText& Store(std::string_view text) {
        std::array<char, N> chars{};  // The text may lie in this very field.
        std::ranges::copy(text.substr(0, text.find('\0')), chars.begin());
        m_chars = chars;
        return *this;
    }

    std::array<char, N> m_chars{};
};

}  // namespace gk::inline platform
