#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "msg/des.h"
#include "msg/net_message.h"

// Messages to bytes and back. Nothing here knows a socket.

namespace gk::msg {

/// The word ahead of every message. It says how the block of id, element count and elements follows.
enum NetMode : std::uint32_t {
    NET_MODE_PLAIN = 0,        ///< As it is.
    NET_MODE_PACKED = 100,     ///< Behind its length.
    NET_MODE_ENCRYPTED = 101,  ///< As a DES buffer behind that buffer's length.
};

/// The largest frame that the server's ports take.
inline constexpr std::size_t kDefaultMaxFrameSize = 16 * 1024 * 1024;

/// Appends the message's frame to `stream`, or nothing in an unknown mode. A server's ping is never enciphered: it
/// goes packed in every mode but the plain one.
void SerializeMessage(Bytes& stream, const CNetMessage& message, NetMode mode, const CDesKey& key);

/// Cuts a byte stream into messages, however the bytes are split up and whatever mode each frame has.
///
/// Memory grows with the bytes that have arrived, never with the lengths that they announce. A complete frame always
/// gives a message: an empty one when its mode is unknown or it cannot be deciphered, and one padded with empty texts
/// when its block ends early. Only a frame above the size limit is a failure, and it ends the stream.
class CNetDecoder {
public:
    explicit CNetDecoder(const CDesKey& key, std::size_t maxFrameSize = kDefaultMaxFrameSize);

    void Feed(ByteSpan bytes);

    /// The next complete message. Nothing when more bytes are needed or the stream has failed.
    std::optional<CNetMessage> Next();

    bool Failed() const { return m_failed; }

    /// Whether bytes of a frame that is not complete yet have arrived.
    bool HasPartialFrame() const { return !m_failed && m_buffer.size() > m_consumed; }

    /// Applies from the frame that is being read.
    void SetMaxFrameSize(std::size_t size) { m_maxFrameSize = size; }

    /// Gives back the memory of a buffer that has grown large, also while it holds part of a frame. The stream fails.
    void Release();

private:
    /// A plain frame states no length, so it is measured element by element as it arrives.
    struct PlainProgress {
        std::size_t size = 0;
        std::size_t elements = 0;
    };

    std::optional<std::size_t> MeasureFrame(ByteSpan bytes);
    std::optional<std::size_t> MeasurePlainFrame(ByteSpan bytes);
    CNetMessage ParseFrame(ByteSpan frame) const;
    void DropConsumedBytes();

    CDesKey m_key;
    std::size_t m_maxFrameSize;
    Bytes m_buffer;
    std::size_t m_consumed = 0;
    PlainProgress m_plain;
    bool m_failed = false;
};

}  // namespace gk::msg
