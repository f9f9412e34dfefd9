#include "console/shared/link_jobs.h"

#include "console/shell/session/server_session.h"
#include "ui/message_boxes.h"

namespace gk::console {
namespace {

/// `phase` brings what differs between the two directions.
BatchJob LinkJob(const Context& context, BatchPhase phase, LinkKind kind) {
    const bool saved = kind == LinkKind::Saved;
    std::erase_if(phase.items, [](const BatchItem& item) { return item.user.isEmpty() || !IsValidNodeId(item.node); });
    phase.call = [nodes = context.session.Portiva().get_NodeInfo(), saved](const BatchItem& item, bool) {
        const bool master = saved && item.value != 0;
        return ReplyOf(*nodes, nodes->AddUserToNode2(item.node, item.user.toStdString(), master, saved));
    };
    phase.failure = AddLinkFailure();
    phase.policy.repeatsTransient = true;
    return {.phases = {std::move(phase)},
            .result = saved ? QObject::tr("The result of updating user infomation in the terminal.")
                            : QObject::tr("The result of updating the users who authenticate in the server.")};
}

}  // namespace

bool CheckMayBeMaster(const Context& context, std::int32_t privilege, bool reserved) {
    if (!reserved && !(privilege == kGuestPrivilege && context.edition.RestrictsVisitors())) return true;
    context.messages.Warn(reserved ? QObject::tr("Reserved user can not use master function.")
                                   : QObject::tr("Visitor can't be master."));
    return false;
}

BatchPhase LinkChangePhase(const QString& status, const QString& failure,
                           std::function<BatchReply(const BatchItem&)> call) {
    return {.call = [call = std::move(call)](const BatchItem& item, bool) { return call(item); },
            .status = status,
            .failure = failure,
            .policy = {.repeatsTransient = true, .lone = LoneFailure::Abandons}};
}

QString RemoveLinkFailure() {
    return QObject::tr("Failed to delete user from terminal.\n\nUser ID: %s / Terminal ID: %d");
}

QString AddLinkFailure() {
    return QObject::tr("Failed to add user to terminal.\n\nUser ID: %s / Terminal ID: %d");
}

QString MasterLinkFailure() {
    return QObject::tr("Failed to update user in terminal.\n\nUser ID: %s / Terminal ID: %d");
}

BatchJob AddUsersToNode2(const Context& context, NodeId node, const std::vector<UserRow>& users, LinkKind kind) {
    BatchPhase phase{
        .status = kind == LinkKind::Saved
                      ? QObject::tr("Updating user information in the terminal... (User ID: %s)")
                      : QObject::tr(
                            "Updating user information in the terminal to authenticate in the server... (User ID: %s)"),
        .policy = {.fatal = GKSERVER_ERROR_MAX_NODEUSER}};
    for (const UserRow& user : users) {
        phase.items.push_back({.user = user.id, .node = node, .value = user.master});
    }
    return LinkJob(context, std::move(phase), kind);
}

BatchJob AddUserToNodes2(const Context& context, const QString& user, const std::vector<NodeRow>& nodes,
                         LinkKind kind) {
    BatchPhase phase{
        .status =
            kind == LinkKind::Saved
                ? QObject::tr("Updating user information in the terminal... (Terminal ID: %d)")
                : QObject::tr(
                      "Updating user information in the terminal to authenticate in the server... (Node ID: %d)")};
    for (const NodeRow& node : nodes) {
        phase.items.push_back({.user = user, .node = node.id, .value = node.master});
    }
    return LinkJob(context, std::move(phase), kind);
}

}  // namespace gk::console
