#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

#include "platform/fixed_text.h"

namespace gk::sdk {

/// A text that a caller passes, or null. The two differ: an empty user id can mean "every user", a null one never
/// does, and putting null into a property leaves it as it is. It does not own the characters.
class TextArgument {
public:
    constexpr TextArgument() = default;
    constexpr TextArgument(std::nullptr_t) {}
    constexpr TextArgument(const char* text) : m_text(text ? text : ""), m_given(text != nullptr) {}

    template <class Text>
    requires(std::is_class_v<Text>&& std::convertible_to<const Text&, std::string_view>) constexpr TextArgument(
        const Text& text)
        : m_text(text), m_given(true) {}

    constexpr bool Given() const { return m_given; }

    /// Given, and at least one character long.
    constexpr bool Filled() const { return !m_text.empty() && m_text.front() != '\0'; }

    /// The text up to a terminator, which is all that a peer would read of it. Null reads as empty.
    constexpr std::string_view View() const { return m_text.substr(0, m_text.find('\0')); }

    /// Stores as much as fits, unless this is null.
    template <std::size_t N>
    constexpr void StoreIn(FixedText<N>& field) const {
        if (m_given) field = m_text;
    }

    /// The same for a field such as an id, where a cut text would name something else: `fits` tells whether all of
    /// it went in, and stays as it was for null.
    template <std::size_t N>
    constexpr void StoreWholeIn(FixedText<N>& field, bool& fits) const {
        if (!m_given) return;
        field = m_text;
        fits = FixedText<N>::Fits(View());
    }

private:
    std::string_view m_text;
    bool m_given = false;
};

}  // namespace gk::sdk
