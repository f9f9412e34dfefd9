#include "console/groups/group_jobs.h"

#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

/// Moves each item's user into the group of its value; its record is the group that the texts name. A single user whose
/// move fails ends the job as `lone` says.
BatchPhase MovePhase(const Context& context, const QString& failure, LoneFailure lone) {
    BatchPhase phase{.call =
                         [users = context.session.Portiva().get_UserInfo()](const BatchItem& item, bool) {
                             const std::string id = item.user.toStdString();
                             if (const ResultCode code = users->GetUserInfo(id); code != kOk) return BatchReply{code};
                             users->put_GroupID(item.value);
                             return ReplyOf(*users, users->UpdateUserInfo(id));
                         },
                     .status = QObject::tr("Updating user information in the group... (User ID: %s)"),
                     .failure = failure,
                     .policy = {.repeatsTransient = true, .lone = lone}};
    phase.changed = [&context](const BatchItem& item) {
        ui::CTableModel<UserRow>* const users = context.views.Users();
        const int place = users ? users->FindRow(item.user) : -1;
        if (place < 0) return;
        UserRow row = users->At(place);
        row.groupId = item.value;
        users->Put(std::move(row));
    };
    return phase;
}

QString AddingFailure() {
    return QObject::tr("Failed to add user into group.\n\nUser ID: %s / Group ID: %d");
}

QString Result() {
    return QObject::tr("The result of updating user infomation in the group.");
}

}  // namespace

BatchJob SetUsersGroup(const Context& context, std::int32_t group, const std::vector<UserRow>& users) {
    BatchPhase phase = MovePhase(context, AddingFailure(), LoneFailure::Abandons);
    for (const UserRow& user : users) {
        phase.items.push_back({.user = user.id, .record = group, .value = group});
    }
    return {.phases = {std::move(phase)}, .result = Result()};
}

BatchJob ChangeGroupUsers(const Context& context, std::int32_t group, const ChangeList<UserRow>& changes) {
    BatchPhase removal = MovePhase(
        context, QObject::tr("Failed to delete user from group.\n\nUser ID: %s / Group ID: %d"), LoneFailure::Abandons);
    for (const UserRow& user : changes.removed) {
        removal.items.push_back({.user = user.id, .record = group, .value = kNoGroup});
    }
    BatchPhase adding = MovePhase(context, AddingFailure(), LoneFailure::GoesOn);
    for (const UserRow& user : changes.added) {
        adding.items.push_back({.user = user.id, .record = group, .value = group});
    }
    BatchJob job{.result = Result()};
    for (BatchPhase* phase : {&removal, &adding}) {
        if (!phase->items.empty()) job.phases.push_back(std::move(*phase));
    }
    return job;
}

}  // namespace gk::console
