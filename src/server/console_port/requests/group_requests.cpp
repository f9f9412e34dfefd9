#include <vector>

#include <fmt/core.h>

#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"
#include "server/console_port/scope_fence.h"
#include "server/core/watchdog_link.h"
#include "server/users/user_cache.h"
#include "server/users/user_change.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"

namespace gk::server::console_port {
namespace {

constexpr std::uint16_t kNoGroup = 0;

/// Deletes the group and, in the cache too, takes its members out of it. The rows of the terminals that store them
/// are written with the deletion, one set for each member. Without force a group that has members is not deleted; with
/// it, an operator bound to a scope moves no member outside it.
ResultCode Dissolve(Request& request, CUserChange& change, std::vector<UserCacheEntry>& members,
                    std::vector<QueuedRows>& rows) {
    const std::int32_t group = request.arguments.ReadSigned();
    const std::int32_t force = request.ReadFlag();
    if (group != kNoGroup) {
        members =
            request.services.users.Select([&](const UserCacheEntry& user) { return user.record.groupid == group; });
    }
    rows.resize(members.size());

    const ResultCode result = change.Write([&] {
        ResultCode written = force ? CheckGroupMembers(request, group, members) : kOk;
        if (written == kOk) written = db::GKDB_DeleteGroupInfo(request.Db(), group, force, nullptr, db::kLeaveOpen);
        for (std::size_t each = 0; each < members.size() && written == kOk; ++each) {
            written = change.Queue(members[each].NodesStoring(), members[each].record.userid.String(), rows[each]);
        }
        return written;
    });
    if (result != kOk) {
        members.clear();
        return result;
    }

    for (UserCacheEntry& member : members) {
        member.record.groupid = kNoGroup;
        change.Cache().SetRecord(member.record);
    }
    const ResultCode onDisk = change.Release();
    if (onDisk != kOk) members.clear();
    return onDisk;
}

ResultCode DeleteGroup(Request& request) {
    const Services& services = request.services;
    const COperationGates::CPass update = services.gates.TryBeginUserUpdate();
    if (!update) return GKSERVER_ERROR_LOCKED_MEM;

    CUserChange change(services.distribution, services.users, request.Changes());
    std::vector<UserCacheEntry> members;
    std::vector<QueuedRows> rows;
    ChangeOutcome outcome{.result = Dissolve(request, change, members, rows)};
    for (std::size_t each = 0; each < members.size(); ++each) {
        const UserCacheEntry& member = members[each];
        services.watchdog.Beat();
        const ChangeContext context = change.Deliveries(rows[each]);
        for (const NodeId node : member.NodesStoring()) {
            outcome.terminals.Count(services.distribution.Update(context, node, member, [&](CTerminalModel) {
                return termlink::GKCOM_UpdateUserGroup(node, member.record.userid, kNoGroup);
            }));
        }
        request.console.SendBusyNotice(kServerNode, Patience::Unchanged);
    }
    return request.Answer(outcome);
}

std::string GroupDetail(std::int32_t group) {
    return fmt::format("(GroupID:{})", group);
}

void AboutNewGroup(const Request& request, ActionEntry& entry) {
    entry.detail = GroupDetail(request.Peek().ReadPadded<GKDB_GROUPINFO>().groupid);
}

void AboutUpdatedGroup(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    entry.detail = GroupDetail(arguments.ReadPadded<GKDB_GROUPINFO>().groupid);
}

void AboutGroup(const Request& request, ActionEntry& entry) {
    entry.detail = GroupDetail(request.Peek().ReadSigned());
}

constexpr LogRule GroupLog(SystemAction action, Describer describe) {
    return {LogKind::GroupManagement, SystemCategory::User, action, describe};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_GROUP_INFO, .handle = Get<db::GKDB_GetGroupInfo>},
    {.id = PVREQ_REGISTER_GROUP_INFO,
     .handle = Put<db::GKDB_RegisterGroupInfo>,
     .log = GroupLog(SystemAction::GroupRegistered, AboutNewGroup)},
    {.id = PVREQ_UPDATE_GROUP_INFO,
     .handle = Put<db::GKDB_UpdateGroupInfo>,
     .log = GroupLog(SystemAction::GroupUpdated, AboutUpdatedGroup)},
    {.id = PVREQ_DELETE_GROUP_INFO,
     .gates = {NoDeletionRun},
     .handle = DeleteGroup,
     .log = GroupLog(SystemAction::GroupDeleted, AboutGroup)},
    {.id = PVREQ_GET_GROUP_COUNT, .handle = Get<db::GKDB_GetGroupCount>},
    {.id = PVREQ_GET_GROUP_LIST, .handle = List<db::GKDB_GetGroupListEx>},
};

}  // namespace

std::span<const Route> GroupRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
