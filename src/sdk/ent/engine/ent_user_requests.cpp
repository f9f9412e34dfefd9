#include <algorithm>
#include <tuple>

#include "platform/text.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

auto Particulars(const GKDB_USERINFO& user) {
    return std::tie(user.username, user.privilege, user.department, user.employeeno, user.description);
}

/// What a door decides by.
auto Credentials(const GKDB_USERINFO& user) {
    return std::tie(user.password, user.rfid, user.groupid, user.tzcode, user.authtype, user.regdate, user.expdate);
}

/// Storing a record unchanged is the way to have it sent again.
bool ConcernsTerminals(const GKDB_USERINFO& stored, const GKDB_USERINFO& user) {
    return Credentials(stored) != Credentials(user) || Particulars(stored) == Particulars(user);
}

}  // namespace

UserEditor CEntRequestEngine::EditorOf(const GKDB_USERINFO& user) {
    return {.isManager = kManagerOnly.IsMetBy(Login().privilege),
            .isThatUser = EqualsIgnoringCase(m_operatorId, user.userid)};
}

ResultCode CEntRequestEngine::ReadStoredUser(std::string_view userId, GKDB_USERINFO& user) const {
    const ResultCode code = m_database.Read(user, db::GKDB_GetUserInfo, std::string(userId).c_str());
    return code == GKDBSVR_ERR_NODATA_QUERIED ? kOk : code;
}

ResultCode CEntRequestEngine::Spread(const Assignments& assignments, Audience audience, TerminalCounts& counts,
                                     const Request& request) {
    // A server that was registered after the log-in has no link, and is as good as down.
    std::vector<ServerId> servers;
    for (const LinkPointer& link : m_links.All()) {
        servers.push_back(link->Id());
    }
    for (const Assignment& assignment : assignments) {
        if (std::ranges::count(servers, assignment.server) == 0) servers.push_back(assignment.server);
    }

    ResultCode outcome = kOk;
    for (const ServerId server : servers) {
        const bool hears =
            audience == Audience::EveryServer || std::ranges::count(assignments, server, &Assignment::server) > 0;
        if (hears && request(Route(server)).Read(counts) != kOk) {
            KeepFirstFailure(outcome, QueueFor(m_database, server, assignments));
        }
    }
    return outcome;
}

ResultCode CEntRequestEngine::SpreadUpdate(std::string_view userId, TerminalCounts& counts, const Request& request) {
    // When nobody knows where the user is, the servers that can be reached still hear of it.
    Assignments assignments;
    ResultCode outcome = FindAssignmentsOfUser(m_database, userId, assignments);
    const Audience audience = outcome == kOk ? Audience::ServersOfTheAssignments : Audience::EveryServer;
    KeepFirstFailure(outcome, Spread(assignments, audience, counts, request));
    return outcome;
}

ResultCode CEntRequestEngine::GetUserCount(const GKDB_USERQUERY& query, std::int32_t& count) {
    return m_database.Read(count, HasScope(query.privid) ? db::GKDB_GetPrivUserCountENT : db::GKDB_GetUserCountENT,
                           &query);
}

ResultCode CEntRequestEngine::GetUserList(const GKDB_USERQUERY& query, ListWindow window, RowBlock& rows) {
    const auto list = HasScope(query.privid) ? db::GKDB_GetPrivUserListExENT : db::GKDB_GetUserListExENT;
    const ResultCode code = m_database.List(UserLayoutENT(query.listtype), window, rows, list, query);
    if (query.listtype != UserListType::FullRecords) return code;

    for (std::size_t i = 0; i < rows.Count(); ++i) {
        auto row = ReadPaddedRecord<UserRecordRow>(rows.Row(i));
        const UserEditor editor = EditorOf(row.user);
        if (!editor.IsShieldedFrom(row.user)) continue;
        editor.Conceal(row.user);
        row.fingerprint = {};
        std::ranges::copy(AsBytes(row), &rows.bytes[i * sizeof row]);
    }
    return code;
}

ResultCode CEntRequestEngine::GetUserInfo(std::string_view userId, GKDB_USERINFO& user) {
    const ResultCode code = m_database.Read(user, db::GKDB_GetUserInfo, std::string(userId).c_str());
    EditorOf(user).Conceal(user);
    return code;
}

ResultCode CEntRequestEngine::GetUserFPData(std::string_view userId, GKDB_USERFPINFO& fingerprint) {
    GKDB_USERINFO user;
    const ResultCode code = ReadStoredUser(userId, user);
    if (code != kOk || EditorOf(user).IsShieldedFrom(user)) return code;
    return m_database.Read(fingerprint, db::GKDB_GetUserFPInfo, std::string(userId).c_str());
}

ResultCode CEntRequestEngine::RegisterUserInfo(const GKDB_USERINFO& user, const GKDB_USERFPINFO& fingerprint) {
    GKDB_USERINFO wanted = user;
    if (const ResultCode code = EditorOf(user).ReviewChange({}, wanted)) return code;
    return CallAgent(PVAGENT_REGISTER_USER_INFO, Login().privilege.privid, wanted, fingerprint).Result();
}

ResultCode CEntRequestEngine::UpdateUserInfo(std::string_view userId, const GKDB_USERINFO& user,
                                             TerminalCounts& counts) {
    GKDB_USERINFO stored;
    GKDB_USERINFO wanted = user;
    ResultCode code = ReadStoredUser(userId, stored);
    if (code == kOk) code = EditorOf(stored).ReviewChange(stored, wanted);
    if (code == kOk) code = CallAgent(PVAGENT_UPDATE_USER_INFO, userId, wanted).Result();
    if (code != kOk || !ConcernsTerminals(stored, wanted)) return code;
    return SpreadUpdate(userId, counts,
                        [&](CRequestTarget& server) { return server.Call(PVREQ_UPDATE_USER_INFO, userId, wanted); });
}

ResultCode CEntRequestEngine::UpdateUserFPData(std::string_view userId, const GKDB_USERFPINFO& fingerprint,
                                               TerminalCounts& counts) {
    GKDB_USERINFO user;
    if (const ResultCode code = ReadStoredUser(userId, user)) return code;

    // A caller who stores the empty text that he was shown leaves the fingerprints as they are.
    if (EditorOf(user).IsShieldedFrom(user)) return fingerprint.fir.Empty() ? kOk : GKSERVER_ERROR_USERNOTADMIN;

    const CReply stored = CallAgent(PVAGENT_UPDATE_USER_FP_DATA, userId, fingerprint);
    if (stored.Result() != kOk) return stored.Result();
    stored.Read(counts);  // The change is stored, and must go on even if these are missing.
    return SpreadUpdate(userId, counts, [&](CRequestTarget& server) {
        return server.Call(PVREQ_UPDATE_USER_FP_DATA, userId, fingerprint);
    });
}

ResultCode CEntRequestEngine::DeleteUserInfo(std::string_view userId, bool force, TerminalCounts& counts) {
    GKDB_USERINFO user;
    if (const ResultCode code = ReadStoredUser(userId, user)) return code;
    if (const ResultCode code = EditorOf(user).ReviewDeletion(user)) return code;

    // The assignments go with the user. Without force he has none.
    Assignments assignments;
    ResultCode code = force ? FindAssignmentsOfUser(m_database, userId, assignments) : kOk;
    if (code == kOk) code = CallAgent(PVAGENT_DELETE_USER_INFO, userId, force).Result();
    if (code != kOk) return code;

    const Request request = [&](CRequestTarget& server) { return server.Call(PVREQ_DELETE_USER_INFO, userId, force); };
    if (force) return Spread(assignments, Audience::EveryServer, counts, request);
    return m_links.ForEachReady(kAllServers, [&](CEntServerLink& link) { return request(link).Read(counts); });
}

ResultCode CEntRequestEngine::GetValidUserID(std::string_view searchFrom, GKUserID& userId) {
    std::array<char, kMaxUserIdLength + 1> found{};
    const ResultCode code =
        m_database.Call(db::GKDB_GetValidUserID, std::string(searchFrom).c_str(), m_options.useridlen, found.data());
    if (code == kOk) userId = std::string_view(found.data());
    return code;
}

ResultCode CEntRequestEngine::CheckUserExist(std::string_view userId, bool& exists) {
    std::int32_t found = 0;
    const ResultCode code = m_database.Read(found, db::GKDB_CheckUserExist, std::string(userId).c_str(), db::kAnyNode);
    exists = found != 0;
    return code;
}

ResultCode CEntRequestEngine::CheckEnrollFP(std::string_view userId, const GKDB_USERFPINFO& fingerprint, bool& unique) {
    return CallAgent(PVAGENT_CHECK_ENROLL_FP, userId, fingerprint).Read(unique);
}

ResultCode CEntRequestEngine::GetGroupCount(const GKDB_GROUPQUERY& query, std::int32_t& count) {
    return m_database.Read(count, db::GKDB_GetGroupCount, &query);
}

ResultCode CEntRequestEngine::GetGroupList(const GKDB_GROUPQUERY& query, ListWindow window, RowBlock& rows) {
    return m_database.List(GroupLayoutENT(query.listtype), window, rows, db::GKDB_GetGroupListEx, query);
}

ResultCode CEntRequestEngine::GetGroupInfo(std::int32_t group, GKDB_GROUPINFO& record) {
    return m_database.Read(record, db::GKDB_GetGroupInfo, group);
}

ResultCode CEntRequestEngine::RegisterGroupInfo(const GKDB_GROUPINFO& record) {
    return m_database.Write(db::GKDB_RegisterGroupInfo, &record);
}

ResultCode CEntRequestEngine::UpdateGroupInfo(std::int32_t group, const GKDB_GROUPINFO& record) {
    return m_database.Write(db::GKDB_UpdateGroupInfo, group, &record);
}

ResultCode CEntRequestEngine::DeleteGroupInfo(std::int32_t group, bool force, TerminalCounts& counts) {
    if (!force) return m_database.Write(db::GKDB_DeleteGroupInfo, group, db::kNoForce);

    Assignments assignments;
    ResultCode code = FindAssignmentsOfGroup(m_database, group, assignments);
    if (code == kOk) code = m_database.Write(db::GKDB_DeleteGroupInfo, group, db::kForce);
    if (code != kOk) return code;
    return Spread(assignments, Audience::EveryServer, counts,
                  [&](CRequestTarget& server) { return server.Call(PVREQ_DELETE_GROUP_INFO, group, force); });
}

}  // namespace gk::sdk
