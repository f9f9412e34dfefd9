#include "console/groups/delete_groups.h"

#include "console/groups/group_jobs.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/error_reporter.h"
#include "console/shell/session/server_session.h"
#include "protocol/user_lists.h"

namespace gk::console {
namespace {

/// The users of the group, whose deletion the server reports one by one.
std::optional<Dependents> CountMembers(const Context& context, std::int32_t group) {
    const auto users = context.session.Portiva().get_UserInfo();
    users->put_ListType(UserListType::Users);
    users->put_SearchType(UserSearch::GroupId);
    users->put_SearchKeyword(std::to_string(group));
    users->put_SortKey(UserSortKey::UserId);
    users->put_SortType(SortOrder::Ascending);
    const std::int32_t count = users->get_UserCount();
    if (users->get_ErrorCode() != kOk) {
        context.errors.ShowListError(users->get_ErrorCode());
        return std::nullopt;
    }
    return Dependents{.count = count,
                      .status = QObject::tr("Updating user information in the group. Please wait..."),
                      .job = ServerProgress::Job::DeleteGroups};
}

}  // namespace

BatchJob DeleteGroups(const Context& context, const QVariantList& ids,
                      const std::function<void(std::int32_t group)>& deleted) {
    const auto server = context.session.Portiva().get_GroupInfo();
    BatchPhase phase{.status = QObject::tr("Removing the group information selected... (Group ID: %d)"),
                     .failure = QObject::tr("Failed to delete group information. (Group ID: %d)"),
                     .changed = [deleted](const BatchItem& item) { deleted(item.record); }};
    phase.call = [server](const BatchItem& item, bool force) {
        return ReplyOf(*server, server->DeleteGroupInfo(item.record, force));
    };
    phase.policy.dependents = {
        .code = GKDBSVR_ERR_USER_EXIST,
        .text = QObject::tr("The selected group includes some user information.\nIf you continue, all user "
                            "information in the group will be lost. (Group ID: %d)\n\nDo you want to continue?"),
        .dependents = [&context](const BatchItem& item) { return CountMembers(context, item.record); }};
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        if (id->toInt() != kNoGroup) phase.items.push_back({.record = id->toInt()});
    }

    // The users' rows show the groups that they were in.
    const auto reload = [&context] {
        if (CView* const users = context.views.Find(ViewId::Users)) users->Refresh();
    };
    return {.phases = {std::move(phase)}, .result = QObject::tr("The result of deleting groups."), .finish = reload};
}

}  // namespace gk::console
