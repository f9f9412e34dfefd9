#include <fmt/core.h>

#include "protocol/terminal_model.h"
#include "server/console_port/generic_handlers.h"
#include "server/console_port/route.h"

namespace gk::server::console_port {
namespace {

ResultCode UpdatePrivilege(Request& request) {
    const auto record = request.arguments.ReadPadded<GKDB_PRIVINFO>();
    return db::GKDB_UpdatePrivInfo(request.Db(), record.privid, &record, nullptr, db::kCommit);
}

template <ResultCode Refusal>
ResultCode PrivilegeHasScope(const Request& request) {
    return HasScope(request.Peek().ReadSigned()) ? kOk : Refusal;
}

ResultCode AnswerOneHandled(Request& request, ResultCode result) {
    return request.Answer({.result = result, .terminals = {.handled = 1}});
}

/// Operators define privileges from the first one with a scope on. A lower id is built in, or one that no list shows
/// and nobody can delete.
ResultCode DefinableRecord(const Request& request) {
    return HasScope(request.Peek().ReadPadded<GKDB_PRIVINFO>().privid) ? kOk : kBadRequest;
}

ResultCode PrivilegeExists(const Request& request, std::int32_t privilege) {
    GKDB_PRIVINFO record;
    return db::GKDB_GetPrivInfo(request.Db(), privilege, &record, nullptr);
}

/// A terminal may enter a scope before it is registered, but not under a number that no terminal can have.
ResultCode ValidMember(const Request&, NodeId node) {
    return IsValidNodeId(node) ? kOk : GKSERVER_ERROR_INVALID_NODEID;
}

ResultCode ValidMember(const Request& request, const char* userId) {
    return UserExists(request, userId);
}

/// `Member` is a terminal's number or a user's id. Adding one who is in the scope already succeeds.
///
/// A scope is only of a privilege and of users who exist: a privilege or a user registered later under that id would
/// inherit it. Both are checked after the addition, whose transaction keeps every other writer out until it ends.
template <class Member, auto Add>
ResultCode AddToScope(Request& request) {
    const std::int32_t privilege = request.arguments.ReadSigned();
    const generic::Argument<Member> member(request);
    CTransaction transaction(request.Database());
    ResultCode result = Add(request.Db(), privilege, member.Get(), nullptr);
    if (result == GKDBSVR_ERR_DATA_DUPLICATED) result = kOk;
    if (result == kOk) result = PrivilegeExists(request, privilege);
    if (result == kOk) result = ValidMember(request, member.Get());
    return AnswerOneHandled(request, transaction.Finish(result));
}

/// Terminal 0 stands for all of them, and a missing one must not.
ResultCode RemoveNodeFromScope(Request& request) {
    if (request.arguments.Remaining() < 2) return kBadRequest;
    return AnswerOneHandled(request, Put<db::GKDB_DeletePrivNode>(request));
}

ResultCode RemoveUserFromScope(Request& request) {
    return AnswerOneHandled(request, Put<db::GKDB_DeletePrivUser>(request));
}

void AboutScopeNode(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const std::int32_t privilege = arguments.ReadSigned();
    entry.detail = fmt::format("(PrivID:{}/NodeID:{})", privilege, arguments.ReadSigned());
}

void AboutScopeUser(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    const std::int32_t privilege = arguments.ReadSigned();
    entry.detail = fmt::format("(PrivID:{}/UserID:{})", privilege, arguments.ReadText());
}

constexpr Route AdditionRoute(ConsoleRequestId id, Handler handle, Describer describe) {
    return {.id = id,
            .gates = {PrivilegeHasScope<GKSERVER_ERROR_INVALID_NODEID>, NoUserUpdate},
            .handle = handle,
            .log = LogRule{LogKind::TerminalUser, SystemCategory::User, SystemAction::LinkAdded, describe}};
}

constexpr Route RemovalRoute(ConsoleRequestId id, Handler handle, Describer describe) {
    return {.id = id,
            .gates = {PrivilegeHasScope<GKSERVER_ERROR_RESERVEDPRIVILEGE>, NoUserUpdate},
            .handle = handle,
            .log = LogRule{LogKind::PrivilegeScope, SystemCategory::Privilege, SystemAction::LinkRemoved, describe}};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_USER_PRIVILEGE, .handle = Get<db::GKDB_GetPrivInfo>},
    {.id = PVREQ_UPDATE_USER_PRIVILEGE, .handle = Put<db::GKDB_UpdatePrivInfo>},
    {.id = PVREQ_GET_PRIV_INFO, .handle = Get<db::GKDB_GetPrivInfo>},
    {.id = PVREQ_REGISTER_PRIV_INFO, .gates = {DefinableRecord}, .handle = Put<db::GKDB_RegisterPrivInfo>},
    {.id = PVREQ_UPDATE_PRIV_INFO, .handle = UpdatePrivilege},
    {.id = PVREQ_DELETE_PRIV_INFO, .handle = Put<db::GKDB_DeletePrivInfo>},
    {.id = PVREQ_GET_PRIV_COUNT, .handle = Get<db::GKDB_GetPrivCount, msg::NetDataType::Unsigned>},
    {.id = PVREQ_GET_PRIV_LIST, .handle = List<db::GKDB_GetPrivListEx>},
    {.id = PVREQ_GET_VALID_PRIV_ID, .handle = Get<db::GKDB_GetValidPrivID>},
    AdditionRoute(PVREQ_ADD_NODE_TO_PRIV_NODE, AddToScope<NodeId, db::GKDB_AddPrivNode>, AboutScopeNode),
    AdditionRoute(PVREQ_ADD_USER_TO_PRIV_USER, AddToScope<const char*, db::GKDB_AddPrivUser>, AboutScopeUser),
    RemovalRoute(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, RemoveNodeFromScope, AboutScopeNode),
    RemovalRoute(PVREQ_REMOVE_USER_FROM_PRIV_USER, RemoveUserFromScope, AboutScopeUser),
};

}  // namespace

std::span<const Route> PrivilegeRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
