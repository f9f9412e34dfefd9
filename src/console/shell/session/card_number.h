#pragma once

#include <cstdint>

// A card's number is stored as one word and printed on the card as two. The type of card says how they are packed.

namespace gk::console {

/// The values of the option `UseRF`. Any other counts as `Bits34`.
enum class CardType : std::int32_t { Bits26 = 0, Bits34 = 1, Bits27 = 2 };

struct CardParts {
    std::uint32_t site = 0;
    std::uint32_t number = 0;

    bool operator==(const CardParts&) const = default;
};

/// The greatest value of each part.
CardParts CardLimits(CardType type);

/// A part above its limit counts as the limit, so it never spills into the other.
std::uint32_t EncodeCard(CardParts parts, CardType type);
CardParts DecodeCard(std::uint32_t card, CardType type);

}  // namespace gk::console
