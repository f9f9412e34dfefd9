#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "fingerprint/engine.h"
#include "protocol/console_records.h"
#include "protocol/version.h"
#include "server/console_port/route.h"
#include "server/users/user_cache.h"

namespace gk::server::console_port {
namespace {

struct CredentialCheck {
    SystemAction action = SystemAction::OperatorChecked;  ///< Names what was compared, if anything.
    bool verified = false;
    std::optional<std::string> fingerprint;  ///< The stored template that a finger was compared with.
};

ResultCode Connect(Request& request) {
    if (request.arguments.ReadSigned() != kVersionNumber) return GKSERVER_ERROR_INVALIDPVVERSION;

    const UserCounts counts = request.services.users.Counts();
    if (counts.administrators > 0) return kOk;
    request.console.SetFirstRun(FirstRun::Waiting);
    return counts.users == 0 ? GKSERVER_ERROR_USERNOTFOUND : GKSERVER_ERROR_ADMINNOTFOUND;
}

CredentialCheck CheckPassword(const GKDB_USERINFO& user, std::string_view password) {
    return {.action = SystemAction::OperatorPasswordChecked,
            .verified = !password.empty() && EqualInConstantTime(TextAsBytes(password), TextAsBytes(user.password))};
}

CredentialCheck CheckFingerprint(const Request& request, const GKDB_USERINFO& user, std::string_view captured) {
    GKDB_USERFPINFO stored;
    if (db::GKDB_GetUserFPInfo(request.Db(), user.userid.String().c_str(), &stored, nullptr) != kOk) return {};
    if (stored.fir.Empty()) return {};

    CredentialCheck check{.action = SystemAction::OperatorFingerprintChecked,
                          .fingerprint = std::string(stored.fir.View())};
    request.services.engine.VerifyMatch(captured, stored.fir.View(), check.verified);
    return check;
}

CredentialCheck CheckCredential(Request& request, const GKDB_USERINFO& user) {
    const std::string_view credential = request.arguments.ReadText();
    const auto kind = static_cast<CredentialKind>(request.arguments.ReadSigned());
    if (!IsOperatorPrivilege(user.privilege)) return {};
    if (kind == CredentialKind::Password) return CheckPassword(user, credential);
    if (kind == CredentialKind::Fingerprint) return CheckFingerprint(request, user, credential);
    return {};
}

void LogCheckAfterReply(Request& request, CredentialCheck check, const std::string& userId) {
    request.afterReply = [&console = request.console, check, userId] {
        console.WriteActionLog({LogKind::Operator, SystemCategory::System, check.action},
                               check.verified ? kOk : GKSERVER_ERROR_AUTHFAIL, userId);
    };
}

/// The dispatcher's first-run turn comes through the request, where the analysis cannot see it held: these two let go
/// of it while a log-in waits, and take it again, so that other consoles that set the server up do not wait meanwhile.
bool LetGoOfFirstRun(CUniqueLock* firstRun) GK_NO_THREAD_SAFETY_ANALYSIS {
    if (!firstRun || !firstRun->OwnsLock()) return false;
    firstRun->Unlock();
    return true;
}

void TakeFirstRunAgain(CUniqueLock* firstRun, bool letGo) GK_NO_THREAD_SAFETY_ANALYSIS {
    if (letGo) firstRun->Lock();
}

/// Holds the attempt until the throttle lets it be checked, and keeps the console waiting meanwhile. False when the
/// connection ends or gives its place to a newcomer first, or the server stops.
bool AwaitTurn(Request& request, const std::string& target) {
    CConsole& console = request.console;
    const std::string& address = console.PeerAddress();
    // A stranger at many addresses could hold every place with attempts that wait in the queue of guesses at an id, so
    // those give way to newcomers first; one that waits only for the turn of its address and id keeps its place unless
    // the waiting connections fill their share of the port.
    const AttemptMark waits{.kind = Attempt::KeepsPlace,
                            .pair = address + ' ' + target,
                            .trusted = request.logins.IsTrusted(address, target),
                            .since = request.services.clock.Now()};
    console.NoteAttempt(waits);
    const CLoginThrottle::Waiting waiting{.announce = [&](Duration wait) { console.SendWaitNotice(wait); },
                                          .gone = [&] { return console.IsYielding() || !console.IsStillThere(); },
                                          .queued =
                                              [&] {
                                                  AttemptMark queued = waits;
                                                  queued.kind = Attempt::Queued;
                                                  console.NoteAttempt(std::move(queued));
                                              }};
    const bool letGo = LetGoOfFirstRun(request.firstRunTurn);
    const bool turn = request.logins.AwaitTurn(address, target, waiting);
    TakeFirstRunAgain(request.firstRunTurn, letGo);
    // Being checked: no newcomer takes its place.
    console.NoteAttempt({.kind = Attempt::KeepsPlace, .since = waits.since});
    return turn;
}

/// The result tells whether the user and his privilege could be read. The payload tells whether he has logged in, and
/// with which rights; a failed attempt learns none.
ResultCode CheckAdmin(Request& request) {
    const std::string& address = request.console.PeerAddress();
    const std::string typed = request.ReadString();
    GKDB_USERINFO user;
    ResultCode result = db::GKDB_GetUserInfo(request.Db(), typed.c_str(), &user, nullptr);
    if (result != kOk) {
        // The answer tells that nobody has the id, so there is nothing to guess and nothing to wait for.
        LogCheckAfterReply(request, {}, "");
        return result == GKDBSVR_ERR_NODATA_QUERIED ? GKSERVER_ERROR_NOUSER : result;
    }

    // Until it is answered the attempt holds the connection, and then lets go.
    const std::unique_ptr<CConsole, decltype([](CConsole* done) { done->NoteAttempt({}); })> held(&request.console);
    const std::string target = user.userid.String();
    // One that is dropped costs nothing more: no log entry.
    if (!AwaitTurn(request, target)) return GKSERVER_ERROR_AUTHFAIL;
    // The wait may have outlasted his password, privilege or record: the attempt is checked against what holds at its
    // turn, so that a guess at a password that no longer holds is never answered as a match.
    if (const ResultCode reread = db::GKDB_GetUserInfo(request.Db(), target.c_str(), &user, nullptr); reread != kOk) {
        LogCheckAfterReply(request, {}, "");
        return reread == GKDBSVR_ERR_NODATA_QUERIED ? GKSERVER_ERROR_NOUSER : reread;
    }

    // A connection that holds a place by a log-in loses it with this attempt, unless it succeeds.
    const bool heldPlace = request.console.IsAdmitted() && request.console.FirstRunState() == FirstRun::No;
    PvSession session{.userid = user.userid.String(), .account = user};
    request.console.WriteActionLog({LogKind::Operator, SystemCategory::System, SystemAction::ConsoleConnected}, kOk,
                                   session.userid);
    CredentialCheck check = CheckCredential(request, user);

    // Only the one who knows the credential learns that it has run out.
    const bool expired = check.verified && !IsWithinValidity(user, request.services.clock.LocalNow());
    if (expired) check.verified = false;
    LogCheckAfterReply(request, check, session.userid);

    result = db::GKDB_GetPrivInfo(request.Db(), user.privilege, &session.privilege, nullptr);
    session.privilege.privid = user.privilege;
    session.verified = check.verified && result == kOk;
    session.fingerprint = check.fingerprint;
    if (session.verified) {
        request.logins.NoteSuccess(address, target);
    } else if (result == kOk) {
        request.logins.NoteFailure(address, target);
    }
    if (result == kOk && expired) result = GKSERVER_ERROR_USEREXPIRED;
    const GKDB_PRIVINFO privilege = session.privilege;
    const bool verified = session.verified;
    const bool loggedIn = request.console.SetSession(std::move(session));  // Not on a connection that is ending.
    if (verified && !loggedIn) {
        // Every place is held, or the connection has given its own up: he meets what a console beyond the places meets,
        // rather than the answer to a wrong credential, and the log records no log-in.
        request.console.WriteActionLog({LogKind::Operator, SystemCategory::System, check.action},
                                       GKSERVER_ERROR_AUTHFAIL, target);
        request.console.HangUp();
        request.answered = false;
        return GKSERVER_ERROR_AUTHFAIL;
    }
    if (!loggedIn && heldPlace) {
        // It has no log-in left to hold its place with: it is answered and goes, as one whose log-in has ended does,
        // so that nobody keeps places for good by failing on the connections where he had logged in.
        request.afterReply = [logCheck = std::move(request.afterReply), &console = request.console] {
            if (logCheck) logCheck();
            console.HangUp();
        };
    }
    if (result == kOk) {
        request.payload.Add(msg::NetDataType::Flag, loggedIn).AddRecord(loggedIn ? privilege : GKDB_PRIVINFO{});
    }
    return result;
}

constexpr Route kRoutes[] = {
    {.id = PVREQ_CONNECT_TO_SERVER, .handle = Connect},
    {.id = PVREQ_CHECK_ADMIN, .handle = CheckAdmin},
};

}  // namespace

std::span<const Route> LoginRoutes() {
    return kRoutes;
}

}  // namespace gk::server::console_port
