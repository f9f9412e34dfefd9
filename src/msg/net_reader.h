#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "msg/net_message.h"

namespace gk::msg {

/// Reads a message's elements in order, and remembers whether they were what was asked for.
///
/// An element that is missing or of another kind reads as zero or empty, so a caller reads all it needs and asks `Ok`
/// once. The message must outlive the reader and the views that it hands out.
class CNetReader {
public:
    explicit CNetReader(const CNetMessage& message) : m_rest(message.Elements()) {}

    /// Stops before the tag, so that it is never taken for a missing argument.
    static CNetReader WithoutTag(const CNetMessage& message);

    /// A number of any code.
    std::uint32_t ReadNumber();
    std::int32_t ReadSigned() { return static_cast<std::int32_t>(ReadNumber()); }
    std::string_view ReadText();
    ByteSpan ReadBuffer();

    /// A shorter buffer fills the record's beginning and the rest is zero; a longer one is cut. Both count as `Ok`.
    template <Record T>
    T ReadPadded() {
        return ReadPaddedRecord<T>(ReadBuffer());
    }

    /// The same, but a buffer that is shorter than the record is not `Ok`.
    template <Record T>
    T Read() {
        const ByteSpan bytes = ReadBuffer();
        if (bytes.size() < sizeof(T)) m_ok = false;
        return ReadPaddedRecord<T>(bytes);
    }

    /// The whole records that one buffer holds back to back.
    template <Record T>
    std::vector<T> ReadAll() {
        std::vector<T> records;
        for (ByteSpan bytes = ReadBuffer(); bytes.size() >= sizeof(T); bytes = bytes.subspan(sizeof(T))) {
            records.push_back(ReadPaddedRecord<T>(bytes));
        }
        return records;
    }

    std::size_t Remaining() const { return m_rest.size(); }
    bool Ok() const { return m_ok; }

private:
    const CNetMessageData& Take();

    std::span<const CNetMessageData> m_rest;
    bool m_ok = true;
};

}  // namespace gk::msg
