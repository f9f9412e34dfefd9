#include "server/users/user_changes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "protocol/privilege_records.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

using namespace termlink;

/// A field of the user that terminals keep, with the command that changes it alone.
struct TerminalField {
    bool (*differs)(const GKDB_USERINFO& a, const GKDB_USERINFO& b);
    ResultCode (*send)(NodeId node, CTerminalModel model, const GKUserProperty& user);
};

template <auto kField>
bool Differs(const GKDB_USERINFO& a, const GKDB_USERINFO& b) {
    return a.*kField != b.*kField;
}

constexpr TerminalField kTerminalFields[] = {
    {Differs<&GKDB_USERINFO::password>,
     [](NodeId node, CTerminalModel, const GKUserProperty& user) {
         return GKCOM_UpdateUserPassword(node, user.userId, user.password);
     }},
    {Differs<&GKDB_USERINFO::authtype>,
     [](NodeId node, CTerminalModel model, const GKUserProperty& user) {
         return GKCOM_UpdateUserAuthTypeEx(node, model.HardwareType(), user.userId,
                                           static_cast<std::uint32_t>(user.authType));
     }},
    {Differs<&GKDB_USERINFO::groupid>,
     [](NodeId node, CTerminalModel, const GKUserProperty& user) {
         return GKCOM_UpdateUserGroup(node, user.userId, user.groupId);
     }},
    {Differs<&GKDB_USERINFO::rfid>,
     [](NodeId node, CTerminalModel, const GKUserProperty& user) {
         return GKCOM_UpdateUserFRID(node, user.userId, user.cardNumber);
     }},
    {Differs<&GKDB_USERINFO::tzcode>,
     [](NodeId node, CTerminalModel, const GKUserProperty& user) {
         return GKCOM_UpdateUserTimezoneCode(node, user.userId, user.timezoneCode);
     }},
};

ResultCode SendWholeProperty(NodeId node, CTerminalModel model, const GKUserProperty& user) {
    return GKCOM_UpdateUserPropertyEx(node, model.HardwareType(), user.userId, &user);
}

/// The command that brings a terminal from `before` to `after`: one changed field has its own, several go as the whole
/// record. Null when terminals hold nothing that changed.
decltype(TerminalField::send) CommandFor(const GKDB_USERINFO& before, const GKDB_USERINFO& after) {
    decltype(TerminalField::send) send = nullptr;
    for (const TerminalField& field : kTerminalFields) {
        if (field.differs(before, after)) send = send ? SendWholeProperty : field.send;
    }
    return send;
}

template <class Deliver>
DeliveryCounts ToEachTerminalStoring(const std::optional<UserCacheEntry>& user, Deliver deliver) {
    DeliveryCounts counts;
    if (!user) return counts;
    for (const NodeId node : user->NodesStoring()) {
        counts.Count(deliver(node, *user));
    }
    return counts;
}

/// Ends the transaction that wrote the user. The cache is to hold him as the database does, so he is read back, and
/// `alsoWrite` can still add to the transaction what follows from the stored record.
ResultCode CommitUser(CDatabase& database, CTransaction& transaction, ResultCode written, const std::string& userId,
                      GKDB_USERINFO& stored, const std::function<ResultCode(const GKDB_USERINFO&)>& alsoWrite = {}) {
    if (written == kOk) written = db::GKDB_GetUserInfo(database.Handle(), userId.c_str(), &stored, nullptr);
    if (written == kOk && alsoWrite) written = alsoWrite(stored);
    return transaction.Finish(written);
}

/// The same context, with the rows that the change wrote together with itself.
ChangeContext WithRows(const ChangeContext& context, const QueuedRows& rows) {
    return {.database = context.database, .beforeCommand = context.beforeCommand, .rows = &rows};
}

}  // namespace

ResultCode CUserChanges::RegisterUser(CDatabase& database, const GKDB_USERREGINFO& user, std::int32_t privilege) {
    if (const ResultCode result = CheckFingerprint(user.fingerprint.fir); result != kOk) return result;
    if (const ResultCode result = m_gates.IsMemoryLocked(); result != kOk) return result;

    auto editor = m_users.Edit();
    GKDB_USERINFO stored;
    const ResultCode result = Insert(database, user, stored, [&](const char* userId) {
        return HasScope(privilege) ? db::GKDB_AddPrivUser(database.Handle(), privilege, userId, nullptr) : kOk;
    });
    return result == kOk ? editor.Add(stored, user.fingerprint.fir) : result;
}

ResultCode CUserChanges::EnrolUser(CDatabase& database, const GKDB_USERREGINFO& user, NodeId node,
                                   const TerminalLink& link, QueuedRows& rows,
                                   std::optional<UserCacheEntry>& enrolled) {
    auto editor = m_users.Edit();
    GKDB_USERINFO stored;
    const ResultCode result = Insert(database, user, stored, [&](const char* userId) {
        ResultCode written = db::GKDB_AddNodeUser(database.Handle(), node, userId, link.master, link.reserved,
                                                  link.saved, nullptr, db::kLeaveOpen);
        const NodeId nodes[] = {node};
        if (written == kOk && link.IsStored()) written = m_distribution.QueueWithChange(database, nodes, userId, rows);
        return written;
    });
    if (result != kOk) return result;
    editor.Add(stored, user.fingerprint.fir);
    editor.SetLink(stored.userid, node, link);
    enrolled = m_users.Find(stored.userid);
    return kOk;
}

ChangeOutcome CUserChanges::PropagateUserUpdate(const ChangeContext& context, const std::string& userId,
                                                GKDB_USERINFO record, const Review& review) {
    const auto update = m_gates.TryBeginUserUpdate();
    if (!update) return {GKSERVER_ERROR_LOCKED_MEM};

    std::optional<UserCacheEntry> before;
    QueuedRows rows;
    {
        auto editor = m_users.Edit();
        if (const ResultCode refusal = review ? review(record) : kOk; refusal != kOk) return {refusal};
        before = m_users.Find(userId);
        if (IsLastManager(before) && record.privilege != kAdminPrivilege) return {GKSERVER_ERROR_USERNOTADMIN};
        if (before && record.regdate > m_clock.LocalNow().StartOfDay() && !before->NodesStoring().empty()) {
            return {GKSERVER_ERROR_REGISTDATE};
        }

        CTransaction transaction(context.database);
        ResultCode result =
            db::GKDB_UpdateUserInfo(context.database.Handle(), userId.c_str(), &record, nullptr, db::kLeaveOpen);
        GKDB_USERINFO stored;
        result = CommitUser(context.database, transaction, result, userId, stored, [&](const GKDB_USERINFO& after) {
            if (!before || !CommandFor(before->record, after)) return kOk;
            return m_distribution.QueueWithChange(context.database, before->NodesStoring(),
                                                  before->record.userid.String(), rows);
        });
        if (result != kOk) return {result};
        editor.SetRecord(stored);
    }
    if (!before) return {};
    return {.terminals = SendDifference(WithRows(context, rows), before->record, m_users.Find(userId))};
}

ChangeOutcome CUserChanges::PropagateFingerprintUpdate(const ChangeContext& context, const std::string& userId,
                                                       std::string_view fingerprint) {
    ResultCode result = CheckFingerprint(fingerprint);
    if (result != kOk) return {result};
    const auto update = m_gates.TryBeginUserUpdate();
    if (!update) return {GKSERVER_ERROR_LOCKED_MEM};

    QueuedRows rows;
    {
        const GKDB_USERFPINFO record = FingerprintRecord(fingerprint);
        auto editor = m_users.Edit();
        const std::optional<UserCacheEntry> before = m_users.Find(userId);
        CTransaction transaction(context.database);
        result = db::GKDB_UpdateUserFPInfo(context.database.Handle(), userId.c_str(), &record, nullptr, db::kLeaveOpen);
        if (result == kOk && before) {
            result = m_distribution.QueueWithChange(context.database, before->NodesStoring(),
                                                    before->record.userid.String(), rows);
        }
        if (result = transaction.Finish(result); result != kOk) return {result};
        result = editor.SetFingerprint(userId, fingerprint);
    }

    const ChangeContext queued = WithRows(context, rows);
    const auto deliver = [&](NodeId node, const UserCacheEntry& user) {
        return m_distribution.UpdateFingerprint(queued, node, user);
    };
    return {result, ToEachTerminalStoring(m_users.Find(userId), deliver)};
}

ChangeOutcome CUserChanges::DeleteUser(const ChangeContext& context, const std::string& userId, bool force) {
    constexpr std::int32_t kEveryPrivilege = 0;
    constexpr const char* kEveryDay = "";
    std::optional<UserCacheEntry> deleted;
    QueuedRows rows;
    ResultCode result = kOk;
    {
        auto editor = m_users.Edit();
        if (IsLastManager(m_users.Find(userId))) return {GKSERVER_ERROR_USERNOTADMIN};
        const db::GKDB_HANDLE handle = context.database.Handle();
        deleted = m_users.Find(userId);
        CTransaction transaction(context.database);
        result = db::GKDB_DeleteUserInfo(handle, userId.c_str(), force, nullptr, db::kLeaveOpen);
        if (result == kOk) {
            result = db::GKDB_DeletePrivUser(handle, kEveryPrivilege, userId.c_str(), nullptr, db::kLeaveOpen);
        }
        if (result == kOk) {
            // A later user of the same id must not be greeted with this one's messages.
            result = db::GKDB_DeleteCustomMessageInfo(handle, userId.c_str(), kEveryDay, nullptr, db::kLeaveOpen);
        }
        if (result == kOk && deleted) {
            result = m_distribution.QueueWithChange(context.database, deleted->NodesStoring(),
                                                    deleted->record.userid.String(), rows);
        }
        if (result = transaction.Finish(result); result != kOk) return {result};
        result = editor.Remove(userId);
    }

    const ChangeContext queued = WithRows(context, rows);
    const auto deliver = [&](NodeId node, const UserCacheEntry& user) {
        return m_distribution.Remove(queued, node, user.record.userid.String());
    };
    return {result, ToEachTerminalStoring(deleted, deliver)};
}

bool CUserChanges::IsLastManager(const std::optional<UserCacheEntry>& user) const {
    return user && user->record.privilege == kAdminPrivilege && m_users.Counts().administrators <= 1;
}

ResultCode CUserChanges::CheckFingerprint(std::string_view fingerprint) const {
    if (fingerprint.empty()) return kOk;
    if (fingerprint.size() > fingerprint::kMaxTextLength) return GKSERVER_ERROR_INVALIDFINGERCNT;
    fingerprint::Fingers fingers;
    if (m_engine.Export(fingerprint, fingers) != kOk) return GKSERVER_ERROR_BSPERROR;
    return fingers.size() > GKFingerprintBlock::kFingers ? GKSERVER_ERROR_INVALIDFINGERCNT : kOk;
}

ResultCode CUserChanges::Insert(CDatabase& database, const GKDB_USERREGINFO& user, GKDB_USERINFO& stored,
                                const std::function<ResultCode(const char* userId)>& alsoWrite) const {
    if (m_users.Counts().users >= m_settings.UserLimit()) return GKSERVER_ERROR_MAXSERVERUSER;

    const std::string userId = user.user.userid.String();
    CTransaction transaction(database);
    ResultCode result = db::GKDB_RegisterUserInfo(database.Handle(), &user, nullptr, db::kLeaveOpen);
    if (result == kOk) result = alsoWrite(userId.c_str());
    return CommitUser(database, transaction, result, userId, stored);
}

DeliveryCounts CUserChanges::SendDifference(const ChangeContext& context, const GKDB_USERINFO& before,
                                            const std::optional<UserCacheEntry>& after) {
    const auto send = after ? CommandFor(before, after->record) : nullptr;
    if (!send) return {};

    return ToEachTerminalStoring(after, [&](NodeId node, const UserCacheEntry& user) {
        return m_distribution.Update(context, node, user, [&](CTerminalModel model) {
            return send(node, model, m_distribution.PropertyOf(user, node));
        });
    });
}

GKDB_USERFPINFO FingerprintRecord(std::string_view text) {
    GKDB_USERFPINFO record{.length = static_cast<std::int32_t>(text.size())};
    record.fir = text;
    return record;
}

}  // namespace gk::server
