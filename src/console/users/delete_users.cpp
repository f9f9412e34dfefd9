#include "console/users/delete_users.h"

#include <memory>

#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

/// The lock is taken again after every question, which may have stood open for long, and ended as often as it was
/// taken.
void LockDoors(BatchJob& job, const std::shared_ptr<sdk::CUserInfo>& server) {
    const auto locks = std::make_shared<std::int32_t>(0);
    job.resume = [server, locks] {
        if (server->DeleteUserInfoSE(/*start=*/true, 0) == kOk) ++*locks;
    };
    job.finish = [server, locks] { server->DeleteUserInfoSE(/*start=*/false, *locks); };
}

}  // namespace

BatchJob DeleteUsers(const Context& context, const std::vector<UserRow>& users,
                     const std::function<void(const QString& userId)>& deleted) {
    const auto server = context.session.Portiva().get_UserInfo();
    BatchPhase phase{.status = QObject::tr("Removing the terminal information selected... (User ID: %s)"),
                     .failure = QObject::tr("Failed to delete user information. (User ID: %s)"),
                     .changed = [deleted](const BatchItem& item) { deleted(item.user); }};
    phase.call = [server](const BatchItem& item, bool force) {
        return ReplyOf(*server, server->DeleteUserInfoInPriv(item.user.toStdString(), item.value, force));
    };
    phase.policy.dependents = {
        .code = GKDBSVR_ERR_TERMINALUSER_EXIST,
        .text = QObject::tr("The selected uesr is included in some terminals.\nIf you continue, all user information "
                            "in the terminal will be lost. (User ID: %s)\n\nDo you want to continue?")};
    for (auto user = users.rbegin(); user != users.rend(); ++user) {
        if (!user->id.isEmpty()) phase.items.push_back({.user = user->id, .value = user->privilege});
    }

    BatchJob job{.phases = {std::move(phase)}, .result = QObject::tr("The result of deleting users.")};
    if (context.edition.LocksDoorsWhileDeletingUsers()) LockDoors(job, server);
    return job;
}

}  // namespace gk::console
