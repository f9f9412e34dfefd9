#include "console/privileges/privilege_jobs.h"

#include "console/shell/session/server_session.h"

namespace gk::console {
namespace {

using Request = ResultCode (*)(sdk::CPrivInfo& privileges, const BatchItem& item);

/// A change of the scope of the item's record, the privilege. Each failure is asked about, however many items there
/// are.
BatchPhase ScopePhase(const Context& context, Request request, const QString& status, const QString& failure) {
    return {.call = [privileges = context.session.Portiva().get_PrivInfo(), request](
                        const BatchItem& item, bool) { return ReplyOf(*privileges, request(*privileges, item)); },
            .status = status,
            .failure = failure,
            .policy = {.repeatsTransient = true, .lone = LoneFailure::Asks}};
}

ResultCode AddNode(sdk::CPrivInfo& privileges, const BatchItem& item) {
    return privileges.AddNodeToPrivNode(item.record, item.node);
}

ResultCode RemoveNode(sdk::CPrivInfo& privileges, const BatchItem& item) {
    return privileges.RemoveNodeFromPrivNode(item.record, item.node);
}

ResultCode AddUser(sdk::CPrivInfo& privileges, const BatchItem& item) {
    return privileges.AddUserToPrivUser(item.record, item.user.toStdString());
}

ResultCode RemoveUser(sdk::CPrivInfo& privileges, const BatchItem& item) {
    return privileges.RemoveUserFromPrivUser(item.record, item.user.toStdString());
}

QString AddingNodeFailure() {
    return QObject::tr("Failed to add user to terminal by managed privilege.\n\nTerminal ID: %s / privilege ID: %d");
}

QString AddingUserFailure() {
    return QObject::tr("Failed to add user to user by managed privilege.\n\nUser ID: %s / privilege ID: %d");
}

QString ChangeResult() {
    return QObject::tr("The result of updating user infomation in the terminal.");
}

}  // namespace

BatchJob AddPrivNodesUsers(const Context& context, std::int32_t privilege, const std::vector<NodeRow>& nodes,
                           const std::vector<UserRow>& users) {
    BatchPhase nodePhase = ScopePhase(
        context, AddNode, QObject::tr("Registering the terminals to manage... (Terminal ID: %d)"), AddingNodeFailure());
    nodePhase.result = QObject::tr("The result of registering the terminals to manage.");
    for (const NodeRow& node : nodes) {
        nodePhase.items.push_back({.node = node.id, .record = privilege});
    }
    BatchPhase userPhase = ScopePhase(context, AddUser, QObject::tr("Registering the users to manage... (User ID: %s)"),
                                      AddingUserFailure());
    userPhase.result = QObject::tr("The result of registering the users to manage.");
    for (const UserRow& user : users) {
        userPhase.items.push_back({.user = user.id, .record = privilege});
    }
    return {.phases = {std::move(nodePhase), std::move(userPhase)}};
}

BatchJob ChangePrivUsers(const Context& context, std::int32_t privilege, const ChangeList<UserRow>& changes) {
    const QString status = QObject::tr("Updating user information in the terminal... (User ID: %s)");
    BatchJob job = ChangeListJob<UserRow>(
        changes, [privilege](const UserRow& user) { return BatchItem{.user = user.id, .record = privilege}; },
        {{.kind = ChangeKind::Removed,
          .phase = ScopePhase(
              context, RemoveUser, status,
              QObject::tr("Failed to delete user from user by managed privilege.\n\nUser ID: %s / privilege ID: %d"))},
         {.kind = ChangeKind::Added, .phase = ScopePhase(context, AddUser, status, AddingUserFailure())}});
    job.result = ChangeResult();
    return job;
}

BatchJob ChangePrivNodes(const Context& context, std::int32_t privilege, const ChangeList<NodeRow>& changes) {
    const QString status = QObject::tr("Updating user information in the terminal... (Terminal ID: %d)");
    BatchJob job = ChangeListJob<NodeRow>(
        changes, [privilege](const NodeRow& node) { return BatchItem{.node = node.id, .record = privilege}; },
        {{.kind = ChangeKind::Removed,
          .phase = ScopePhase(context, RemoveNode, status,
                              QObject::tr("Failed to delete user from terminal by managed privilege.\n\nTerminal ID: "
                                          "%s / privilege ID: %d"))},
         {.kind = ChangeKind::Added, .phase = ScopePhase(context, AddNode, status, AddingNodeFailure())}});
    job.result = ChangeResult();
    return job;
}

}  // namespace gk::console
