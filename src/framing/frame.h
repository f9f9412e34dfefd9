#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/bytes.h"

// A frame is a 16-bit header and a body. The body is a 32-bit command followed by the payload: as it is under the
// header `kPlainFrame`, enciphered with AES-256 in CBC mode under `kAesFrame`.

namespace gk::framing {

using FrameHeader = std::uint16_t;
inline constexpr FrameHeader kPlainFrame = 0;
inline constexpr FrameHeader kAesFrame = 1;

/// All zeros stands for no key. Nothing is enciphered or deciphered with that.
using FramingKey = std::array<std::uint8_t, 32>;

/// The key in the settings of this process's home. No key when they cannot be read or hold no valid one.
FramingKey LoadFramingKey();

struct FrameContent {
    std::uint32_t command = 0;
    Bytes payload;
};

/// The low half of `mode` is the header. Every mode but `kPlainFrame` enciphers, and gives nothing without a key.
std::optional<Bytes> BuildFrame(std::uint32_t mode, std::uint32_t command, ByteSpan payload, const FramingKey& key);

/// Nothing for an unknown header, or a body that cannot be deciphered or holds no command.
std::optional<FrameContent> ReadFrame(ByteSpan frame, const FramingKey& key);

}  // namespace gk::framing
