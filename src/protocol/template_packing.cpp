#include "protocol/template_packing.h"

#include <algorithm>
#include <array>

namespace gk::inline protocol {
namespace {

using Lengths = std::array<std::uint16_t, 4>;

std::size_t LengthPlace(std::size_t slot, TemplatePacking packing) {
    return packing == TemplatePacking::PerFinger ? slot / GKFingerprintBlock::kSamplesPerFinger : slot;
}

}  // namespace

std::optional<Bytes> PackTemplates(const GKFingerprintBlock& templates, TemplatePacking packing) {
    Lengths lengths{};
    for (std::size_t place = 0; place < templates.slot.size(); ++place) {
        lengths[LengthPlace(place, packing)] = templates.slot[place].length;
    }

    Bytes packed(AsBytes(lengths).begin(), AsBytes(lengths).end());
    for (std::size_t place = 0; place < templates.slot.size(); ++place) {
        const GKTemplateSlot& slot = templates.slot[place];
        if (slot.length > GKTemplateSlot::kCapacity || slot.length != lengths[LengthPlace(place, packing)]) {
            return std::nullopt;
        }
        Append(packed, slot.View());
    }
    return packed;
}

std::optional<GKFingerprintBlock> UnpackTemplates(ByteSpan packed, TemplatePacking packing) {
    if (packed.size() > sizeof(GKFingerprintBlock)) return std::nullopt;
    const auto lengths = ReadPaddedRecord<Lengths>(packed);
    ByteSpan rest = packed.subspan(std::min(packed.size(), sizeof lengths));

    GKFingerprintBlock templates;
    for (std::size_t place = 0; place < templates.slot.size(); ++place) {
        const std::size_t length = lengths[LengthPlace(place, packing)];
        const auto slot = length <= rest.size() ? GKTemplateSlot::From(rest.first(length)) : std::nullopt;
        if (!slot) return std::nullopt;
        templates.slot[place] = *slot;
        rest = rest.subspan(length);
    }
    return templates;
}

}  // namespace gk::inline protocol
