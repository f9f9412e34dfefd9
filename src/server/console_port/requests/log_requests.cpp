#include <fmt/core.h>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"

namespace gk::server::console_port {
namespace {

ResultCode CountLoginEvents(Request& request) {
    auto query = request.arguments.ReadPadded<GKDB_LOGINLOGQUERY>();
    const auto scope = request.arguments.ReadPadded<std::uint32_t>();
    std::int32_t count = 0;
    const ResultCode result = db::GKDB_GetLoginEventLogCount(request.Db(), &query, &count, scope, nullptr);
    if (result == kOk) request.payload.Add(msg::NetDataType::Long, count);
    return result;
}

/// The last argument of one request is the scope. That of the other is a mark for the events that it is given.
ResultCode ListLoginEvents(Request& request) {
    const bool marks = request.message.GetId() == PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED;
    auto query = request.arguments.ReadPadded<GKDB_LOGINLOGQUERY>();
    const auto asked = Window::Read(request);
    const std::int32_t last = request.arguments.ReadSigned();
    const std::uint32_t scope = marks ? kAdminPrivilege : last;
    if (marks && query.listtype > LoginLogListType::WithChecked) return request.LeaveUnanswered();

    ListSource source{.rowSize = LoginRowSize(query.listtype), .marksRows = marks};
    source.fetch = [&](Window window, void* rows, std::int32_t* fetched) {
        return db::GKDB_GetLoginEventLogListEx(request.Db(), &query, window.first, window.count, rows, fetched, &scope,
                                               marks, marks ? last : 0, nullptr);
    };
    return AnswerRows(request, asked, source);
}

/// A date as the digits of its year, month and day.
int DateNumber(OleDate date) {
    const DateFields fields = date.Fields();
    return (fields.year * 100 + fields.month) * 100 + fields.day;
}

void AboutRange(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const int from = DateNumber(arguments.ReadPadded<OleDate>());
    entry.detail = fmt::format("(From:{}/To:{})", from, DateNumber(arguments.ReadPadded<OleDate>()));
}

ResultCode StartLiveEvents(Request& request) {
    using Term = CMonitorList::Term;
    const bool waiting = request.console.FirstRunState() == FirstRun::Waiting;
    return request.monitors.AddMonitor(request.console.Id(), waiting ? Term::UntilFirstAdministrator : Term::Lasting);
}

ResultCode StopLiveEvents(Request& request) {
    return request.monitors.RemoveMonitor(request.console.Id());
}

constexpr LogRule PurgeLog(SystemAction action) {
    return {LogKind::SystemOption, SystemCategory::System, action, AboutRange};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_SYSTEM_LOG_COUNT, .handle = Get<db::GKDB_GetSystemEventLogCount>},
    {.id = PVREQ_GET_SYSTEM_LOG_LIST,
     .gates = {NoPagingInDeletionRun},
     .handle = List<db::GKDB_GetSystemEventLogListEx>},
    {.id = PVREQ_GET_SYSTEM_EVENT_LOG, .handle = Get<db::GKDB_GetSystemEventLog>},
    {.id = PVREQ_DELETE_SYSTEM_EVENT_LOG,
     .handle = Put<db::GKDB_DeleteSystemEventLog>,
     .log = PurgeLog(SystemAction::SystemLogDeleted)},
    {.id = PVREQ_GET_LOGIN_LOG_COUNT, .handle = CountLoginEvents},
    {.id = PVREQ_GET_LOGIN_LOG_LIST, .gates = {NoPagingInDeletionRun}, .handle = ListLoginEvents},
    {.id = PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, .handle = ListLoginEvents},
    {.id = PVREQ_GET_LOGIN_EVENT_LOG, .handle = Get<db::GKDB_GetLoginEventLog>},
    {.id = PVREQ_DELETE_LOGIN_EVENT_LOG,
     .handle = Put<db::GKDB_DeleteLoginEventLog>,
     .log = PurgeLog(SystemAction::LoginLogDeleted)},
    {.id = PVREQ_START_REALTIME_EVENT, .handle = StartLiveEvents},
    {.id = PVREQ_STOP_REALTIME_EVENT, .handle = StopLiveEvents},
};

}  // namespace

std::span<const Route> LogRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
