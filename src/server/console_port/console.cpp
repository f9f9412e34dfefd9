#include "server/console_port/console.h"

#include <algorithm>
#include <utility>

#include "db/database.h"
#include "protocol/console_requests.h"
#include "server/console_port/login_throttle.h"
#include "server/terminals/terminal_registry.h"

namespace gk::server::console_port {

CConsole::CConsole(ConsoleId id, msg::CNetServer& port, const Services& services, std::string peerAddress,
                   CConsoleRoster* roster, bool fromKnownAddress)
    : m_id(id),
      m_target{.connection = id, .server = &port},
      m_services(services),
      m_peerAddress(std::move(peerAddress)),
      m_fromKnownAddress(fromKnownAddress),
      m_connectedAt(services.clock.Now()),
      m_roster(roster),
      m_lastHeard(m_connectedAt) {
    m_database.Open(services.clock);
}

namespace {

/// A log-in keeps the rights that it had, so only rights taken away end it.
bool KeepsRights(const GKDB_PRIVINFO& had, const GKDB_PRIVINFO& has) {
    const auto keeps = [](std::uint32_t before, std::uint32_t now) { return (before & ~now) == 0; };
    return keeps(had.system_function, has.system_function) && keeps(had.user_function, has.user_function) &&
           keeps(had.group_function, has.group_function) && keeps(had.node_function, has.node_function) &&
           keeps(had.log_function, has.log_function);
}

/// What his log-in stood on: who he is, how he proves it, and when he may work.
bool SameStanding(const GKDB_USERINFO& a, const GKDB_USERINFO& b) {
    return a.privilege == b.privilege && a.password == b.password && a.regdate == b.regdate && a.expdate == b.expdate;
}

}  // namespace

bool IsWithinValidity(const GKDB_USERINFO& user, OleDate now) {
    return now >= user.regdate && now <= user.expdate;
}

// The database decides, since deleting a privilege demotes its operators only there.
bool IsOutdated(db::GKDB_HANDLE database, const PvSession& session, OleDate now) {
    GKDB_USERINFO user;
    ResultCode result = db::GKDB_GetUserInfo(database, session.userid.c_str(), &user, nullptr);
    GKDB_PRIVINFO privilege;
    if (result == kOk) result = db::GKDB_GetPrivInfo(database, user.privilege, &privilege, nullptr);
    if (result != kOk) return result == GKDBSVR_ERR_NODATA_QUERIED;
    if (!SameStanding(user, session.account) || !KeepsRights(session.privilege, privilege) ||
        !IsWithinValidity(user, now)) {
        return true;
    }
    if (!session.fingerprint) return false;
    GKDB_USERFPINFO stored;
    result = db::GKDB_GetUserFPInfo(database, session.userid.c_str(), &stored, nullptr);
    if (result != kOk) return result == GKDBSVR_ERR_NODATA_QUERIED;
    return stored.fir.View() != *session.fingerprint;
}

bool CConsole::SetSession(PvSession session) {
    m_session = std::move(session);
    if (m_session->verified && !Admit()) m_session->verified = false;
    Publish();
    return m_session->verified;
}

void CConsole::SetFirstRun(FirstRun state) {
    if (state != FirstRun::No && !Admit()) return;
    m_firstRun = state;
    Publish();
}

void CConsole::NoteRequest() {
    m_lastHeard = m_services.clock.Now();
    Standing silent = Standing::Silent;
    m_standing.compare_exchange_strong(silent, Standing::Heard);
}

bool CConsole::HasOutstayed(TimePoint now, const ConsoleDeadlines& deadlines) const {
    const auto stayed = now - m_connectedAt;
    switch (m_standing.load()) {
        case Standing::Silent: return stayed >= std::chrono::seconds(deadlines.silence);
        case Standing::Heard: {
            // An attempt that waits for its turn has the longest wait on top, and no more: a connection that only
            // ever waits must not keep a place for good.
            const bool attempts = CurrentAttempt().kind != Attempt::None;
            return stayed >=
                   std::chrono::seconds(deadlines.logIn) + (attempts ? CLoginThrottle::kLongestWait : Duration::zero());
        }
        case Standing::Admitted: return false;
        case Standing::Yielding: return true;  // Hung up already; asking again costs nothing.
    }
    return false;
}

void CConsole::NoteAttempt(AttemptMark mark) {
    if (m_roster) {
        m_roster->MarkAttempt(*this, std::move(mark));
    } else {
        StoreAttempt(std::move(mark));
    }
}

AttemptMark CConsole::CurrentAttempt() const {
    const CLock lock(m_attemptMutex);
    return m_attempt;
}

void CConsole::StoreAttempt(AttemptMark mark) {
    const CLock lock(m_attemptMutex);
    m_attempt = std::move(mark);
}

void CConsole::NoteBulkDeletions(bool begins, int ended) {
    m_bulkDeletions = begins ? m_bulkDeletions + 1 : std::max(m_bulkDeletions - std::max(ended, 0), 0);
}

// Whoever has logged in may send the largest requests, such as a terminal's firmware. The place is claimed either by
// the log-in or by a newcomer, never by both.
bool CConsole::Admit() {
    if (m_standing == Standing::Admitted) return true;
    const bool manager = m_session && m_session->verified && m_session->privilege.privid == kAdminPrivilege;
    if (!(m_roster ? m_roster->TakePlace(*this, manager) : ClaimAdmission())) return false;
    m_target.server->AdmitUser(m_id);
    return true;
}

bool CConsole::ClaimAdmission() {
    Standing standing = m_standing.load();
    while (standing != Standing::Admitted) {
        if (standing == Standing::Yielding) return false;
        if (m_standing.compare_exchange_weak(standing, Standing::Admitted)) return true;
    }
    return true;
}

void CConsole::Displace() {
    m_standing = Standing::Yielding;
}

bool CConsole::Yield() {
    Standing standing = m_standing.load();
    while (standing == Standing::Silent || standing == Standing::Heard) {
        if (m_standing.compare_exchange_weak(standing, Standing::Yielding)) return true;
    }
    return false;
}

bool CConsole::EndOutdatedLogIn() {
    if (m_session && m_logInEnded) m_session->verified = false;
    if (!IsVerified() || m_firstRun != FirstRun::No) return false;
    if (!IsOutdated(m_database.Handle(), *m_session, m_services.clock.LocalNow())) return false;
    m_session->verified = false;
    Publish();
    return true;
}

void CConsole::KeepLogInThroughOwnChange() {
    if (!IsVerified()) return;
    GKDB_USERINFO user;
    const ResultCode result = db::GKDB_GetUserInfo(m_database.Handle(), m_session->userid.c_str(), &user, nullptr);
    if (result == kOk && user.privilege == m_session->account.privilege) m_session->account = user;
    GKDB_USERFPINFO stored;
    if (m_session->fingerprint &&
        db::GKDB_GetUserFPInfo(m_database.Handle(), m_session->userid.c_str(), &stored, nullptr) == kOk) {
        m_session->fingerprint = std::string(stored.fir.View());
    }
    Publish();
}

std::optional<PvSession> CConsole::VerifiedLogIn() const {
    const CLock lock(m_publishedMutex);
    return m_published;
}

void CConsole::EndLogIn() {
    m_logInEnded = true;
    const CLock lock(m_publishedMutex);
    m_published.reset();
}

void CConsole::HangUp() const {
    m_target.server->HangUpUser(m_id);
}

void CConsole::Publish() {
    std::optional<PvSession> published;
    if (IsVerified() && m_firstRun == FirstRun::No) published = m_session;
    const CLock lock(m_publishedMutex);
    m_published = std::move(published);
}

ResultCode CConsole::Check(const CRequirement& needs) const {
    if (!needs.NeedsLogin() || m_firstRun != FirstRun::No) return kOk;
    if (!IsVerified()) return GKSERVER_ERROR_AUTHFAIL;
    return needs.IsMetBy(m_session->privilege) ? kOk : GKSERVER_ERROR_USERNOTADMIN;
}

std::int32_t CConsole::ScopePrivilege() const {
    if (m_firstRun != FirstRun::No || !IsVerified()) return 0;
    return HasScope(m_session->privilege.privid) ? m_session->privilege.privid : 0;
}

bool CConsole::IsOperator(std::string_view userId) const {
    return IsVerified() && EqualsIgnoringCase(m_session->userid, userId);
}

void CConsole::AwaitReply(std::int32_t replyId, std::uint32_t tag) {
    const CLock lock(m_awaitedMutex);
    m_awaited.emplace(replyId, tag);
}

bool CConsole::TakeAwaitedReply() {
    const CLock lock(m_awaitedMutex);
    return m_awaited.has_value() && (m_awaited.reset(), true);
}

void CConsole::AnswerAwaitedReply(ResultCode result) {
    const CLock lock(m_awaitedMutex);
    if (!m_awaited) return;
    // The server is ending, and its port may close before the connection's thread would send a queued reply.
    msg::CNetMessage reply(static_cast<std::uint32_t>(m_awaited->first));
    m_target.server->SendMessageToUserAndWait(m_id, reply.AddNumber(result).AddNumber(m_awaited->second));
    m_awaited.reset();
}

void CConsole::Send(const msg::CNetMessage& message) const {
    m_target.server->SendMessageToUser(m_id, message);
}

void CConsole::SendBusyNotice(NodeId node, Patience patience) const {
    Send(msg::CNetMessage(PVMSG_BUSY_NOTICE).AddNumber(SecondsToWait(node, patience)));
}

std::uint32_t CConsole::SecondsToWait(NodeId node, Patience patience) const {
    if (patience == Patience::Utmost) return kBusyLongWait;
    if (!IsValidNodeId(node)) return kBusyKeepWait;

    // A terminal that has never logged in has no time-out, and must not cut the console's wait to a second.
    const int seconds = static_cast<int>(patience) * m_services.terminals.Get(node).login.timeoutSeconds;
    return seconds == 0 ? kBusyKeepWait : seconds + 1;
}

void CConsole::SendWaitNotice(Duration wait) const {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count() + 1;
    Send(msg::CNetMessage(PVMSG_BUSY_NOTICE).AddNumber(static_cast<std::uint32_t>(seconds)));
}

void CConsole::SendExportProgress(std::uint32_t current, std::uint32_t total, bool start) const {
    constexpr std::uint32_t kSecondsToWait = 10;
    msg::CNetMessage notice(PVMSG_EXPORT_PROGRESS);
    Send(notice.AddNumber(kSecondsToWait).AddNumber(current).AddNumber(total).Add(msg::NetDataType::Flag, start));
}

ResultCode CConsole::WriteActionLog(const ActionEntry& entry, ResultCode result, std::optional<std::string_view> signer,
                                    std::int32_t commit) {
    // These two only make the console ask the operator whether to use force.
    if (result == GKDBSVR_ERR_USER_EXIST || result == GKDBSVR_ERR_TERMINALUSER_EXIST) return kOk;

    if (!signer && m_session) signer = m_session->userid;
    return m_services.events.WriteSystemLog(m_database,
                                            {.kind = entry.kind,
                                             .category = entry.category,
                                             .action = entry.action,
                                             .result = result,
                                             .operatorId = signer.value_or(""),
                                             .detail = entry.detail},
                                            commit);
}

}  // namespace gk::server::console_port
