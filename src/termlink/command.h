#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "msg/net_reader.h"
#include "protocol/template_packing.h"
#include "termlink/command_table.h"
#include "termlink/link_app.h"

namespace gk::termlink {

/// One command from an export's arguments to its result:
///
///     return CCommand(node, GetUserProperty).UserId(userId).Fetch(property);
///
/// The first argument that is refused becomes the result, and nothing is sent. No member throws.
class CCommand {
public:
    CCommand(NodeId node, TerminalCommand id);

    CCommand& Require(bool valid) { return valid ? *this : Fail(GKCOMSVR_ERR_INVALID_PARAM); }
    CCommand& Fail(ResultCode result);

    CCommand& Number(std::uint32_t value);
    CCommand& Buffer(ByteSpan bytes);
    CCommand& UserId(std::string_view userId) { return Require(!userId.empty()).Text<GKUserID>(userId); }
    CCommand& Templates(const GKFingerprintBlock* templates, TemplatePacking packing);

    template <class Field>
    CCommand& Text(std::string_view text) {
        const Field field(text);
        return Require(field == text).Buffer(AsBytes(field));
    }

    template <Record T>
    CCommand& Records(const T* first, std::size_t count = 1) {
        if (!first) return Require(false);
        return Buffer({reinterpret_cast<const std::uint8_t*>(first), count * sizeof(T)});
    }

    /// The target may be null.
    CCommand& WatchedBy(const GKProgressTarget* target);

    /// Without a wait the result only says whether the command was sent.
    CCommand& Wait(bool wait);

    /// The library's failure, or else the terminal's result code.
    ResultCode Send();

    /// After `kOk` from the terminal, the result is what `read` makes of the data in its reply.
    template <class Read>
    ResultCode Send(Read read) {
        if (const ResultCode result = Send(); result != kOk) return result;
        auto reader = msg::CNetReader::WithoutTag(m_reply);
        reader.ReadNumber();
        return Guarded([&] { return read(reader); });
    }

    template <Record T>
    ResultCode Fetch(T* record);

    template <class T>
    ResultCode FetchNumber(T* number) {
        return Require(number).Send([&](msg::CNetReader& reader) {
            *number = static_cast<T>(reader.ReadNumber());
            return kOk;
        });
    }

    /// For a reply of a count and that many records. `count` may be null.
    template <Record T>
    ResultCode FetchList(T* records, std::uint32_t capacity, std::uint32_t* count);

private:
    template <class Step>
    CCommand& Extend(Step step);

    const NodeId m_node;
    const CommandDescriptor m_descriptor;
    CommandOptions m_options;
    ResultCode m_failure = kOk;
    msg::CNetMessage m_request;
    msg::CNetMessage m_reply;
};

/// Fills a record from the bytes of a reply, and with zeros behind them. Leaves it alone when they are too many.
template <Record T>
ResultCode TakeRecord(ByteSpan bytes, T& record) {
    if (bytes.size() > sizeof(T)) return GKCOMSVR_ERR_PARAM_OVERFLOW;
    record = ReadPaddedRecord<T>(bytes);
    return kOk;
}

template <Record T>
ResultCode CCommand::Fetch(T* record) {
    return Require(record).Send([&](msg::CNetReader& reader) { return TakeRecord(reader.ReadBuffer(), *record); });
}

template <Record T>
ResultCode CCommand::FetchList(T* records, std::uint32_t capacity, std::uint32_t* count) {
    return Require(records).Send([&](msg::CNetReader& reader) {
        const std::uint32_t announced = reader.ReadNumber();
        const std::vector<T> arrived = reader.ReadAll<T>();
        if (announced > capacity || arrived.size() > capacity) return GKCOMSVR_ERR_PARAM_OVERFLOW;
        std::ranges::copy(arrived, records);
        if (count) *count = std::min(announced, static_cast<std::uint32_t>(arrived.size()));
        return kOk;
    });
}

}  // namespace gk::termlink
