#include "server/console_port/requests/timezone_requests.h"

#include <algorithm>

#include "protocol/node_flags.h"
#include "server/access/timezone_store.h"
#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server::console_port {
namespace {

bool TakesMinuteTable(const Services& services, NodeId node) {
    const NodeState state = services.terminals.Get(node);
    return state.model.CheckTzMinuteSupport(state.login.firmware);
}

ResultCode NodeOrServer(const Request& request) {
    return request.PeekNode() == kServerNode ? kOk : ValidNode(request);
}

ResultCode MayStoreOnServer(const Request& request) {
    return request.PeekNode() == kServerNode ? request.console.Check(kToStoreServerTimezones) : kOk;
}

template <class Entry>
void AddEntries(msg::CNetMessage& payload, const std::array<Entry, kTimezoneCount>& entries) {
    payload.AddNumber(kTimezoneCount);
    for (const Entry& entry : entries) {
        payload.AddRecord(entry);
    }
}

/// Reads a count and the entries that follow it, however many. The count is 0 when some of its entries are missing.
template <class Entry>
std::uint32_t ReadEntries(msg::CNetReader& arguments, std::array<Entry, kTimezoneCount>& entries) {
    const std::uint32_t count = arguments.ReadNumber();
    std::uint32_t sent = 0;
    for (; sent < entries.size(); ++sent) {
        msg::CNetReader ahead = arguments;
        const auto entry = ahead.Read<Entry>();
        if (!ahead.Ok()) break;
        entries[sent] = entry;
        arguments = ahead;
    }
    return sent < count ? 0 : count;
}

ResultCode FetchTimezones(const Request& request, NodeId node, GKTimezoneTable2& set) {
    request.console.SendBusyNotice(node, Patience::Command);
    if (request.services.terminals.Get(node).model.IsSecondGeneration()) {
        return termlink::GKCOM_GetTerminalTimezone2(node, &set);
    }
    GKTimezoneTable firstForm;
    const ResultCode result = termlink::GKCOM_GetTerminalTimezone(node, &firstForm);
    set = ToSecondForm(firstForm);
    return result;
}

ResultCode GetTimezones(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    GKTimezoneTable2 set = request.services.timezones.Timezones();
    const ResultCode result = node == kServerNode ? kOk : FetchTimezones(request, node, set);
    if (result != kOk) return result;

    request.payload.AddNumber(set.version);
    AddEntries(request.payload, set.timezones);
    AddEntries(request.payload, set.holidays);
    return kOk;
}

ResultCode StoreTimezones(Request& request) {
    GKTimezoneTable2 set;
    set.timezoneCount = ReadEntries(request.arguments, set.timezones);
    set.holidayCount = ReadEntries(request.arguments, set.holidays);
    set.Renumber();
    const bool holidaysExist = std::ranges::all_of(set.holidays, &GKHolidayList::HasCalendarDates);
    if (!ValidateTimezoneSet(set) || !holidaysExist) return GKSERVER_ERROR_TIMEZONEFILE;
    if (const ResultCode result = request.services.timezones.Store(request.Database(), set); result != kOk)
        return result;

    request.services.terminals.UpdateAll([](NodeState& state) {
        if (state.status != NodeStatus::None) state.SetFlag(kNodeFlagTimezonesDiffer, true);
    });
    return kOk;
}

ResultCode SetTimezones(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    if (node == kServerNode) return StoreTimezones(request);
    request.console.SendBusyNotice(node, Patience::Command);
    return SendTimezones(request.services, node);
}

void AboutTimezones(const Request& request, ActionEntry& entry) {
    if (request.PeekNode() == kServerNode) return;
    entry = {LogKind::TerminalOption, SystemCategory::Terminal, SystemAction::TimezonesSent};
    AboutNode(request, entry);
}

ResultCode GetMinuteTable(Request& request) {
    const NodeId node = request.PeekNode();
    if (node != kServerNode && TakesMinuteTable(request.services, node)) {
        return Get<termlink::GKCOM_GetTerminalTZMinute>(request);
    }
    request.payload.AddRecord(node == kServerNode ? request.services.timezones.Minutes() : GKTZMinuteTable());
    return kOk;
}

ResultCode SetMinuteTable(Request& request) {
    const NodeId node = request.arguments.ReadSigned();
    if (node != kServerNode) {
        request.console.SendBusyNotice(node, Patience::Command);
        return SendMinuteTable(request.services, node);
    }
    const auto table = request.arguments.Read<GKTZMinuteTable>();
    return request.arguments.Ok() ? request.services.timezones.Store(request.Database(), table) : kBadRequest;
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_TIMEZONE, .gates = {NodeOrServer}, .handle = GetTimezones},
    {.id = PVREQ_SET_TIMEZONE,
     .gates = {NodeOrServer, MayStoreOnServer},
     .handle = SetTimezones,
     .log = LogRule{LogKind::SystemOption, SystemCategory::System, SystemAction::TimezonesUpdated, AboutTimezones}},
    {.id = PVREQ_GET_TZ_MINUTE_SET, .gates = {NodeOrServer}, .handle = GetMinuteTable},
    {.id = PVREQ_SET_TZ_MINUTE_SET, .gates = {NodeOrServer, MayStoreOnServer}, .handle = SetMinuteTable},
};

}  // namespace

std::span<const Route> TimezoneRoutes() {
    return kRoutes;
}

ResultCode SendTimezones(const Services& services, NodeId node) {
    GKTimezoneTable2 set = services.timezones.Timezones();
    GKTimezoneTable firstForm = ToFirstForm(set);
    const ResultCode result = services.terminals.Get(node).model.IsSecondGeneration()
                                  ? termlink::GKCOM_SetTerminalTimezone2(node, &set)
                                  : termlink::GKCOM_SetTerminalTimezone(node, &firstForm);

    // Another console may have stored a newer set meanwhile.
    if (result == kOk && set.version == services.timezones.Revision()) {
        services.terminals.Update(node, [](NodeState& state) { state.SetFlag(kNodeFlagTimezonesDiffer, false); });
    }
    return result;
}

ResultCode SendMinuteTable(const Services& services, NodeId node) {
    if (!TakesMinuteTable(services, node)) return kOk;
    const GKTZMinuteTable table = services.timezones.Minutes();
    return termlink::GKCOM_SetTerminalTZMinute(node, &table);
}

}  // namespace gk::server::console_port
