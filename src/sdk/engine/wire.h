#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "msg/net_message.h"
#include "msg/net_reader.h"
#include "protocol/timezone_records.h"
#include "protocol/user_records.h"
#include "sdk/collection.h"
#include "sdk/engine/image_files.h"
#include "sdk/text_argument.h"

// The wire form of each type that a request takes (`Put`) or a reply gives (`Take`). A number travels as L, a bool as
// I and a record as B, in the notation of protocol/console_requests.h.

namespace gk::sdk {

/// The few numbers that travel as I or as D.
inline msg::CNetMessageData AsFlag(std::int32_t value) {
    return {msg::NetDataType::Flag, static_cast<std::uint32_t>(value)};
}
inline msg::CNetMessageData AsUnsigned(std::uint32_t value) {
    return {msg::NetDataType::Unsigned, value};
}

template <Record T>
void Put(msg::CNetMessage& request, const T& value) {
    if constexpr (std::is_class_v<T>) {
        request.AddRecord(value);
    } else {
        using msg::NetDataType;
        request.Add(std::is_same_v<T, bool> ? NetDataType::Flag : NetDataType::Long, static_cast<std::uint32_t>(value));
    }
}

void Put(msg::CNetMessage& request, const msg::CNetMessageData& element);
void Put(msg::CNetMessage& request, std::string_view text);
void Put(msg::CNetMessage& request, const TextArgument& text);
void Put(msg::CNetMessage& request, ByteSpan bytes);
void Put(msg::CNetMessage& request, const ListWindow& window);
void Put(msg::CNetMessage& request, const GKDB_USERFPINFO& fingerprint);
void Put(msg::CNetMessage& request, const GreyImage& image);

/// Without its version, which the server keeps itself.
void Put(msg::CNetMessage& request, const GKTimezoneTable2& set);

/// Each is false when the reply lacks what it should hold. No size in a reply is believed beyond what arrived.
template <Record T>
bool Take(msg::CNetReader& reply, T& value) {
    if constexpr (std::is_class_v<T>) {
        value = reply.Read<T>();
    } else {
        value = static_cast<T>(reply.ReadNumber());
    }
    return reply.Ok();
}

bool Take(msg::CNetReader& reply, Bytes& bytes);
bool Take(msg::CNetReader& reply, TerminalCounts& counts);
bool Take(msg::CNetReader& reply, GKDB_USERFPINFO& fingerprint);
bool Take(msg::CNetReader& reply, GreyImage& image);
bool Take(msg::CNetReader& reply, GKTimezoneTable& set);
bool Take(msg::CNetReader& reply, GKTimezoneTable2& set);

/// Appends a reply's rows to `rows`, `limit` of them at most.
bool TakeRows(msg::CNetReader& reply, std::size_t rowSize, std::size_t limit, Bytes& rows);

}  // namespace gk::sdk
