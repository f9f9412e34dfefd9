#pragma once

#include <optional>

#include "msg/net_codec.h"
#include "platform/descriptor.h"

namespace gk::msg {

/// One end of a connection that sends and receives whole messages: what a client needs.
///
/// One thread may send while another receives. It treats the control messages like any other. Its time-outs are real
/// time.
class CNetSocket {
public:
    /// Takes a connected, non-blocking socket, as `ConnectTcp` and `AcceptTcp` give.
    CNetSocket(CDescriptor socket, const CDesKey& key, std::size_t maxFrameSize = kDefaultMaxFrameSize);

    /// For `poll`. Before waiting on it, call `ReceiveMessage` until it gives nothing: messages may be buffered.
    const CDescriptor& Descriptor() const { return m_socket; }

    /// False when the connection has ended or takes no byte for `timeout`.
    bool SendMessage(const CNetMessage& message, NetMode mode, Duration timeout) const;

    /// The next message, if it has arrived or does so within `timeout`.
    std::optional<CNetMessage> ReceiveMessage(Duration timeout = Duration::zero());

    /// Whether `ReceiveMessage` has met the end of the stream, an error or a frame above the size limit. It has given
    /// every message before that.
    bool HasEnded() const { return m_ended; }

    /// How many bytes have been read from the socket.
    std::uint64_t BytesReceived() const { return m_bytesReceived; }

    /// The next message among the bytes that have been read already.
    std::optional<CNetMessage> NextBuffered();

    /// Reads once from the socket, without waiting. False when that gave no byte. Call it only after `NextBuffered`
    /// has given nothing.
    bool Fill();

    /// Whether part of the next frame has been read.
    bool HasPartialFrame() const { return m_decoder.HasPartialFrame(); }

    /// The limit for the frame that is being read and those after it.
    void SetMaxFrameSize(std::size_t size) { m_decoder.SetMaxFrameSize(size); }

    /// Ends receiving and gives back what the buffered bytes took.
    void ReleaseReceived();

protected:
    const CDesKey& Key() const { return m_key; }

private:
    CDescriptor m_socket;
    CDesKey m_key;
    CNetDecoder m_decoder;
    std::uint64_t m_bytesReceived = 0;
    bool m_ended = false;
};

}  // namespace gk::msg
