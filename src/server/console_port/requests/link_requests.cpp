#include <fmt/core.h>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/operator_secrets.h"
#include "server/console_port/route.h"
#include "server/console_port/scope_fence.h"
#include "server/core/options.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"
#include "server/users/user_change.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"

namespace gk::server::console_port {
namespace {

/// One link between a user and a terminal while a request changes it: first in the database, then in the cache, and
/// last on the terminal.
class CLinkChange {
public:
    /// Reads the terminal and the user from the arguments. No other change of the cache begins before `Send`.
    explicit CLinkChange(Request& request)
        : m_request(request),
          m_node(request.arguments.ReadSigned()),
          m_userId(request.ReadString()),
          m_change(request.services.distribution, request.services.users, request.Changes()),
          m_user(request.services.users.Find(m_userId)),
          m_before(m_user ? m_user->links.Find(m_node) : std::nullopt) {}

    NodeId Node() const { return m_node; }
    const char* UserId() const { return m_userId.c_str(); }
    const std::optional<TerminalLink>& Before() const { return m_before; }

    /// Of a user who exists and has not expired.
    ResultCode CheckUser() const {
        if (!m_user) return GKSERVER_ERROR_NOUSER;
        return m_user->HasExpired(Now()) ? GKSERVER_ERROR_USEREXPIRED : kOk;
    }

    /// After `CheckUser`.
    bool IsUserYetToBegin() const { return m_user->record.regdate > Now().StartOfDay(); }

    ResultCode Read(TerminalLink& link) const;
    ResultCode Add(const TerminalLink& link);
    ResultCode Update(const TerminalLink& link);
    ResultCode Remove();

    /// Of a link that the terminal is to hold: it is told the code even when the same one is stored already.
    ResultCode SetTimezone(std::int32_t storedCode);

    /// Runs `send` with the user as he is now, if he exists. Once `Commit` has succeeded: the change is on the disk.
    ResultCode Send(const std::function<ResultCode(const UserCacheEntry&)>& send) {
        m_deliveries.emplace(m_change.Deliveries());
        return m_user ? send(*m_user) : kOk;
    }

    /// `Send`, after which what the terminal did not take is counted and queued, and is no failure of the request.
    ResultCode Deliver(const std::function<ResultCode(const UserCacheEntry&)>& send);

    /// For the deliveries of `Send`: knows the row that the change wrote.
    const ChangeContext& Changes() const { return m_deliveries.value(); }

private:
    OleDate Now() const { return m_request.services.clock.LocalNow(); }

    /// Writes the link with `write` and, when that changes what the terminal is to hold of the user, his
    /// synchronisation row in the same transaction; then mirrors it in the cache, lets other changes begin and waits
    /// for the disk. `concernsTerminal` writes the row whenever the terminal is to hold him afterwards.
    ResultCode Commit(const std::function<ResultCode(std::int32_t commit)>& write,
                      const std::optional<TerminalLink>& link, bool concernsTerminal = false);

    Request& m_request;
    const NodeId m_node;
    const std::string m_userId;
    CUserChange m_change;
    std::optional<ChangeContext> m_deliveries;
    std::optional<UserCacheEntry> m_user;
    const std::optional<TerminalLink> m_before;
};

ResultCode CLinkChange::Read(TerminalLink& link) const {
    std::int32_t master = 0;
    std::int32_t reserved = 0;
    std::int32_t saved = 0;
    std::int32_t code = 0;
    const ResultCode result =
        db::GKDB_GetNodeUser(m_request.Db(), m_node, UserId(), &master, &reserved, &saved, &code, nullptr);
    link = {.master = master != 0,
            .reserved = reserved != 0,
            .saved = saved != 0,
            .timezoneCode = static_cast<std::uint8_t>(code)};
    return result;
}

ResultCode CLinkChange::Add(const TerminalLink& link) {
    return Commit(
        [&](std::int32_t commit) {
            return db::GKDB_AddNodeUser(m_request.Db(), m_node, UserId(), link.master, link.reserved, link.saved,
                                        nullptr, commit);
        },
        link);
}

ResultCode CLinkChange::Update(const TerminalLink& link) {
    return Commit(
        [&](std::int32_t commit) {
            return db::GKDB_UpdateNodeUser3(m_request.Db(), m_node, UserId(), link.master, link.reserved, link.saved,
                                            link.timezoneCode, nullptr, commit);
        },
        link);
}

ResultCode CLinkChange::Remove() {
    return Commit(
        [&](std::int32_t commit) { return db::GKDB_DeleteNodeUser(m_request.Db(), m_node, UserId(), nullptr, commit); },
        std::nullopt);
}

ResultCode CLinkChange::SetTimezone(std::int32_t storedCode) {
    std::optional<TerminalLink> link = m_before;
    if (link) link->timezoneCode = static_cast<std::uint8_t>(storedCode);
    return Commit(
        [&](std::int32_t commit) {
            return db::GKDB_UpdateNodeUserTimezoneCode(m_request.Db(), m_node, UserId(), storedCode, nullptr, commit);
        },
        link, /*concernsTerminal=*/true);
}

ResultCode CLinkChange::Commit(const std::function<ResultCode(std::int32_t commit)>& write,
                               const std::optional<TerminalLink>& link, bool concernsTerminal) {
    const TerminalLink before = m_before.value_or(TerminalLink{});
    const TerminalLink after = link.value_or(TerminalLink{});
    concernsTerminal = after.IsStored() && concernsTerminal;
    concernsTerminal |= before.IsStored() != after.IsStored() || (after.IsStored() && before.master != after.master);
    const ResultCode result = m_change.Write([&] {
        const ResultCode written = write(db::kLeaveOpen);
        if (written != kOk || !m_user || !concernsTerminal) return written;
        const NodeId nodes[] = {m_node};
        return m_change.Queue(nodes, m_user->record.userid.String());
    });
    if (result != kOk) return result;
    if (m_user) {
        m_change.Cache().SetLink(m_userId, m_node, link);
        m_user->links.Set(m_node, link);
    }
    return m_change.Release();
}

ResultCode CLinkChange::Deliver(const std::function<ResultCode(const UserCacheEntry&)>& send) {
    ChangeOutcome outcome;
    outcome.terminals.Count(Send(send));
    return m_request.Answer(outcome);
}

ResultCode SendLevel(const Request& request, const ChangeContext& context, NodeId node, const UserCacheEntry& user,
                     TerminalUserLevel level) {
    return request.services.distribution.Update(context, node, user, [&](CTerminalModel) {
        return termlink::GKCOM_UpdateUserPrivilege(node, user.record.userid, static_cast<std::uint32_t>(level));
    });
}

/// Brings the terminal from what it held under the link `before` to what it should hold now.
ResultCode SendDifference(const Request& request, const CLinkChange& change, const UserCacheEntry& user,
                          const TerminalLink& before) {
    CUserDistribution& distribution = request.services.distribution;
    const NodeId node = change.Node();
    const ChangeContext context = change.Changes();
    const TerminalLink link = user.links.Find(node).value_or(TerminalLink{});
    if (!link.IsStored()) {
        const std::string userId = user.record.userid.String();
        return before.IsStored() ? distribution.Remove(context, node, userId)
                                 : distribution.RemoveIfPending(context, node, userId);
    }
    if (!before.IsStored()) return distribution.Store(context, node, user);
    if (link.master == before.master) return kOk;
    return SendLevel(request, context, node, user, distribution.PropertyOf(user, node).level);
}

ResultCode CheckFits(const Services& services, NodeId node, bool needsRoom) {
    const NodeState state = services.terminals.Get(node);
    if (state.IsMismatched()) return GKSERVER_ERROR_INVALID_NODE_STATUS;
    const bool full = services.users.CountsOf(node).saved >= state.model.Capacity(services.options.Get().fingercnt);
    return needsRoom && full ? GKSERVER_ERROR_MAX_NODEUSER : kOk;
}

/// Every new link lets the terminal pass the user. One that the terminal stores also gives it, and so whoever poses as
/// it, the user's password, card and fingerprints, so an operator's needs the right to them.
bool StartsStoring(const TerminalLink& before, const TerminalLink& after) {
    return after.saved && !before.saved;
}

/// Adding a link that exists takes nothing away from it, and downloads the user again.
ResultCode AddLink(Request& request) {
    CLinkChange change(request);
    const TerminalLink before = change.Before().value_or(TerminalLink{});
    TerminalLink link = before;
    link.master |= request.ReadFlag();
    link.saved |= request.message.GetId() == PVREQ_ADD_USER_TO_NODE || request.ReadFlag();

    ResultCode result = change.CheckUser();
    if (result == kOk && (!change.Before() || StartsStoring(before, link))) {
        result = CheckNotShielded(request, change.UserId());
    }
    if (result == kOk) result = CheckFits(request.services, change.Node(), link.saved && !before.saved);
    if (result != kOk) return result;

    link.reserved = change.IsUserYetToBegin();
    result = change.Before() ? change.Update(link) : change.Add(link);
    if (result != kOk) return result;
    return change.Deliver([&](const UserCacheEntry& user) {
        return SendDifference(request, change, user, link.IsStored() && link == before ? TerminalLink{} : before);
    });
}

ResultCode UpdateLink(Request& request) {
    CLinkChange change(request);
    TerminalLink before;
    ResultCode result = change.CheckUser();
    if (result == kOk) result = change.Read(before);
    if (result != kOk) return result;

    const TerminalLink link{.master = request.ReadFlag(),
                            .reserved = change.IsUserYetToBegin(),
                            .saved = request.ReadFlag(),
                            .timezoneCode = before.timezoneCode};
    if (StartsStoring(before, link)) result = CheckNotShielded(request, change.UserId());
    if (result == kOk) result = change.Update(link);
    if (result != kOk) return result;
    return change.Deliver([&](const UserCacheEntry& user) { return SendDifference(request, change, user, before); });
}

ResultCode SetMaster(Request& request) {
    CLinkChange change(request);
    TerminalLink link;
    ResultCode result = CheckFits(request.services, change.Node(), /*needsRoom=*/false);
    if (result == kOk) result = change.Read(link);
    link.master = request.ReadFlag();
    if (result == kOk) result = change.Update(link);
    if (result != kOk) return result;

    const TerminalUserLevel level = link.master ? TerminalUserLevel::Master : TerminalUserLevel::Ordinary;
    return change.Deliver([&](const UserCacheEntry& user) {
        return link.IsStored() ? SendLevel(request, change.Changes(), change.Node(), user, level) : kOk;
    });
}

void AboutMaster(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const NodeId node = arguments.ReadSigned();
    const std::string_view userId = arguments.ReadText();
    entry.detail = fmt::format("(NodeID:{}/UserID:{}/Master:{})", node, userId, arguments.ReadSigned());
}

ResultCode RemoveOneLink(Request& request) {
    CLinkChange change(request);
    if (const ResultCode result = change.Remove(); result != kOk) return result;
    return change.Deliver([&](const UserCacheEntry& user) {
        if (!change.Before().value_or(TerminalLink{}).saved) return kOk;
        return request.services.distribution.Remove(change.Changes(), change.Node(), user.record.userid.String());
    });
}

/// The links go with a row for each user whom the terminal stores, which stays until the terminal has dropped its
/// users. A connected terminal that says it is the registered one must be trusted to be told so.
ResultCode RemoveAllLinks(Request& request, NodeId node) {
    const NodeState terminal = request.services.terminals.Get(node);
    if (terminal.connected && terminal.registered && !terminal.IsTrusted()) return GKSERVER_ERROR_INVALID_NODE_STATUS;

    CUserChange change(request.services.distribution, request.services.users, request.Changes());
    if (const ResultCode fenced = CheckTerminalLinks(request, node); fenced != kOk) return fenced;
    std::vector<std::string> stored;
    for (const UserCacheEntry& user :
         request.services.users.Select([node](const UserCacheEntry& user) { return user.IsStoredOn(node); })) {
        stored.push_back(user.record.userid.String());
    }
    const ResultCode result = change.Write([&] {
        ResultCode written = db::GKDB_DeleteNodeUser(request.Db(), node, db::kAnyUser, nullptr, db::kLeaveOpen);
        const NodeId nodes[] = {node};
        for (auto userId = stored.begin(); written == kOk && userId != stored.end(); ++userId) {
            written = change.Queue(nodes, *userId);
        }
        return written;
    });
    if (result != kOk) return result;
    change.Cache().RemoveLinksOf(node);
    if (const ResultCode onDisk = change.Release(); onDisk != kOk) return onDisk;
    const ChangeContext context = change.Deliveries();

    request.console.SendBusyNotice(node, Patience::LongCommand);
    ChangeOutcome outcome;
    outcome.terminals.Count(request.services.distribution.RemoveAll(context, node, stored, [&](CTerminalModel) {
        return termlink::GKCOM_DeleteUserAll(node, request.console.ProgressTarget());
    }));
    return request.Answer(outcome);
}

ResultCode RemoveLinks(Request& request) {
    msg::CNetReader arguments = request.Peek();
    const NodeId node = arguments.ReadSigned();
    const std::string_view userId = arguments.ReadText();
    if (!arguments.Ok()) return kBadRequest;
    if (userId.empty()) return RemoveAllLinks(request, node);

    // The database pads an id with zeros, and would drop a link that the cache and the terminal keep under another.
    return std::ssize(userId) == request.services.options.Get().useridlen ? RemoveOneLink(request) : kBadRequest;
}

/// The code is stored with the terminal's row first, so that a terminal that does not take it now gets it later. A
/// terminal that must be sent nothing has it queued, which is no failure; any other refusal is the request's result.
ResultCode SetLinkTimezone(Request& request) {
    CLinkChange change(request);
    const std::int32_t code = request.arguments.ReadSigned();
    const std::int32_t storedCode = request.arguments.ReadSigned() == 1 ? 0 : code;
    if (const ResultCode result = change.SetTimezone(storedCode); result != kOk) return result;

    const NodeId node = change.Node();
    const NodeState terminal = request.services.terminals.Get(node);
    const bool withheld = terminal.connected && !terminal.TakesUsers();
    const ResultCode result = change.Send([&](const UserCacheEntry& user) {
        if (!user.IsStoredOn(node)) return kOk;
        return request.services.distribution.Update(change.Changes(), node, user, [&](CTerminalModel) {
            return termlink::GKCOM_UpdateUserTimezoneCode(node, user.record.userid, code);
        });
    });
    return withheld ? kOk : result;
}

ResultCode AtMostFiveFingers(const Request& request) {
    constexpr std::int32_t kFingersOfAHand = 5;
    return request.services.options.Get().fingercnt > kFingersOfAHand ? GKSERVER_ERROR_FIRMWAREFINGERCNT : kOk;
}

constexpr LogRule LinkLog(SystemAction action, Describer describe = AboutNodeAndUser) {
    return {LogKind::TerminalUser, SystemCategory::User, action, describe};
}

constexpr Route AssignmentRoute(ConsoleRequestId id, Gate fingers, Handler handle) {
    return {.id = id,
            .gates = {ValidNode, fingers, NoUserUpdate},
            .hold = Hold::Lingering,
            .handle = handle,
            .log = LinkLog(SystemAction::LinkAdded)};
}

constexpr Route kRoutes[] = {
    AssignmentRoute(PVREQ_ADD_USER_TO_NODE, FingersFitTerminals, AddLink),
    AssignmentRoute(PVREQ_ADD_USER_TO_NODE2, FingersFitTerminals, AddLink),
    AssignmentRoute(PVREQ_UPDATE_NODE_USER, AtMostFiveFingers, UpdateLink),
    {.id = PVREQ_REMOVE_USER_FROM_NODE,
     .gates = {ValidNode, NoUserUpdate},
     .hold = Hold::Lingering,
     .handle = RemoveLinks,
     .log = LinkLog(SystemAction::LinkRemoved)},
    {.id = PVREQ_SET_MASTER,
     .gates = {ValidNode, NoUserUpdate},
     .hold = Hold::UntilReply,
     .handle = SetMaster,
     .log = LinkLog(SystemAction::MasterUpdated, AboutMaster)},
    {.id = PVREQ_UPDATE_USER_TIMEZONE_CODE, .handle = SetLinkTimezone},
};

}  // namespace

std::span<const Route> LinkRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
