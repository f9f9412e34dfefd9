#include "server/users/user_changes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "protocol/privilege_records.h"
#include "server/storage/database.h"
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

/// `deliver(context, node, user)` for each terminal that stores him, side by side.
template <class Deliver>
DeliveryCounts ToEachTerminalStoring(CUserDistribution& distribution, const ChangeContext& context,
                                     const std::optional<UserCacheEntry>& user, Deliver deliver) {
    if (!user) return {};
    const std::vector<NodeId> nodes = user->NodesStoring();
    return distribution.DeliverToEach(
        context, nodes, [&](const ChangeContext& each, NodeId node) { return deliver(each, node, *user); });
}

/// Reads back what the transaction wrote, for the cache to hold the user as the database does; `alsoWrite` can still
/// add to the transaction what follows from the stored record.
ResultCode ReadBack(CDatabase& database, ResultCode written, const std::string& userId, GKDB_USERINFO& stored,
                    const std::function<ResultCode(const GKDB_USERINFO&)>& alsoWrite = {}) {
    if (written == kOk) written = db::GKDB_GetUserInfo(database.Handle(), userId.c_str(), &stored, nullptr);
    if (written == kOk && alsoWrite) written = alsoWrite(stored);
    return written;
}

}  // namespace

ResultCode CUserChanges::RegisterUser(CDatabase& database, const GKDB_USERREGINFO& user, std::int32_t privilege) {
    if (const ResultCode result = CheckFingerprint(user.fingerprint.fir); result != kOk) return result;
    if (const ResultCode result = m_gates.IsMemoryLocked(); result != kOk) return result;

    // A new user is stored on no terminal yet, so nobody is owed a row.
    CUserChange change(m_distribution, m_users, {database});
    GKDB_USERINFO stored;
    const ResultCode result = Insert(change, user, stored, [&](const char* userId) {
        return HasScope(privilege) ? db::GKDB_AddPrivUser(database.Handle(), privilege, userId, nullptr) : kOk;
    });
    if (result != kOk) return result;
    const ResultCode added = change.Cache().Add(stored, user.fingerprint.fir);
    const ResultCode onDisk = change.Release();
    return onDisk == kOk ? added : onDisk;
}

ResultCode CUserChanges::EnrolUser(CDatabase& database, const GKDB_USERREGINFO& user, NodeId node,
                                   const TerminalLink& link, QueuedRows& rows,
                                   std::optional<UserCacheEntry>& enrolled) {
    CUserChange change(m_distribution, m_users, {database});
    GKDB_USERINFO stored;
    const ResultCode result = Insert(change, user, stored, [&](const char* userId) {
        ResultCode written = db::GKDB_AddNodeUser(database.Handle(), node, userId, link.master, link.reserved,
                                                  link.saved, nullptr, db::kLeaveOpen);
        const NodeId nodes[] = {node};
        if (written == kOk && link.IsStored()) written = change.Queue(nodes, userId);
        return written;
    });
    if (result != kOk) return result;
    change.Cache().Add(stored, user.fingerprint.fir);
    change.Cache().SetLink(stored.userid, node, link);
    enrolled = m_users.Find(stored.userid);
    rows = change.Rows();
    return change.Release();
}

ChangeOutcome CUserChanges::PropagateUserUpdate(const ChangeContext& context, const std::string& userId,
                                                GKDB_USERINFO record, const Review& review) {
    const auto update = m_gates.TryBeginUserUpdate();
    if (!update) return {GKSERVER_ERROR_LOCKED_MEM};

    CUserChange change(m_distribution, m_users, context);
    if (const ResultCode refusal = review ? review(record) : kOk; refusal != kOk) return {refusal};
    const std::optional<UserCacheEntry> before = m_users.Find(userId);
    if (IsLastManager(before) && record.privilege != kAdminPrivilege) return {GKSERVER_ERROR_USERNOTADMIN};
    if (before && record.regdate > m_clock.LocalNow().StartOfDay() && !before->NodesStoring().empty()) {
        return {GKSERVER_ERROR_REGISTDATE};
    }

    GKDB_USERINFO stored;
    const ResultCode result = change.Write([&] {
        const ResultCode written =
            db::GKDB_UpdateUserInfo(context.database.Handle(), userId.c_str(), &record, nullptr, db::kLeaveOpen);
        return ReadBack(context.database, written, userId, stored, [&](const GKDB_USERINFO& after) {
            if (!before || !CommandFor(before->record, after)) return kOk;
            return change.Queue(before->NodesStoring(), before->record.userid.String());
        });
    });
    if (result != kOk) return {result};
    change.Cache().SetRecord(stored);
    if (const ResultCode onDisk = change.Release(); onDisk != kOk) return {onDisk};
    const ChangeContext deliveries = change.Deliveries();
    if (!before) return {};
    return {.terminals = SendDifference(deliveries, before->record, m_users.Find(userId))};
}

ChangeOutcome CUserChanges::PropagateFingerprintUpdate(const ChangeContext& context, const std::string& userId,
                                                       std::string_view fingerprint) {
    ResultCode result = CheckFingerprint(fingerprint);
    if (result != kOk) return {result};
    const auto update = m_gates.TryBeginUserUpdate();
    if (!update) return {GKSERVER_ERROR_LOCKED_MEM};

    const GKDB_USERFPINFO record = FingerprintRecord(fingerprint);
    CUserChange change(m_distribution, m_users, context);
    const std::optional<UserCacheEntry> before = m_users.Find(userId);
    result = change.Write([&] {
        const ResultCode written =
            db::GKDB_UpdateUserFPInfo(context.database.Handle(), userId.c_str(), &record, nullptr, db::kLeaveOpen);
        if (written != kOk || !before) return written;
        return change.Queue(before->NodesStoring(), before->record.userid.String());
    });
    if (result != kOk) return {result};
    result = change.Cache().SetFingerprint(userId, fingerprint);
    if (const ResultCode onDisk = change.Release(); onDisk != kOk) return {onDisk};

    const ChangeContext queued = change.Deliveries();
    const auto deliver = [&](const ChangeContext& each, NodeId node, const UserCacheEntry& user) {
        return m_distribution.UpdateFingerprint(each, node, user);
    };
    return {result, ToEachTerminalStoring(m_distribution, queued, m_users.Find(userId), deliver)};
}

ChangeOutcome CUserChanges::DeleteUser(const ChangeContext& context, const std::string& userId, bool force) {
    constexpr std::int32_t kEveryPrivilege = 0;
    constexpr const char* kEveryDay = "";
    CUserChange change(m_distribution, m_users, context);
    if (IsLastManager(m_users.Find(userId))) return {GKSERVER_ERROR_USERNOTADMIN};
    const db::GKDB_HANDLE handle = context.database.Handle();
    const std::optional<UserCacheEntry> deleted = m_users.Find(userId);
    ResultCode result = change.Write([&] {
        ResultCode written = db::GKDB_DeleteUserInfo(handle, userId.c_str(), force, nullptr, db::kLeaveOpen);
        if (written == kOk) {
            written = db::GKDB_DeletePrivUser(handle, kEveryPrivilege, userId.c_str(), nullptr, db::kLeaveOpen);
        }
        if (written == kOk) {
            // A later user of the same id must not be greeted with this one's messages.
            written = db::GKDB_DeleteCustomMessageInfo(handle, userId.c_str(), kEveryDay, nullptr, db::kLeaveOpen);
        }
        if (written != kOk || !deleted) return written;
        return change.Queue(deleted->NodesStoring(), deleted->record.userid.String());
    });
    if (result != kOk) return {result};
    result = change.Cache().Remove(userId);
    if (const ResultCode onDisk = change.Release(); onDisk != kOk) return {onDisk};

    const ChangeContext queued = change.Deliveries();
    const auto deliver = [&](const ChangeContext& each, NodeId node, const UserCacheEntry& user) {
        return m_distribution.Remove(each, node, user.record.userid.String());
    };
    return {result, ToEachTerminalStoring(m_distribution, queued, deleted, deliver)};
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

ResultCode CUserChanges::Insert(CUserChange& change, const GKDB_USERREGINFO& user, GKDB_USERINFO& stored,
                                const std::function<ResultCode(const char* userId)>& alsoWrite) const {
    if (m_users.Counts().users >= m_settings.UserLimit()) return GKSERVER_ERROR_MAXSERVERUSER;

    const std::string userId = user.user.userid.String();
    return change.Write([&] {
        ResultCode result = db::GKDB_RegisterUserInfo(change.Database().Handle(), &user, nullptr, db::kLeaveOpen);
        if (result == kOk) result = alsoWrite(userId.c_str());
        return ReadBack(change.Database(), result, userId, stored);
    });
}

DeliveryCounts CUserChanges::SendDifference(const ChangeContext& context, const GKDB_USERINFO& before,
                                            const std::optional<UserCacheEntry>& after) {
    const auto send = after ? CommandFor(before, after->record) : nullptr;
    if (!send) return {};

    return ToEachTerminalStoring(m_distribution, context, after,
                                 [&](const ChangeContext& each, NodeId node, const UserCacheEntry& user) {
                                     return m_distribution.Update(each, node, user, [&](CTerminalModel model) {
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
