#include "framing/hx_socket_protocol.h"

#include <algorithm>
#include <new>

#include "platform/text.h"

namespace gk::framing {
namespace {

constexpr std::uint32_t kShortestFrameWithFlag = 4;

/// Nothing for a length without bytes, or more than a packet can hold.
std::optional<ByteSpan> Sendable(const void* data, std::uint32_t length) {
    if ((!data && length > 0) || length > kMaxPacketSize) return std::nullopt;
    return ByteSpan(static_cast<const std::uint8_t*>(data), length);
}

std::unique_ptr<std::uint8_t[]> CopyOf(ByteSpan bytes) {
    if (bytes.empty()) return nullptr;
    auto copy = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size());
    std::ranges::copy(bytes, copy.get());
    return copy;
}

bool BelongsTo(const CHxSocketManager& client, const char* user) {
    return !user || (client.UserData() && EqualsIgnoringCase(client.UserData()->text, user));
}

}  // namespace

CHxSocketProtocol::CHxSocketProtocol(CHxSocketManager* connection) {
    InitValue(connection, nullptr);
}

CHxSocketProtocol::CHxSocketProtocol(CHxSocketServer* server) {
    InitValue(nullptr, server);
}

void CHxSocketProtocol::InitValue(CHxSocketManager* connection, CHxSocketServer* server) {
    static const FramingKey configuredKey = LoadFramingKey();
    m_pManager = connection;
    m_pServer = server;
    m_Key = configuredKey;
}

ByteSpan CHxSocketProtocol::LastPacket() const {
    return m_pManager ? m_pManager->LastPacket() : ByteSpan();
}

std::uint32_t CHxSocketProtocol::GetDataSize() const {
    return LastPacket().size();
}

void CHxSocketProtocol::GetData(std::uint8_t* buffer) const {
    std::ranges::copy(LastPacket(), buffer);
}

std::uint32_t CHxSocketProtocol::SendRaw(const void* data, std::uint32_t length, CHxSocketManager* connection) const {
    if (!connection) connection = m_pManager;
    const std::optional<ByteSpan> packet = Sendable(data, length);
    return connection && packet && m_dwSendMode == kPlainFrame ? connection->SendPacket(*packet) : 0;
}

bool CHxSocketProtocol::Parse(const std::uint8_t* buffer, std::uint32_t length) {
    if (!buffer || length < kShortestFrameWithFlag) return false;
    const ByteSpan frame(buffer, length);
    m_wFlag = ReadPaddedRecord<FrameHeader>(frame);
    try {
        const std::optional<FrameContent> content = ReadFrame(frame, m_Key);
        if (!content) return false;
        m_pData = CopyOf(content->payload);
        m_dwDataSize = content->payload.size();
        m_dwCommand = content->command;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CHxSocketProtocol::Parse() {
    return Parse(LastPacket().data(), GetDataSize());
}

std::uint32_t CHxSocketProtocol::Send(std::uint32_t command, const void* data, std::uint32_t length,
                                      CHxSocketManager* connection) const {
    if (!connection) connection = m_pManager;
    const std::optional<ByteSpan> payload = Sendable(data, length);
    if (!connection || !payload) return 0;
    try {
        const std::optional<Bytes> frame = BuildFrame(m_dwSendMode, command, *payload, m_Key);
        return frame ? connection->SendPacket(*frame) : 0;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

std::uint32_t CHxSocketProtocol::SendToUser(const char* user, std::uint32_t command, const void* data,
                                            std::uint32_t length, CHxSocketServer* server) const {
    if (!server) server = m_pServer;
    if (!server) return 0;
    try {
        std::uint32_t result = 0;
        for (CHxSocketManager* client : server->Clients()) {
            if (!BelongsTo(*client, user)) continue;
            result = Send(command, data, length, client);
            if (result == 0 || result == kOutOfMemory) break;
        }
        return result;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

}  // namespace gk::framing
