#include "protocol/console_records.h"
#include "protocol/version.h"
#include "server/console_port/route.h"

namespace gk::server::console_port {
namespace {

struct CredentialCheck {
    SystemAction action = SystemAction::OperatorChecked;  ///< Names what was compared, if anything.
    bool verified = false;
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

    CredentialCheck check{.action = SystemAction::OperatorFingerprintChecked};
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

/// The result tells whether the user and his privilege could be read. The payload tells whether he has logged in, and
/// with which rights; a failed attempt learns none.
ResultCode CheckAdmin(Request& request) {
    const std::string& address = request.console.PeerAddress();
    // A refusal while the address waits costs nothing: no database, no log entry.
    if (!request.logins.TryBegin(address)) return GKSERVER_ERROR_AUTHFAIL;

    GKDB_USERINFO user;
    ResultCode result = db::GKDB_GetUserInfo(request.Db(), request.ReadString().c_str(), &user, nullptr);
    if (result != kOk) {
        if (result == GKDBSVR_ERR_NODATA_QUERIED) request.logins.NoteFailure(address);
        LogCheckAfterReply(request, {}, "");
        return result == GKDBSVR_ERR_NODATA_QUERIED ? GKSERVER_ERROR_NOUSER : result;
    }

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
    if (session.verified) {
        request.logins.NoteSuccess(address);
    } else if (result == kOk) {
        request.logins.NoteFailure(address);
    }
    if (result == kOk && expired) result = GKSERVER_ERROR_USEREXPIRED;
    const GKDB_PRIVINFO privilege = session.privilege;
    const bool loggedIn = request.console.SetSession(std::move(session));  // Not on a connection that is ending.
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
