#include "server/console_port/dispatcher.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "server/console_port/route.h"
#include "server/console_port/scope_fence.h"
#include "server/core/batch_lock.h"
#include "server/core/service_host.h"
#include "server/core/terminal_locks.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"

namespace gk::server::console_port {
namespace {

std::unordered_map<std::int32_t, const Route*> JoinFamilies() {
    std::unordered_map<std::int32_t, const Route*> routes;
    for (const std::span<const Route> family :
         {LoginRoutes(), OptionRoutes(), TimezoneRoutes(), UserRoutes(), FingerprintRoutes(), GroupRoutes(),
          NodeRoutes(), LinkRoutes(), SyncRoutes(), SettingRoutes(), DeviceRoutes(), FirmwareRoutes(), LogRoutes(),
          ExportRoutes(), PrivilegeRoutes(), ZoneRoutes(), MessageRoutes()}) {
        for (const Route& route : family) {
            routes.emplace(route.id, &route);
        }
    }
    return routes;
}

const Route& RouteOf(const ConsoleRequest& known) {
    static const auto kRoutes = JoinFamilies();
    return *kRoutes.at(known.id);
}

/// Holds the request's terminal as its route says.
class CTerminalHold {
public:
    CTerminalHold(const Request& request, Hold hold)
        : m_services(request.services),
          m_node(request.PeekNode()),
          m_hold(hold),
          m_result(Lock(request.console.Id())) {}
    CTerminalHold(const CTerminalHold&) = delete;
    CTerminalHold& operator=(const CTerminalHold&) = delete;

    ~CTerminalHold() {
        if (m_hold == Hold::None || m_result != kOk) return;
        const int seconds = m_hold == Hold::Lingering ? m_services.terminals.Get(m_node).login.timeoutSeconds : 0;
        m_services.terminalLocks.UnlockNode(m_node, std::chrono::seconds(seconds));
    }

    ResultCode Result() const { return m_result; }

private:
    ResultCode Lock(ConsoleId console) const {
        if (m_hold == Hold::None) return kOk;
        CTerminalLocks& locks = m_services.terminalLocks;
        return m_hold == Hold::Alone ? locks.LockNodeAlone(m_node, console) : locks.LockNode(m_node, console);
    }

    const Services& m_services;
    const NodeId m_node;
    const Hold m_hold;
    const ResultCode m_result;
};

ResultCode Follow(const Route& route, Request& request) {
    for (const Gate gate : route.gates) {
        if (const ResultCode refusal = gate ? gate(request) : kOk; refusal != kOk) return refusal;
    }
    const CTerminalHold hold(request, route.hold);
    if (hold.Result() != kOk) return hold.Result();

    if (route.busy) request.console.SendBusyNotice(request.PeekNode(), *route.busy);
    return route.handle(request);
}

void Reply(const ConsoleRequest& known, const Request& request, ResultCode result) {
    if (!request.console.TakeAwaitedReply()) return;  // A server that ends for its database has answered already.
    msg::CNetMessage reply(known.ReplyId());
    reply.AddNumber(result);
    for (const msg::CNetMessageData& element : request.payload.Elements()) {
        reply.Add(element);
    }
    request.console.Send(reply.AddNumber(request.message.Tag()));
}

ResultCode Log(const LogRule& rule, const Request& request, ResultCode result, std::int32_t commit = db::kCommit) {
    ActionEntry entry{.kind = rule.kind, .category = rule.category, .action = rule.action};
    if (rule.describe) rule.describe(request, entry);
    return request.console.WriteActionLog(entry, result, std::nullopt, commit);
}

/// Whether the request may change what an operator's log-in stands on: who he is, his password or fingerprint,
/// validity and privilege, and its rights.
bool ChangesStanding(std::int32_t id) {
    constexpr ConsoleRequestId kChanges[] = {PVREQ_UPDATE_USER_INFO,    PVREQ_DELETE_USER_INFO,
                                             PVREQ_UPDATE_USER_FP_DATA, PVREQ_UPDATE_USER_PRIVILEGE,
                                             PVREQ_UPDATE_PRIV_INFO,    PVREQ_DELETE_PRIV_INFO};
    return std::ranges::find(kChanges, id) != std::end(kChanges);
}

}  // namespace

void CDispatcher::Dispatch(CConsole& console, const msg::CNetMessage& message) {
    const ConsoleRequest* known = FindConsoleRequest(static_cast<std::int32_t>(message.GetId()));
    if (!known) return;
    console.AwaitReply(known->ReplyId(), message.Tag());
    const std::unique_ptr<CConsole, decltype([](CConsole* done) { done->TakeAwaitedReply(); })> awaiting(&console);

    Request request{.services = m_services,
                    .firmware = m_firmware,
                    .monitors = m_monitors,
                    .logins = m_logins,
                    .console = console,
                    .message = message};
    if (console.FirstRunState() == FirstRun::Waiting) {
        CUniqueLock turn(m_firstRunMutex);
        if (ReviewFirstRun(console)) {
            request.firstRunTurn = &turn;
            return Carry(*known, request);
        }
    }
    Carry(*known, request);
}

void CDispatcher::Carry(const ConsoleRequest& known, Request& request) {
    CConsole& console = request.console;
    if (console.EndOutdatedLogIn()) {
        // What his log-in stood on has changed elsewhere. The console may log in again; for anything else it goes, and
        // leaves its place to others.
        m_monitors.RemoveMonitor(console.Id());
        if (known.needs.NeedsLogin()) {
            Reply(known, request, GKSERVER_ERROR_AUTHFAIL);
            return console.HangUp();
        }
    }
    if (const ResultCode refusal = console.Check(known.needs); refusal != kOk) return Reply(known, request, refusal);
    if (const ResultCode refusal = CheckScope(request); refusal != kOk) {
        Reply(known, request, refusal);
        return m_services.host.AbortIfDatabaseLost(refusal);
    }

    const Route& route = RouteOf(known);
    // A change that succeeds writes the line of its success in its own transaction; any other outcome has it written
    // after the reply, as a request that changes no user does.
    ChangeLogLine line;
    if (route.log) {
        line.write = [&] { return Log(*route.log, request, kOk, db::kLeaveOpen); };
        request.logLine = &line;
    }
    const ResultCode result = Follow(route, request);
    if (!request.answered) return;

    // Before the reply, so that no event that follows the change reaches a monitor that it ends.
    if (m_roster && result == kOk && ChangesStanding(known.id)) m_roster->EndOutdatedLogIns(console.Database());
    Reply(known, request, result);
    if (route.log && !(line.committed && result == kOk)) Log(*route.log, request, result);
    if (request.afterReply) request.afterReply();
    m_services.host.AbortIfDatabaseLost(result);
}

void CDispatcher::Forget(CConsole& console) {
    m_monitors.RemoveMonitor(console.Id());
    m_firmware.End(console.Id());
    if (console.OpenBulkDeletions() > 0 && m_services.batchLock.End(console.OpenBulkDeletions()) == 0) {
        m_services.gates.EndDeletionRun();
    }
    const bool stranger = !console.IsAdmitted() && !console.HasTriedToLogIn();
    if (stranger && !m_strangersPace.Admits(true, m_services.clock.Now())) return;
    console.WriteActionLog({LogKind::Operator, SystemCategory::System, SystemAction::ConsoleDisconnected}, kOk);
}

bool CDispatcher::ReviewFirstRun(CConsole& console) {
    if (m_services.users.Counts().administrators == 0) return true;
    console.SetFirstRun(FirstRun::No);
    return false;
}

}  // namespace gk::server::console_port
