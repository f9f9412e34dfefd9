#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>

#include "framing/frame.h"
#include "framing/socket/hx_socket_server.h"

namespace gk::framing {

/// A number that a frame can carry by itself: one, two or four bytes.
template <class T>
concept FrameNumber = std::integral<T> && sizeof(T) <= sizeof(std::uint32_t);

/// The interface of GKHxSocketProtocol: sends and parses frames (see frame.h), or passes raw packets through.
///
/// An object is cheap enough to make one for each packet, and belongs to one thread at a time. A null connection or
/// server means the object's own. A send blocks as `CHxSocket::SendPacket` does and returns its result, so 0 when
/// nothing was sent, or else `kOutOfMemory`.
class GK_EXPORT CHxSocketProtocol {
public:
    static constexpr std::uint32_t kOutOfMemory = 0xFFFFFFFF;

    explicit CHxSocketProtocol(CHxSocketManager* connection = nullptr);
    explicit CHxSocketProtocol(CHxSocketServer* server);

    /// The last packet of the object's connection, as it came. The buffer needs room for `GetDataSize` bytes.
    std::uint32_t GetDataSize() const;
    void GetData(std::uint8_t* buffer) const;

    /// Sends the bytes as they are. An object that is set to encipher refuses. It is a template so that the command 0
    /// of a framed send cannot be taken for a null pointer.
    template <class Data>
    std::uint32_t Send(const Data* data, std::uint32_t length, CHxSocketManager* connection = nullptr) const {
        return SendRaw(data, length, connection);
    }

    /// Takes a frame apart into the fields below. One that is refused changes only `m_wFlag`, and one of fewer than
    /// four bytes not even that.
    bool Parse(const std::uint8_t* buffer, std::uint32_t length);

    /// The same for the last packet of the object's connection.
    bool Parse();

    /// Sends one frame.
    std::uint32_t Send(std::uint32_t command, const void* data, std::uint32_t length,
                       CHxSocketManager* connection = nullptr) const;

    /// Sends a frame to each client whose user data is `user`, whatever the letter case, or to all for a null name.
    /// Stops at the first failure, and returns the last result.
    std::uint32_t SendToUser(const char* user, std::uint32_t command, const void* data, std::uint32_t length,
                             CHxSocketServer* server = nullptr) const;

    /// The payload is the number's own bytes.
    template <FrameNumber Number>
    std::uint32_t Send(std::uint32_t command, Number value, CHxSocketManager* connection = nullptr) const {
        return Send(command, &value, sizeof value, connection);
    }

    template <FrameNumber Number>
    std::uint32_t SendToUser(const char* user, std::uint32_t command, Number value,
                             CHxSocketServer* server = nullptr) const {
        return SendToUser(user, command, &value, sizeof value, server);
    }

    /// The payload is the text with its terminator. As templates they leave `nullptr, 0` to mean no payload.
    template <std::same_as<char> Char>
    std::uint32_t Send(std::uint32_t command, const Char* text, CHxSocketManager* connection = nullptr) const {
        return text ? Send(command, text, std::strlen(text) + 1, connection) : 0;
    }

    template <std::same_as<char> Char>
    std::uint32_t SendToUser(const char* user, std::uint32_t command, const Char* text,
                             CHxSocketServer* server = nullptr) const {
        return text ? SendToUser(user, command, text, std::strlen(text) + 1, server) : 0;
    }

    FrameHeader m_wFlag = kPlainFrame;
    std::uint32_t m_dwCommand = 0;
    std::unique_ptr<std::uint8_t[]> m_pData;  ///< Null when the payload is empty.
    std::uint32_t m_dwDataSize = 0;

    /// The header of the frames that are sent. Any but `kPlainFrame` enciphers them.
    std::uint32_t m_dwSendMode = kPlainFrame;

    CHxSocketManager* m_pManager = nullptr;  ///< Not owned.
    CHxSocketServer* m_pServer = nullptr;    ///< Not owned.

    /// Starts as the setting `GK_FRAMING_KEY`, which is read once in a process.
    FramingKey m_Key{};

protected:
    void InitValue(CHxSocketManager* connection, CHxSocketServer* server);

private:
    ByteSpan LastPacket() const;
    std::uint32_t SendRaw(const void* data, std::uint32_t length, CHxSocketManager* connection) const;
};

}  // namespace gk::framing
