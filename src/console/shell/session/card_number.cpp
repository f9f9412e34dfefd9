#include "console/shell/session/card_number.h"

#include <algorithm>

namespace gk::console {
namespace {

/// The number fills the low bits, and the site code all bits from its place up.
struct CardLayout {
    int numberBits;
    int siteShift;
};

CardLayout LayoutOf(CardType type) {
    switch (type) {
        case CardType::Bits26: return {.numberBits = 24, .siteShift = 24};
        case CardType::Bits27: return {.numberBits = 14, .siteShift = 19};
        default: return {.numberBits = 16, .siteShift = 16};
    }
}

}  // namespace

CardParts CardLimits(CardType type) {
    return DecodeCard(UINT32_MAX, type);
}

std::uint32_t EncodeCard(CardParts parts, CardType type) {
    const CardParts limits = CardLimits(type);
    return std::min(parts.site, limits.site) << LayoutOf(type).siteShift | std::min(parts.number, limits.number);
}

CardParts DecodeCard(std::uint32_t card, CardType type) {
    const CardLayout layout = LayoutOf(type);
    return {.site = card >> layout.siteShift, .number = card & ((1U << layout.numberBits) - 1)};
}

}  // namespace gk::console
