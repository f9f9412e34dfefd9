#include <algorithm>
#include <array>

#include "platform/bytes.h"
#include "termlink/command.h"
#include "termlink/pictures.h"
#include "termlink/terminal_link.h"

namespace gk::termlink {
namespace {

using enum TerminalCommand;
using msg::CNetReader;

bool IsMenuSize(std::uint32_t count) {
    return count >= 1 && count <= kMaxCustomMenuItems;
}

// Timezones and holiday lists travel as their count, then one element for each.
template <class Entry>
void AddEntries(CCommand& command, const std::array<Entry, kTimezoneCount>& entries) {
    command.Number(kTimezoneCount);
    for (const Entry& entry : entries) {
        command.Buffer(AsBytes(entry));
    }
}

template <class Entry>
bool ReadEntries(CNetReader& reader, std::uint32_t& count, std::array<Entry, kTimezoneCount>& entries) {
    count = reader.ReadNumber();
    return count <= entries.size() && std::all_of(entries.begin(), entries.begin() + count, [&](Entry& entry) {
               return TakeRecord(reader.ReadBuffer(), entry) == kOk;
           });
}

template <class Table>
ResultCode SendTimezones(NodeId node, TerminalCommand id, Table* table) {
    if (!IsValidNodeId(node) || !table) return GKCOMSVR_ERR_INVALID_PARAM;
    table->Renumber();
    CCommand command(node, id);
    AddEntries(command.Number(table->version), table->timezones);
    AddEntries(command, table->holidays);
    return command.Send();
}

template <class Table>
ResultCode FetchTimezones(NodeId node, TerminalCommand id, Table* table) {
    if (!IsValidNodeId(node) || !table) return GKCOMSVR_ERR_INVALID_PARAM;
    *table = Table();
    return CCommand(node, id).Send([&](CNetReader& reader) {
        Table arrived{.version = reader.ReadNumber()};
        if (!ReadEntries(reader, arrived.timezoneCount, arrived.timezones) ||
            !ReadEntries(reader, arrived.holidayCount, arrived.holidays)) {
            return GKCOMSVR_ERR_PARAM_OVERFLOW;
        }
        *table = arrived;
        return kOk;
    });
}

}  // namespace

ResultCode GKCOM_SetTerminalInitInfo(NodeId node, const GKTerminalInitInfo* info) {
    return CCommand(node, SetInitInfo).Records(info).Send();
}

ResultCode GKCOM_GetTerminalInitInfo(NodeId node, GKTerminalInitInfo* info) {
    return CCommand(node, GetInitInfo).Fetch(info);
}

ResultCode GKCOM_SetTerminal(NodeId node, const GKTerminalSettings* settings) {
    return CCommand(node, SetSettings).Records(settings).Send();
}

ResultCode GKCOM_GetTerminal(NodeId node, GKTerminalSettings* settings) {
    return CCommand(node, GetSettings).Fetch(settings);
}

ResultCode GKCOM_SetTerminal2(NodeId node, const GKTerminalSettings2* settings) {
    return CCommand(node, SetSettings2).Records(settings).Send();
}

ResultCode GKCOM_GetTerminal2(NodeId node, GKTerminalSettings2* settings) {
    return CCommand(node, GetSettings2).Fetch(settings);
}

ResultCode GKCOM_SetSensor(NodeId node, const GKSensorSettings* settings) {
    return CCommand(node, SetSensor).Records(settings).Send();
}

ResultCode GKCOM_GetSensor(NodeId node, GKSensorSettings* settings) {
    return CCommand(node, GetSensor).Fetch(settings);
}

ResultCode GKCOM_SetTerminalTZMinute(NodeId node, const GKTZMinuteTable* table) {
    return CCommand(node, SetMinuteTable).Records(table).Send();
}

ResultCode GKCOM_GetTerminalTZMinute(NodeId node, GKTZMinuteTable* table) {
    return CCommand(node, GetMinuteTable).Fetch(table);
}

ResultCode GKCOM_SetTerminalStatus(NodeId node, NodeStatus status) {
    return CCommand(node, SetStatus).Number(static_cast<std::uint32_t>(status)).Send();
}

ResultCode GKCOM_GetTerminalStatus(NodeId node, NodeStatus* status) {
    return CCommand(node, GetStatus).FetchNumber(status);
}

ResultCode GKCOM_SetTerminalTime(NodeId node, const GKTerminalTime* time, bool wait) {
    return CCommand(node, SetTime).Records(time).Wait(wait).Send();
}

ResultCode GKCOM_GetTerminalTime(NodeId node, GKTerminalTime* time) {
    return CCommand(node, GetTime).Fetch(time);
}

ResultCode GKCOM_SetTerminalAPBValue(NodeId node, std::uint32_t value, bool wait) {
    return CCommand(node, SetApbValue).Number(value).Wait(wait).Send();
}

ResultCode GKCOM_GetTerminalAPBValue(NodeId node, std::uint32_t* value) {
    return CCommand(node, GetApbValue).FetchNumber(value);
}

ResultCode GKCOM_SetTerminalTimezone(NodeId node, GKTimezoneTable* table) {
    return SendTimezones(node, SetTimezones, table);
}

ResultCode GKCOM_GetTerminalTimezone(NodeId node, GKTimezoneTable* table) {
    return FetchTimezones(node, GetTimezones, table);
}

ResultCode GKCOM_SetTerminalTimezone2(NodeId node, GKTimezoneTable2* table) {
    return SendTimezones(node, SetTimezones2, table);
}

ResultCode GKCOM_GetTerminalTimezone2(NodeId node, GKTimezoneTable2* table) {
    return FetchTimezones(node, GetTimezones2, table);
}

ResultCode GKCOM_SetLogo(NodeId node, const GKLogoBitmap* bitmap) {
    if (!IsValidNodeId(node) || !bitmap) return GKCOMSVR_ERR_INVALID_PARAM;
    const std::optional<GKTerminalLogo> logo = BitmapToLogo(*bitmap);
    return logo ? CCommand(node, SetLogo).Records(&*logo).Send() : GKCOMSVR_ERR_CONVERTLOGO_BMPTOLCD;
}

ResultCode GKCOM_GetLogo(NodeId node, GKLogoBitmap* bitmap) {
    GKTerminalLogo logo{};
    const ResultCode result = CCommand(node, GetLogo).Require(bitmap).Fetch(&logo);
    if (result == kOk) *bitmap = LogoToBitmap(logo);
    return result;
}

ResultCode GKCOM_SetTerminal_CustomMenu2(NodeId node, std::uint32_t count, const GKCustomMenuItem* items,
                                         std::uint32_t menu) {
    return CCommand(node, SetCustomMenu)
        .Require(IsMenuSize(count) && menu < kCustomMenuCount)
        .Number(menu)
        .Number(count)
        .Records(items, count)
        .Send();
}

ResultCode GKCOM_GetTerminal_CustomMenu2(NodeId node, std::uint32_t count, GKCustomMenuItem* items,
                                         std::uint32_t menu) {
    return CCommand(node, GetCustomMenu).Require(items && IsMenuSize(count)).Number(menu).Send([&](CNetReader& reader) {
        reader.ReadNumber();
        const auto all = reader.ReadPadded<std::array<GKCustomMenuItem, kMaxCustomMenuItems>>();
        std::copy_n(all.begin(), count, items);
        return kOk;
    });
}

ResultCode GKCOM_GetTerminal_CustomMenuSize2(NodeId node, std::uint32_t* count, std::uint32_t menu) {
    return CCommand(node, GetCustomMenuSize).Number(menu).FetchNumber(count);
}

}  // namespace gk::termlink
