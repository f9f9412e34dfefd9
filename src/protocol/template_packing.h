#pragma once

#include <optional>

#include "platform/bytes.h"
#include "protocol/terminal_records.h"

namespace gk::inline protocol {

/// On the wire a template set is four 16-bit lengths, then the templates back to back.
enum class TemplatePacking {
    PerTemplate,  ///< One length for each slot.
    PerFinger,    ///< One length for both samples of each finger, then two zeros.
};

/// Nothing when a length is above a slot's capacity or, per finger, the two samples differ in length.
std::optional<Bytes> PackTemplates(const GKFingerprintBlock& templates, TemplatePacking packing);

/// Nothing when a length is above a slot's capacity or runs past the end, or there are more bytes than any set has.
/// No bytes at all are the empty set.
std::optional<GKFingerprintBlock> UnpackTemplates(ByteSpan packed, TemplatePacking packing);

}  // namespace gk::inline protocol
