#include "server/console_port/operator_secrets.h"

namespace gk::server::console_port {

bool IsManager(const Request& request) {
    return request.console.Check(kManagerOnly) == kOk;
}

bool IsShielded(const Request& request, const GKDB_USERINFO& user) {
    return IsOperatorPrivilege(user.privilege) && !IsManager(request) && !request.console.IsOperator(user.userid);
}

ResultCode ReadStoredUser(const Request& request, const std::string& userId, GKDB_USERINFO& user) {
    const ResultCode result = db::GKDB_GetUserInfo(request.Db(), userId.c_str(), &user, nullptr);
    if (result != GKDBSVR_ERR_NODATA_QUERIED) return result;
    user = {};
    return kOk;
}

ResultCode CheckNotShielded(const Request& request, const std::string& userId) {
    GKDB_USERINFO user;
    if (const ResultCode result = ReadStoredUser(request, userId, user); result != kOk) return result;
    return IsShielded(request, user) ? GKSERVER_ERROR_USERNOTADMIN : kOk;
}

ResultCode ReviewUserChange(const Request& request, const GKDB_USERINFO& stored, GKDB_USERINFO& wanted) {
    if (IsManager(request)) return kOk;
    const bool shielded = IsShielded(request, stored);
    if (wanted.privilege != stored.privilege && (shielded || IsOperatorPrivilege(wanted.privilege))) {
        return GKSERVER_ERROR_USERNOTADMIN;
    }
    if (!shielded) return kOk;

    // The stored password is refused like any other: an answer that depended on it would give it away.
    if (!wanted.password.Empty()) return GKSERVER_ERROR_USERNOTADMIN;
    wanted.password = stored.password;
    return kOk;
}

}  // namespace gk::server::console_port
