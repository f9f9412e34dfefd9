#include "server/console_port/operator_secrets.h"

#include "protocol/operator_shield.h"
#include "server/console_port/scope_fence.h"

namespace gk::server::console_port {
namespace {

UserEditor EditorOf(const Request& request, const GKDB_USERINFO& user) {
    return {.isManager = IsManager(request), .isThatUser = request.console.IsOperator(user.userid)};
}

}  // namespace

bool IsManager(const Request& request) {
    return request.console.Check(kManagerOnly) == kOk;
}

bool IsShielded(const Request& request, const GKDB_USERINFO& user) {
    return EditorOf(request, user).IsShieldedFrom(user);
}

bool IsConcealed(const Request& request, const GKDB_USERINFO& user) {
    return IsShielded(request, user) || !IsWithinScope(request, user.userid.View());
}

void Conceal(const Request& request, GKDB_USERINFO& user) {
    if (IsConcealed(request, user)) UserEditor::Blank(user);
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

ResultCode ReviewUserDeletion(const Request& request, const GKDB_USERINFO& stored) {
    return EditorOf(request, stored).ReviewDeletion(stored);
}

ResultCode ReviewUserChange(const Request& request, const GKDB_USERINFO& stored, GKDB_USERINFO& wanted) {
    return EditorOf(request, stored).ReviewChange(stored, wanted);
}

}  // namespace gk::server::console_port
