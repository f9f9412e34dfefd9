#include "server/console_port/scope_fence.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "db/api/privileges.h"
#include "db/api/users.h"
#include "protocol/console_requests.h"
#include "protocol/message_records.h"
#include "protocol/user_lists.h"
#include "server/users/pending_rows.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"

namespace gk::server::console_port {
namespace {

/// Where a request names the terminal or the user that it acts on.
enum class Subject {
    Node,          ///< L node first. Node 0, the server itself, lies in no terminal's scope and is not fenced.
    NodeAndUser,   ///< L node, T user; an empty user stands for all those of the terminal, whom a request that drops
                   ///< them checks itself, under the cache's editor.
    User,          ///< T user first.
    MessageOwner,  ///< The user of a GKDB_CUSTOMMESSAGE; an empty one is everybody's message.
    Newcomer,      ///< L the scope that a new user or terminal enters: none, or the operator's own.
    WholeSite,     ///< Reaches beyond any scope, so it is refused whoever is named.
};

struct Fenced {
    ConsoleRequestId id;
    Subject subject;
};

constexpr Fenced kFenced[] = {
    {PVREQ_SET_TIMEZONE, Subject::Node},
    {PVREQ_SET_TZ_MINUTE_SET, Subject::Node},

    {PVREQ_REGISTER_USER_INFO, Subject::Newcomer},
    {PVREQ_GET_USER_FP_DATA, Subject::User},
    {PVREQ_UPDATE_USER_INFO, Subject::User},
    {PVREQ_UPDATE_USER_FP_DATA, Subject::User},
    {PVREQ_DELETE_USER_INFO, Subject::User},
    {PVREQ_DELETE_USER_INFO_SE, Subject::WholeSite},
    {PVREQ_SET_USER_FP_IMAGE, Subject::User},
    {PVREQ_GET_USER_FP_IMAGE, Subject::User},
    {PVREQ_SYNCHRONIZE_USER_INFO, Subject::NodeAndUser},
    {PVREQ_DELETE_SYNC_INFO, Subject::NodeAndUser},
    {PVREQ_UPDATE_APB_STATUS, Subject::User},
    {PVREQ_UPDATE_USER_TIMEZONE_CODE, Subject::NodeAndUser},

    {PVREQ_ADD_USER_TO_NODE, Subject::NodeAndUser},
    {PVREQ_REMOVE_USER_FROM_NODE, Subject::NodeAndUser},
    {PVREQ_REGISTER_NODE_INFO, Subject::Newcomer},
    {PVREQ_UPDATE_NODE_INFO, Subject::Node},
    {PVREQ_SET_NODE_SENSOR, Subject::Node},
    {PVREQ_SET_NODE_TERMINAL, Subject::Node},
    {PVREQ_DELETE_NODE_INFO, Subject::Node},
    {PVREQ_SET_NODE_CURRENT_TIME, Subject::Node},
    {PVREQ_FORMAT_NODE, Subject::Node},
    {PVREQ_DELETE_ALL_USER_INFO, Subject::Node},
    {PVREQ_SET_MASTER, Subject::NodeAndUser},
    {PVREQ_SYNCHRONIZE_DATABASE, Subject::Node},
    {PVREQ_UPDATE_FIRMWARE_TO_NODE, Subject::Node},
    {PVREQ_SET_NODE_LOGO, Subject::Node},
    {PVREQ_CAPTURE_FP_IMAGE, Subject::Node},
    {PVREQ_GET_NODE_USER_LIST, Subject::Node},
    {PVREQ_DISCONNECT_NODE, Subject::Node},
    {PVREQ_GET_NODE_USER_COUNT, Subject::Node},
    {PVREQ_CONTROL_GATE, Subject::Node},
    {PVREQ_ADD_USER_TO_NODE2, Subject::NodeAndUser},
    {PVREQ_UPDATE_NODE_USER, Subject::NodeAndUser},
    {PVREQ_CONTROL_GATE2, Subject::Node},
    {PVREQ_UPDATE_APB_VALUE, Subject::Node},
    {PVREQ_SET_NODE_TERMINAL2, Subject::Node},
    {PVREQ_UPDATE_FIRMWARE_TO_NODE_EX, Subject::Node},
    {PVREQ_SET_CUSTOM_MENU2, Subject::Node},
    {PVREQ_ENTRYMENU_ENROLL_USER, Subject::NodeAndUser},

    {PVREQ_ADD_NODE_TO_PRIV_NODE, Subject::WholeSite},
    {PVREQ_REMOVE_NODE_FROM_PRIV_NODE, Subject::WholeSite},
    {PVREQ_ADD_USER_TO_PRIV_USER, Subject::WholeSite},
    {PVREQ_REMOVE_USER_FROM_PRIV_USER, Subject::WholeSite},

    {PVREQ_REGISTER_CUSTOM_MESSAGE, Subject::MessageOwner},
    {PVREQ_UPDATE_CUSTOM_MESSAGE, Subject::MessageOwner},
    {PVREQ_DELETE_MESSAGE_INFO, Subject::User},
};

/// A number outside 1..255 is for the request's own gate to refuse.
ResultCode CheckNode(const Request& request, std::int32_t privilege, NodeId node) {
    if (!IsValidNodeId(node)) return kOk;
    std::int32_t inScope = 0;
    const ResultCode result = db::GKDB_CheckPrivNode(request.Db(), privilege, node, &inScope, nullptr);
    if (result != kOk) return result;
    return inScope ? kOk : GKSERVER_ERROR_USERNOTADMIN;
}

ResultCode CheckMember(const Request& request, std::int32_t privilege, const UserCacheEntry& user) {
    if (request.console.IsOperator(user.record.userid.View())) return kOk;
    const std::string userId = user.record.userid.String();
    std::int32_t inScope = 0;
    const ResultCode result = db::GKDB_CheckPrivUser(request.Db(), privilege, userId.c_str(), &inScope, nullptr);
    if (result != kOk) return result;
    return inScope ? kOk : GKSERVER_ERROR_USERNOTADMIN;
}

/// One who does not exist is for the request to register, or to report in its own way.
ResultCode CheckUser(const Request& request, std::int32_t privilege, const std::string& userId) {
    if (userId.empty() || request.console.IsOperator(userId)) return kOk;
    const std::optional<UserCacheEntry> user = request.services.users.Find(userId);
    return user ? CheckMember(request, privilege, *user) : kOk;
}

}  // namespace

bool IsWithinScope(const Request& request, std::string_view userId) {
    const std::int32_t privilege = request.console.ScopePrivilege();
    return privilege == 0 || CheckUser(request, privilege, std::string(userId)) == kOk;
}

ResultCode CheckGroupMembers(const Request& request, std::int32_t group, std::span<const UserCacheEntry> members) {
    const std::int32_t privilege = request.console.ScopePrivilege();
    if (privilege == 0 || members.empty()) return kOk;

    // One count of the members inside the scope, however large the group, against those who must be: all but the
    // operator himself, who lies inside every scope whether his own holds him or not.
    GKDB_USERQUERY query{
        .privid = privilege, .listtype = UserListType::ScopedNames, .searchtype = UserSearch::GroupInScope};
    query.keyword = std::to_string(group);
    std::int32_t inside = 0;
    if (const ResultCode result = db::GKDB_GetPrivUserCount(request.Db(), &query, &inside, nullptr); result != kOk) {
        return result;
    }
    auto mustBeInside = static_cast<std::int32_t>(members.size());
    const auto self = std::ranges::find_if(
        members, [&](const UserCacheEntry& member) { return request.console.IsOperator(member.record.userid.View()); });
    if (self != members.end()) {
        const std::string userId = self->record.userid.String();
        std::int32_t selfInside = 0;
        const ResultCode result = db::GKDB_CheckPrivUser(request.Db(), privilege, userId.c_str(), &selfInside, nullptr);
        if (result != kOk) return result;
        inside -= selfInside;
        --mustBeInside;
    }
    return inside < mustBeInside ? GKSERVER_ERROR_USERNOTADMIN : kOk;
}

ResultCode CheckTerminalLinks(const Request& request, NodeId node) {
    const std::int32_t privilege = request.console.ScopePrivilege();
    if (privilege == 0) return kOk;
    for (const UserCacheEntry& user : request.services.users.Select(
             [node](const UserCacheEntry& user) { return user.links.Find(node).has_value(); })) {
        if (const ResultCode result = CheckMember(request, privilege, user); result != kOk) return result;
    }
    return kOk;
}

ResultCode CheckPendingRows(const Request& request, NodeId node, const std::string& userId) {
    const std::int32_t privilege = request.console.ScopePrivilege();
    if (privilege == 0) return kOk;
    ResultCode result = kOk;
    const std::vector<std::string> pending =
        userId.empty() ? request.services.distribution.Rows().PendingUsers(request.Database(), node, result)
                       : std::vector<std::string>{userId};
    // The row of a user who is gone removes him from the terminal; nothing shows that he was within the scope.
    for (auto id = pending.begin(); result == kOk && id != pending.end(); ++id) {
        if (request.console.IsOperator(*id)) continue;
        const std::optional<UserCacheEntry> user = request.services.users.Find(*id);
        result = user ? CheckMember(request, privilege, *user) : GKSERVER_ERROR_USERNOTADMIN;
    }
    return result;
}

ResultCode CheckScope(const Request& request) {
    const std::int32_t privilege = request.console.ScopePrivilege();
    if (privilege == 0) return kOk;
    const auto* fenced = std::ranges::find(kFenced, static_cast<std::int32_t>(request.message.GetId()), &Fenced::id);
    if (fenced == std::end(kFenced)) return kOk;

    msg::CNetReader arguments = request.Peek();
    switch (fenced->subject) {
        case Subject::Node: return CheckNode(request, privilege, arguments.ReadSigned());
        case Subject::User: return CheckUser(request, privilege, std::string(arguments.ReadText()));
        case Subject::Newcomer: {
            const std::int32_t entered = arguments.ReadSigned();
            return HasScope(entered) && entered != privilege ? GKSERVER_ERROR_USERNOTADMIN : kOk;
        }
        case Subject::MessageOwner:
            return CheckUser(request, privilege, arguments.ReadPadded<GKDB_CUSTOMMESSAGE>().userid.String());
        case Subject::NodeAndUser: {
            const NodeId node = arguments.ReadSigned();
            const ResultCode result = CheckNode(request, privilege, node);
            return result != kOk ? result : CheckUser(request, privilege, std::string(arguments.ReadText()));
        }
        case Subject::WholeSite: return GKSERVER_ERROR_USERNOTADMIN;
    }
    return kOk;
}

}  // namespace gk::server::console_port
