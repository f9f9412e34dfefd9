#include <algorithm>
#include <vector>

#include "protocol/operator_shield.h"
#include "server/console_port/generic_handlers.h"
#include "server/console_port/operator_secrets.h"
#include "server/console_port/requests/fingerprint_requests.h"
#include "server/console_port/route.h"
#include "server/core/batch_lock.h"
#include "server/core/options.h"
#include "server/users/link_validity.h"
#include "server/users/user_cache.h"
#include "server/users/user_changes.h"

namespace gk::server::console_port {
namespace {

ResultCode GetUser(Request& request) {
    GKDB_USERINFO user;
    const ResultCode result = db::GKDB_GetUserInfo(request.Db(), request.ReadString().c_str(), &user, nullptr);
    if (result != kOk) return result;
    Conceal(request, user);
    request.payload.AddRecord(user);
    return kOk;
}

/// A console that has made the first administrator keeps its first-run right, so that it can finish the set-up.
void NoteAdministrator(Request& request, std::string_view userId) {
    if (request.console.FirstRunState() != FirstRun::Waiting) return;
    const std::optional<UserCacheEntry> user = request.services.users.Find(userId);
    if (!user || user->record.privilege != kAdminPrivilege) return;
    request.console.SetFirstRun(FirstRun::Registrar);
    request.monitors.EndFirstRun(request.console.Id());
}

ResultCode RegisterUser(Request& request) {
    const std::int32_t scope = request.arguments.ReadSigned();
    GKDB_USERREGINFO record{.user = request.arguments.ReadPadded<GKDB_USERINFO>()};
    std::string_view fingerprint;
    ResultCode result = ReviewUserChange(request, {}, record.user);
    if (result == kOk) result = ReadFingerprint(request, fingerprint);
    if (result != kOk) return result;

    record.fingerprint.length = static_cast<std::int32_t>(fingerprint.size());
    record.fingerprint.fir = fingerprint;
    result = request.services.userChanges.RegisterUser(request.Database(), record, scope);
    NoteAdministrator(request, record.user.userid);
    return result;
}

void AboutNewUser(const Request& request, ActionEntry& entry) {
    msg::CNetReader arguments = request.Peek();
    arguments.ReadNumber();
    entry.detail = UserDetail(arguments.ReadPadded<GKDB_USERINFO>().userid);
}

/// An earlier start of validity may have made reserved links due.
void ActivateLinks(CLinkValidity& validity, const std::string& userId) {
    constexpr int kAttempts = 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (validity.SyncNodeUsers(userId)) return;
    }
}

ResultCode UpdateUser(Request& request) {
    const std::string userId = request.ReadString();
    const auto wanted = request.arguments.ReadPadded<GKDB_USERINFO>();
    const auto review = [&](GKDB_USERINFO& record) {
        GKDB_USERINFO stored;
        const ResultCode read = ReadStoredUser(request, userId, stored);
        return read == kOk ? ReviewUserChange(request, stored, record) : read;
    };

    const ResultCode result =
        request.Answer(request.services.userChanges.PropagateUserUpdate(request.Changes(), userId, wanted, review));
    if (result != kOk) return result;
    NoteAdministrator(request, userId);
    if (request.console.IsOperator(userId)) request.console.KeepLogInThroughOwnChange();
    request.afterReply = [&validity = request.services.validity, userId] { ActivateLinks(validity, userId); };
    return kOk;
}

/// The deletion itself checks again that he is not the last manager; this spares the console a deletion run for
/// nothing. `somebody` tells whether anybody has the id.
ResultCode MayDelete(const Request& request, const std::string& userId, bool& somebody) {
    GKDB_USERINFO stored;
    if (const ResultCode result = ReadStoredUser(request, userId, stored); result != kOk) return result;
    somebody = !stored.userid.Empty();
    if (const ResultCode result = ReviewUserDeletion(request, stored); result != kOk) return result;
    if (stored.privilege != kAdminPrivilege) return kOk;
    return request.services.userChanges.IsLastManager(request.services.users.Find(userId)) ? GKSERVER_ERROR_USERNOTADMIN
                                                                                           : kOk;
}

ResultCode DeleteUser(Request& request) {
    const Services& services = request.services;
    const std::string userId = request.ReadString();
    const bool force = request.ReadFlag();

    bool somebody = false;
    ResultCode result = NoUserUpdate(request);
    if (result == kOk) result = MayDelete(request, userId, somebody);
    // Deleting an id that nobody has changes no row, so it keeps neither the doors nor the other consoles waiting, and
    // an operator bound to a scope announces no bulk deletion, so his deletions are part of none and do not keep the
    // doors outside his scope busy with another's.
    if (somebody && request.console.ScopePrivilege() == 0) services.batchLock.NoteActivity();
    if (result == kOk && somebody) result = services.gates.JoinDeletionRun(request.console.Id());
    if (result != kOk) return result;

    result = request.Answer(services.userChanges.DeleteUser(request.Changes(), userId, force));
    services.gates.NoteDeletion(request.console.Id());
    return result;
}

ResultCode AnnounceBulkDeletion(Request& request) {
    CBatchLock& batchLock = request.services.batchLock;
    const bool begins = request.ReadFlag();
    const int ended = begins ? 0 : std::max(request.arguments.ReadSigned(), 0);
    const int left = begins ? batchLock.Begin() : batchLock.End(ended);
    request.console.NoteBulkDeletions(begins, ended);
    if (left == 0) request.services.gates.EndDeletionRun();
    return kOk;
}

ResultCode CheckUserExists(Request& request) {
    const std::string userId = request.ReadString();
    std::int32_t exists = 0;
    const ResultCode result = db::GKDB_CheckUserExist(request.Db(), userId.c_str(), db::kAnyNode, &exists, nullptr);
    if (result == kOk) request.payload.Add(msg::NetDataType::Flag, exists);
    return result;
}

ResultCode ProposeUserId(Request& request) {
    const std::string start = request.ReadString();
    std::array<char, kMaxUserIdLength + 1> userId{};
    const std::int32_t length = request.services.options.Get().useridlen;
    const ResultCode result = db::GKDB_GetValidUserID(request.Db(), start.c_str(), length, userId.data(), nullptr);
    if (result == kOk) request.payload.AddRecord(userId);
    return result;
}

bool AsksForScope(const Request& request) {
    return HasScope(request.Peek().ReadPadded<GKDB_USERQUERY>().privid);
}

ResultCode CountUsers(Request& request) {
    return AsksForScope(request) ? Get<db::GKDB_GetPrivUserCount>(request) : Get<db::GKDB_GetUserCount>(request);
}

/// One scoped list has the short rows of names, but consoles read its list type as whole records.
ResultCode FetchNamesAsRecords(const Request& request, const GKDB_USERQUERY& query, Window window, void* rows,
                               std::int32_t* fetched) {
    std::vector<UserNameRow> names(std::max(window.count, 1));
    const ResultCode result =
        db::GKDB_GetPrivUserListEx(request.Db(), &query, window.first, window.count, names.data(), fetched, nullptr);
    for (std::int32_t row = 0; result == kOk && row < *fetched; ++row) {
        const UserNameRow& name = names[row];
        static_cast<UserRecordRow*>(rows)[row] = {
            .rowno = name.rowno,
            .user = {.userid = name.userid, .username = name.username, .privilege = name.privilege}};
    }
    return result;
}

ResultCode AnswerUserRows(Request& request, bool scoped) {
    const auto query = request.arguments.ReadPadded<GKDB_USERQUERY>();
    ListSource source{.rowSize = UserRowSize(query.listtype)};
    source.fetch = [&](Window window, void* rows, std::int32_t* fetched) {
        if (scoped && query.listtype == UserListType::ScopedScopeNames) {
            return FetchNamesAsRecords(request, query, window, rows, fetched);
        }
        const auto list = scoped ? db::GKDB_GetPrivUserListEx : db::GKDB_GetUserListEx;
        return list(request.Db(), &query, window.first, window.count, rows, fetched, nullptr);
    };
    if (query.listtype == UserListType::FullRecords) {
        source.amend = [&](MutableByteSpan bytes) {
            AmendRow<UserRecordRow>(bytes, [&](UserRecordRow& row) {
                if (!IsConcealed(request, row.user)) return;
                UserEditor::Blank(row.user);
                row.fingerprint = {};
            });
        };
    }
    return AnswerRows(request, Window::Read(request), source);
}

ResultCode ListUsers(Request& request) {
    if (request.Peek().ReadPadded<GKDB_USERQUERY>().listtype == UserListType::Names) return request.LeaveUnanswered();
    return AnswerUserRows(request, AsksForScope(request));
}

ResultCode ListUsersUnscoped(Request& request) {
    const bool served = request.Peek().ReadPadded<GKDB_USERQUERY>().listtype <= UserListType::FullRecords;
    return served ? AnswerUserRows(request, /*scoped=*/false) : request.LeaveUnanswered();
}

constexpr LogRule UserLog(SystemAction action, Describer describe = AboutUser) {
    return {LogKind::UserManagement, SystemCategory::User, action, describe};
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_GET_USER_INFO, .handle = GetUser},
    {.id = PVREQ_REGISTER_USER_INFO,
     .handle = RegisterUser,
     .log = UserLog(SystemAction::UserRegistered, AboutNewUser)},
    {.id = PVREQ_UPDATE_USER_INFO,
     .gates = {NoUserUpdate},
     .handle = UpdateUser,
     .log = UserLog(SystemAction::UserUpdated)},
    {.id = PVREQ_DELETE_USER_INFO, .handle = DeleteUser, .log = UserLog(SystemAction::UserDeleted)},
    {.id = PVREQ_DELETE_USER_INFO_SE, .handle = AnnounceBulkDeletion},
    {.id = PVREQ_UPDATE_APB_STATUS,
     .handle = Put<db::GKDB_UpdateUserApbInfo>,
     .log = UserLog(SystemAction::ApbStatusUpdated)},
    {.id = PVREQ_CHECK_USER_EXIST, .handle = CheckUserExists},
    {.id = PVREQ_GET_VALID_USER_ID, .handle = ProposeUserId},
    {.id = PVREQ_GET_USER_COUNT, .handle = CountUsers},
    {.id = PVREQ_GET_USER_LIST, .gates = {NoPagingInDeletionRun}, .handle = ListUsers},
    {.id = PVREQ_GET_PRIV_USER_COUNT, .handle = Get<db::GKDB_GetUserCount>},
    {.id = PVREQ_GET_PRIV_USER_LIST, .handle = ListUsersUnscoped},
};

}  // namespace

std::span<const Route> UserRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
