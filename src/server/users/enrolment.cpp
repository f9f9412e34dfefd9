#include "server/users/enrolment.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "fingerprint/engine.h"
#include "protocol/privilege_records.h"
#include "server/core/options.h"
#include "server/core/server_settings.h"
#include "server/core/service_host.h"
#include "server/storage/database.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/user_cache.h"
#include "server/users/user_changes.h"
#include "server/users/user_distribution.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

using fingerprint::CandidateAction;

constexpr int kPerFingerSecurityLevel = 6;
constexpr std::size_t kSearchedPercent = 20;
constexpr DateFields kNeverExpires{.year = 9999, .month = 1, .day = 1};

/// A finger is there when its first sample is.
fingerprint::Fingers FingersOf(const GKFingerprintBlock& templates, std::size_t maxFingers) {
    fingerprint::Fingers fingers;
    for (std::size_t place = 0; place < std::min(maxFingers, GKFingerprintBlock::kFingers); ++place) {
        fingerprint::Finger finger{.id = static_cast<std::uint8_t>(place + 1)};
        for (std::size_t sample = 0; sample < GKFingerprintBlock::kSamplesPerFinger; ++sample) {
            const ByteSpan bytes = templates.slot[place * GKFingerprintBlock::kSamplesPerFinger + sample].View();
            if (bytes.empty()) break;
            finger.samples.emplace_back(bytes.begin(), bytes.end());
        }
        if (!finger.samples.empty()) fingers.push_back(std::move(finger));
    }
    return fingers;
}

void TakeFactors(GKDB_USERINFO& user, const GKUserProperty& property) {
    user.authtype = static_cast<std::int32_t>(property.authType);
    user.password = property.password.View();
    user.rfid = static_cast<std::int32_t>(property.cardNumber);
}

GKDB_USERINFO NewUser(const GKUserProperty& property, OleDate now) {
    GKDB_USERINFO user{.userid = property.userId,
                       .groupid = property.groupId,
                       .tzcode = property.timezoneCode,
                       .privilege = property.level == TerminalUserLevel::Special ? kGuestPrivilege : kUserPrivilege,
                       .regdate = now.StartOfDay(),
                       .expdate = OleDate::FromFields(kNeverExpires).value_or(now)};
    user.username = property.userId.View();
    TakeFactors(user, property);
    return user;
}

/// A terminal re-enrols only the users whom it holds: the factors that it sends open every other door of theirs, and
/// a peer that poses as it must not give them to anybody else.
bool IsStoredOn(const std::optional<UserCacheEntry>& user, NodeId node) {
    return user && user->IsStoredOn(node);
}

}  // namespace

ResultCode CEnrolment::OnUserEnrolled(NodeId node, const GKUserProperty& property,
                                      const GKFingerprintBlock& templates) {
    return Enrol(node, property, templates, {.securityLevel = m_services.options.Get().sl_identify});
}

ResultCode CEnrolment::OnUserEnrolled3(NodeId node, const GKUserProperty& property,
                                       const GKFingerprintBlock& templates) {
    return Enrol(node, property, templates,
                 {.packedPerFinger = true,
                  .maxFingers = static_cast<std::size_t>(m_services.terminals.Get(node).login.fingerCount),
                  .securityLevel = kPerFingerSecurityLevel});
}

ResultCode CEnrolment::OnTerminalMenuEnroll(NodeId node, const GKUserProperty& property) {
    if (m_services.terminals.Get(node).model.TakesFingerprints()) return GKSERVER_ERROR_INVALID_NODE_TYPE;
    return Enrol(node, property, {}, {.checksGroup = false});
}

ResultCode CEnrolment::OnUserEnrolled2(NodeId node, const GKUserProperty& property,
                                       const GKFingerprintBlock& templates) {
    const std::string userId = property.userId.String();
    const std::optional<UserCacheEntry> cached = m_services.users.Find(userId);
    if (!IsStoredOn(cached, node)) return GKSERVER_ERROR_NOUSER;
    const auto ownPosition = cached->indexPosition;
    std::string text;
    GKDB_USERINFO user;
    ResultCode result =
        Examine(property, templates, {.securityLevel = m_services.options.Get().sl_identify}, ownPosition, text);
    if (result == kOk) result = db::GKDB_GetUserInfo(m_database.Handle(), userId.c_str(), &user, nullptr);
    if (result != kOk) return result;

    const auto review = [&](GKDB_USERINFO& record) {
        const ResultCode read = db::GKDB_GetUserInfo(m_database.Handle(), userId.c_str(), &record, nullptr);
        if (read != kOk) return read;
        if (!IsStoredOn(m_services.users.Find(userId), node)) return GKSERVER_ERROR_NOUSER;
        TakeFactors(record, property);
        return IsOperatorPrivilege(record.privilege) ? GKSERVER_ERROR_USERNOTADMIN : kOk;
    };
    CUserChanges& changes = m_services.userChanges;
    result =
        Logged(SystemAction::UserReenrolled, userId, changes.PropagateUserUpdate({m_database}, userId, user, review));
    if (result != kOk) return result;
    return Logged(SystemAction::FingerprintReenrolled, userId,
                  changes.PropagateFingerprintUpdate({m_database}, userId, text));
}

ResultCode CEnrolment::Enrol(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates,
                             const Form& form) {
    const int capacity = m_services.terminals.Get(node).model.Capacity(m_services.options.Get().fingercnt);
    if (m_services.users.CountsOf(node).saved >= capacity) return GKSERVER_ERROR_MAX_NODEUSER;
    if (m_services.users.Counts().users >= m_services.settings.UserLimit()) return GKSERVER_ERROR_MAXSERVERUSER;

    std::string text;
    ResultCode result = Examine(property, templates, form, std::nullopt, text);
    if (result != kOk) return result;

    const GKDB_USERREGINFO user{NewUser(property, m_services.clock.LocalNow()), FingerprintRecord(text)};
    const TerminalLink link{.master = property.level == TerminalUserLevel::Master, .saved = true};
    QueuedRows rows;
    std::optional<UserCacheEntry> cached;
    result = m_services.userChanges.EnrolUser(m_database, user, node, link, rows, cached);
    if (result != kOk) return result;

    if (cached && cached->fingerprint && !cached->indexPosition) {
        m_services.host.Report(Notice::UserNotLoaded, property.userId);
    }
    if (!cached) return kOk;
    m_jobs.Post(node, [this, node, property, templates, form, enrolled = *cached, rows] {
        Download(node, property, templates, form, enrolled, rows);
    });
    return kOk;
}

ResultCode CEnrolment::Examine(const GKUserProperty& property, const GKFingerprintBlock& templates, const Form& form,
                               std::optional<std::uint32_t> ownPosition, std::string& text) const {
    if (form.checksGroup && property.groupId != 0) {
        GKDB_GROUPINFO group;
        const ResultCode result = db::GKDB_GetGroupInfo(m_database.Handle(), property.groupId, &group, nullptr);
        if (result != kOk) return result == GKDBSVR_ERR_CONNECTION_LOST ? result : GKSERVER_ERROR_NOGROUP;
    }

    const fingerprint::Fingers fingers = FingersOf(templates, form.maxFingers);
    if (fingers.empty()) return kOk;
    if (const ResultCode result = m_services.engine.ImportAsText(fingers, text); result != kOk) return result;
    return m_services.options.Get().check_fp == 0 ? kOk : SearchForDuplicate(text, form.securityLevel, ownPosition);
}

/// Only a fifth of the users are compared, since somebody stands at the terminal and waits.
ResultCode CEnrolment::SearchForDuplicate(const std::string& text, int securityLevel,
                                          std::optional<std::uint32_t> ownPosition) const {
    std::size_t remaining = m_services.users.Counts().withFingerprint * kSearchedPercent / 100 + 1;
    const auto beforeEachUser = [&](std::uint32_t position) {
        if (position == ownPosition) return CandidateAction::Skip;
        if (remaining == 0) return CandidateAction::Stop;
        --remaining;
        return CandidateAction::Compare;
    };

    std::uint32_t owner = 0;
    const ResultCode result = m_services.engine.Identify(std::string_view(text), securityLevel, owner, beforeEachUser);
    if (result == kOk) return GKCOMSVR_ERR_FINGERPRINT_EXIST;
    return fingerprint::IsNoMatch(result) ? kOk : result;
}

void CEnrolment::Download(NodeId node, const GKUserProperty& property, const GKFingerprintBlock& templates,
                          const Form& form, const UserCacheEntry& enrolled, const QueuedRows& rows) {
    const auto user = m_services.users.Find(property.userId);
    if (!user || !user->IsStoredOn(node)) return;

    // The terminal is sent the user as it enrolled him, which settles the enrolment's row. A change that an operator
    // has made since shows in the cache, and the delivery then sends him as he is now.
    m_services.distribution.Update({.database = m_database, .rows = &rows}, node, enrolled, [&](CTerminalModel model) {
        return form.packedPerFinger ? termlink::GKCOM_RegisterUser2(node, &property, &templates)
                                    : termlink::GKCOM_RegisterUserEx(node, model.HardwareType(), &property, &templates);
    });
}

ResultCode CEnrolment::Logged(SystemAction action, const std::string& userId, const ChangeOutcome& outcome) {
    const std::string detail = fmt::format("(UserID:{})", userId);
    m_services.events.WriteSystemLog(m_database, {.kind = LogKind::UserManagement,
                                                  .category = SystemCategory::User,
                                                  .action = action,
                                                  .result = outcome.result,
                                                  .detail = detail});
    return outcome.result;
}

}  // namespace gk::server
