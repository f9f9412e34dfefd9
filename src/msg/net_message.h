#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/bytes.h"

namespace gk::msg {

/// The server stops listening.
inline constexpr std::uint32_t NETMSG_SERVER_STOP = 0xFFFFFFFF;
/// A client's ping, which the server sends back.
inline constexpr std::uint32_t NETMSG_CLIENT_PING = 0xFFFFFFFE;
/// The server's ping, with its tick count, which the client sends back.
inline constexpr std::uint32_t NETMSG_SERVER_PING = 0xFFFFFFFD;
/// The client is about to close its connection.
inline constexpr std::uint32_t NETMSG_CLIENT_CLOSE = 0xFFFFFFFC;
/// The server is about to drop the connection.
inline constexpr std::uint32_t NETMSG_SERVER_DROP = 0xFFFFFFFB;

/// The code of an element. A peer can send any other byte too; everything but a text and a buffer is a 32-bit number.
enum class NetDataType : std::uint8_t {
    Int = 4,
    Flag = 5,
    Unsigned = 6,  ///< Tags, result codes and every number of the terminal protocol.
    Long = 7,
    Text = 10,
    Buffer = 11,
};

using CNetDataBuffer = Bytes;

/// One element of a message: a number, a text or a buffer. By default an empty text.
class CNetMessageData {
public:
    CNetMessageData() = default;
    CNetMessageData(NetDataType type, std::uint32_t value) : m_type(type), m_value(value) {}

    /// The text ends at its first zero byte, if it has one.
    explicit CNetMessageData(std::string_view text);
    explicit CNetMessageData(ByteSpan bytes);

    NetDataType GetType() const { return m_type; }
    bool IsNumber() const { return m_type != NetDataType::Text && m_type != NetDataType::Buffer; }

    /// Of a text, its length with the terminator; of a number, the width that its code stands for.
    std::size_t GetSize() const;

    /// Each is zero or empty for an element of another kind.
    std::uint32_t Value() const { return m_value; }
    std::string_view Text() const { return m_type == NetDataType::Text ? BytesAsText(m_content) : std::string_view(); }
    ByteSpan Buffer() const { return m_type == NetDataType::Buffer ? ByteSpan(m_content) : ByteSpan(); }

    /// Appends the element's wire form.
    void Serialize(Bytes& stream) const;

    bool operator==(const CNetMessageData&) const = default;

private:
    NetDataType m_type = NetDataType::Text;
    std::uint32_t m_value = 0;
    CNetDataBuffer m_content;
};

/// What every link of the system carries: an id and a list of typed elements. A plain value, for one thread at a time.
///
///     CNetMessage request(id);
///     request.Add(NetDataType::Long, node).Add(userId).AddRecord(settings).AddNumber(tag);
///
/// `GetAt` and `GetNext` are lenient and silent. To learn whether a message was complete, read it with a `CNetReader`.
class CNetMessage {
public:
    CNetMessage() = default;
    explicit CNetMessage(std::uint32_t id, std::vector<CNetMessageData> elements = {});

    template <class Id>
    requires std::is_enum_v<Id>
    explicit CNetMessage(Id id) : m_id(static_cast<std::uint32_t>(id)) {}

    std::uint32_t GetId() const { return m_id; }
    int GetNbElements() const { return static_cast<int>(m_elements.size()); }
    std::span<const CNetMessageData> Elements() const { return m_elements; }

    /// The last element if it is `Unsigned`: a request's tag, which its reply echoes. Otherwise 0.
    std::uint32_t Tag() const { return HasTag() ? m_elements.back().Value() : 0; }
    bool HasTag() const { return !m_elements.empty() && m_elements.back().GetType() == NetDataType::Unsigned; }

    CNetMessage& Add(CNetMessageData element);
    CNetMessage& Add(NetDataType numberType, std::uint32_t value) { return Add(CNetMessageData(numberType, value)); }
    CNetMessage& Add(std::string_view text) { return Add(CNetMessageData(text)); }
    CNetMessage& Add(ByteSpan bytes) { return Add(CNetMessageData(bytes)); }
    CNetMessage& AddNumber(std::uint32_t value) { return Add(NetDataType::Unsigned, value); }

    template <Record T>
    CNetMessage& AddRecord(const T& record) {
        return Add(AsBytes(record));
    }

    /// One buffer that holds the records of an array, vector or span back to back.
    template <class Range>
    CNetMessage& AddRecords(const Range& records) {
        static_assert(Record<typename Range::value_type>);
        return Add(ByteSpan(reinterpret_cast<const std::uint8_t*>(records.data()), std::span(records).size_bytes()));
    }

    /// `Text` and 0 for an index outside the list.
    NetDataType GetElementType(int index) const;
    std::size_t GetElementSize(int index) const;

    /// An index outside the list leaves the output alone. An element of another kind reads as zero or as an empty
    /// text, and leaves a buffer alone. A buffer takes as many bytes as both have.
    void GetAt(int index, std::uint32_t& value) const;
    void GetAt(int index, std::int32_t& value) const;
    void GetAt(int index, std::string& text) const;
    void GetAt(int index, MutableByteSpan buffer) const;

    /// `GetAt` the read position, which then advances, also beyond the end.
    template <class Output>
    void GetNext(Output&& output) {
        GetAt(m_readPosition++, output);
    }
    void ResetReadPosition() { m_readPosition = 0; }

    /// The read position does not count.
    bool operator==(const CNetMessage& other) const { return m_id == other.m_id && m_elements == other.m_elements; }

private:
    const CNetMessageData* Find(int index) const;

    std::uint32_t m_id = 0;
    int m_readPosition = 0;
    std::vector<CNetMessageData> m_elements;
};

}  // namespace gk::msg
