#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "msg/net_server.h"
#include "platform/mutex.h"
#include "protocol/access_rights.h"
#include "protocol/privilege_records.h"
#include "protocol/user_records.h"
#include "server/core/operation_gates.h"
#include "server/services.h"
#include "server/storage/database.h"
#include "termlink/terminal_link.h"

namespace gk::server::console_port {

/// One attempt to log in as a user who exists. It signs the console's log entries whether it succeeded or not.
struct PvSession {
    std::string userid;
    bool verified = false;
    GKDB_PRIVINFO privilege;  ///< As it was at the log-in.
    GKDB_USERINFO account;    ///< As it was at the log-in.
    /// For a log-in by fingerprint, the stored template that the finger matched: it stands on it as on a password.
    std::optional<std::string> fingerprint;
};

/// Whether the user may work at a console at that moment.
bool IsWithinValidity(const GKDB_USERINFO& user, OleDate now);

/// A console that connects while there is no administrator may do everything, in order to register one.
enum class FirstRun {
    No,
    Waiting,    ///< Until an administrator exists.
    Registrar,  ///< It registered the first administrator, and keeps the right for as long as it is connected.
};

/// What an operator did, for the system event log.
struct ActionEntry {
    LogKind kind{};
    SystemCategory category{};
    SystemAction action{};
    std::string detail;
};

/// How long a console is asked to wait for a terminal, in that terminal's network time-outs.
enum class Patience {
    Unchanged = 0,
    Command = 2,
    LongCommand = 3,
    Utmost = -1,  ///< Ten of the console's own time-outs instead.
};

/// How far a connection has come, for the port's deadlines.
enum class Standing {
    Silent,    ///< It has sent no request.
    Heard,     ///< It has, but has never logged in.
    Admitted,  ///< It has logged in once, or sets up a server that has no administrator.
    Yielding,  ///< It has given its place to a newcomer, or a manager, and is ending without a log-in.
};

/// How a log-in attempt holds the connection while it waits for its turn and is checked.
enum class Attempt {
    None,
    KeepsPlace,  ///< Waits for the turn of its address and id, half a minute at most, or is being checked.
    Queued,      ///< Waits in the queue of guesses at its id, which may be long: it gives way to a newcomer first.
};

/// The attempt that holds a connection, as the port weighs it when a newcomer needs a place.
struct AttemptMark {
    Attempt kind = Attempt::None;
    std::string pair;      ///< The address and id whose turn it waits for; empty while it is being checked.
    bool trusted = false;  ///< The id has logged in from the address before.
    TimePoint since;       ///< When it began to wait.
};

class CConsole;

/// What the port decides about its consoles as a whole. Any console's thread may call it.
class CConsoleRoster {
public:
    /// Whether the console that logs in gets a place, which it then holds: the count of places and the claim are one
    /// step, so that two log-ins never both take the last place. When every place is taken, a manager's log-in takes
    /// that of the connection of an operator below him that has been silent longest, which is hung up.
    virtual bool TakePlace(CConsole& console, bool manager) = 0;

    /// A change has been stored that may end log-ins: of an operator deleted, given another password, validity or
    /// privilege, or whose privilege has lost rights. Their connections end at once, monitors too. Reads through
    /// the caller's database connection.
    virtual void EndOutdatedLogIns(CDatabase& database) = 0;

    /// Stores the console's attempt in the same step in which a newcomer may choose it to give way, so that none is
    /// chosen by what it was a moment before.
    virtual void MarkAttempt(CConsole& console, AttemptMark mark) = 0;

protected:
    ~CConsoleRoster() = default;
};

/// Whether the log-in no longer stands, as the database tells: the operator is gone, or has another password,
/// fingerprint template for a log-in by fingerprint, validity or privilege, or his privilege has lost rights, or his
/// validity is over. A failure to read keeps the
/// log-in, as the request that follows meets the same failure and reports it.
bool IsOutdated(db::GKDB_HANDLE database, const PvSession& session, OleDate now);

/// The server's side of one connected console. Only that console's thread uses it, but for the members that say
/// otherwise.
class CConsole {
public:
    /// Opens the console's own database connection. If that fails, so does each of its requests that needs one. Without
    /// a roster every log-in gets a place.
    CConsole(ConsoleId id, msg::CNetServer& port, const Services& services, std::string peerAddress = {},
             CConsoleRoster* roster = nullptr, bool fromKnownAddress = false);

    ConsoleId Id() const { return m_id; }
    const std::string& PeerAddress() const { return m_peerAddress; }
    /// Whether an operator had logged in from its address when it connected.
    bool IsFromKnownAddress() const { return m_fromKnownAddress; }
    CDatabase& Database() { return m_database; }

    /// Only the latest attempt counts. One that succeeds admits the connection, unless the connection yields its place:
    /// then it fails. Returns whether the operator is logged in.
    bool SetSession(PvSession session);

    /// A request has come.
    void NoteRequest();

    /// The reply that the console waits for while its thread carries a request out. Another thread may give it in
    /// place of that thread, which then sends none: whichever takes it first sends it.
    void AwaitReply(std::int32_t replyId, std::uint32_t tag);
    bool TakeAwaitedReply();

    /// Any thread: answers the awaited reply, if there is one, with the result alone, and waits until it is sent.
    void AnswerAwaitedReply(ResultCode result);

    /// When the latest request came, or the connection if none has. Any thread may ask.
    TimePoint LastHeard() const { return m_lastHeard; }

    /// Through the roster, if there is one. Any thread may ask for the attempt as it stands.
    void NoteAttempt(AttemptMark mark);
    AttemptMark CurrentAttempt() const;
    /// For the roster, under its lock.
    void StoreAttempt(AttemptMark mark);

    /// Whether the connection has stayed too long without a request or a log-in. Any thread may ask.
    bool HasOutstayed(TimePoint now, const ConsoleDeadlines& deadlines) const;

    /// Whether it has logged in once, or sets up a server. Any thread may ask.
    bool IsAdmitted() const { return m_standing == Standing::Admitted; }
    TimePoint ConnectedAt() const { return m_connectedAt; }

    /// Claims the connection's place for a newcomer, and says whether it did: not once it has been admitted, and from
    /// then on it never is. Any thread may ask, and the caller then ends the connection.
    bool Yield();
    bool IsYielding() const { return m_standing == Standing::Yielding; }

    /// Admits the connection for its log-in, and says whether it did: not once it yields its place. Only the roster
    /// calls it, while it counts the places.
    bool ClaimAdmission();

    /// Gives the place of a connection that has logged in to a manager; the caller has ended its log-in, and hangs up.
    /// Any thread may call it.
    void Displace();

    /// Counts the bulk deletions that this console has begun and not ended, so that they end with it.
    void NoteBulkDeletions(bool begins, int ended);
    int OpenBulkDeletions() const { return m_bulkDeletions; }

    /// Ends the log-in of an operator who has since been deleted, given another privilege, password or validity, or
    /// whose privilege has lost rights, or whose validity is over; and says whether it did.
    bool EndOutdatedLogIn();

    /// The log-in that the console's requests are carried out for, or none, also during a first run. Any thread may
    /// ask.
    std::optional<PvSession> VerifiedLogIn() const;

    /// Ends the log-in from another thread: no request of the console is carried out for it any more, and it can log in
    /// again only once it has ended. Any thread may call it, and then hangs up.
    void EndLogIn();

    /// Ends the connection on its own thread, after the request at hand. Any thread may call it.
    void HangUp() const;

    /// Whether the peer is still connected, for a request that waits long. Only the console's thread may ask.
    bool IsStillThere() const { return m_target.server->IsUserStillThere(m_id); }

    /// The operator has changed his own record at this console: the change ends his other log-ins, but not this one.
    void KeepLogInThroughOwnChange();

    FirstRun FirstRunState() const { return m_firstRun; }

    /// Whether it has named an operator who exists, whatever his credential.
    bool HasTriedToLogIn() const { return m_session.has_value(); }

    /// A first run admits the connection: setting a server up takes as long as its operator needs. A connection that
    /// yields its place sets nothing up.
    void SetFirstRun(FirstRun state);

    /// `GKSERVER_ERROR_AUTHFAIL` without a log-in, `GKSERVER_ERROR_USERNOTADMIN` without the right.
    ResultCode Check(const CRequirement& needs) const;

    /// The privilege whose scope bounds the operator who has logged in, or 0 when none does.
    std::int32_t ScopePrivilege() const;

    /// Whether that user is the operator who has logged in.
    bool IsOperator(std::string_view userId) const;

    /// Never waits. What cannot be sent is dropped, and the connection ends.
    void Send(const msg::CNetMessage& message) const;

    /// The node id need not be valid.
    void SendBusyNotice(NodeId node, Patience patience) const;

    /// Asks the console to wait that long, and a second more, for the answer.
    void SendWaitNotice(Duration wait) const;
    void SendExportProgress(std::uint32_t current, std::uint32_t total, bool start) const;

    /// Lets the terminal link keep this console waiting during a long command.
    const termlink::GKProgressTarget* ProgressTarget() const { return &m_target; }

    /// Signs the entry with the user of the latest attempt to log in, unless another is named. `commit` as for
    /// `CEventHub::WriteSystemLog`.
    ResultCode WriteActionLog(const ActionEntry& entry, ResultCode result,
                              std::optional<std::string_view> signer = std::nullopt, std::int32_t commit = db::kCommit);

private:
    bool IsVerified() const { return m_session && m_session->verified && !m_logInEnded; }
    std::uint32_t SecondsToWait(NodeId node, Patience patience) const;
    bool Admit();

    /// Shows other threads the log-in as it stands now.
    void Publish();

    const ConsoleId m_id;
    const termlink::GKProgressTarget m_target;
    const Services& m_services;
    const std::string m_peerAddress;
    const bool m_fromKnownAddress;
    const TimePoint m_connectedAt;
    CConsoleRoster* const m_roster;
    std::atomic<Standing> m_standing = Standing::Silent;
    std::atomic<TimePoint> m_lastHeard;
    std::atomic<bool> m_logInEnded = false;
    mutable CMutex m_attemptMutex;
    AttemptMark m_attempt GK_GUARDED_BY(m_attemptMutex);
    CDatabase m_database;
    CMutex m_awaitedMutex;
    std::optional<std::pair<std::int32_t, std::uint32_t>> m_awaited GK_GUARDED_BY(m_awaitedMutex);  // Id and tag.
    std::optional<PvSession> m_session;
    std::atomic<FirstRun> m_firstRun = FirstRun::No;  // Read by the port when a manager needs a place.
    int m_bulkDeletions = 0;

    mutable CMutex m_publishedMutex;
    // The verified log-in outside a first run.
    std::optional<PvSession> m_published GK_GUARDED_BY(m_publishedMutex);
};

}  // namespace gk::server::console_port
