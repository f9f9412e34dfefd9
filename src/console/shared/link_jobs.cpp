#include "console/shared/link_jobs.h"

#include "console/shell/session/server_session.h"
#include "ui/message_boxes.h"

namespace gk::console {
namespace {

QString LinkResult(LinkKind kind) {
    return kind == LinkKind::Saved ? QObject::tr("The result of updating user infomation in the terminal.")
                                   : QObject::tr("The result of updating the users who authenticate in the server.");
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

QString LinkStatus(LinkSide side, LinkKind kind) {
    const bool saved = kind == LinkKind::Saved;
    if (side == LinkSide::Terminal) {
        return saved ? QObject::tr("Updating user information in the terminal... (User ID: %s)")
                     : QObject::tr(
                           "Updating user information in the terminal to authenticate in the server... (User ID: %s)");
    }
    return saved ? QObject::tr("Updating user information in the terminal... (Terminal ID: %d)")
                 : QObject::tr(
                       "Updating user information in the terminal to authenticate in the server... (Node ID: %d)");
}

BatchJob LinkChangesJob(const Context& context, LinkSide side, LinkKind kind, const ChangeList<BatchItem>& changes,
                        const LinkLookups& lookups) {
    const bool saved = kind == LinkKind::Saved;
    const auto nodes = context.session.Portiva().get_NodeInfo();
    const auto remove = [nodes, kept = saved ? lookups.nowRegistered : nullptr](const BatchItem& item) {
        if (kept && kept(item)) return BatchReply{};
        return ReplyOf(*nodes, nodes->RemoveUserFromNode(item.node, item.user.toStdString()));
    };
    // A registered link has no master, whatever its row shows.
    const auto mark = [nodes, saved](const BatchItem& item) {
        return ReplyOf(*nodes, nodes->SetMaster(item.node, item.user.toStdString(), saved && item.value != 0));
    };
    const auto add = [nodes, saved, converts = saved ? nullptr : lookups.wasStored](const BatchItem& item) {
        const std::string user = item.user.toStdString();
        if (converts && converts(item)) return ReplyOf(*nodes, nodes->UpdateNodeUser(item.node, user, false, false));
        return ReplyOf(*nodes, nodes->AddUserToNode2(item.node, user, saved && item.value != 0, saved));
    };

    const QString status = LinkStatus(side, kind);
    const ChangePhase<BatchItem> removals{.kind = ChangeKind::Removed,
                                          .phase = LinkChangePhase(status, RemoveLinkFailure(), remove)};
    ChangePhase<BatchItem> additions{.kind = ChangeKind::Added,
                                     .phase = LinkChangePhase(status, AddLinkFailure(), add)};
    const auto marks = [&](std::function<bool(const BatchItem&)> takes) {
        return ChangePhase<BatchItem>{.kind = ChangeKind::Changed,
                                      .phase = LinkChangePhase(status, MasterLinkFailure(), mark),
                                      .takes = std::move(takes)};
    };
    std::vector<ChangePhase<BatchItem>> phases;
    if (side == LinkSide::Terminal) {
        additions.phase.policy.fatal = GKSERVER_ERROR_MAX_NODEUSER;
        phases = {removals, std::move(additions), marks([](const BatchItem& item) { return item.value == 0; }),
                  marks([](const BatchItem& item) { return item.value != 0; })};
    } else {
        phases = {removals, marks({}), std::move(additions)};
    }
    BatchJob job = ChangeListJob<BatchItem>(
        changes, [](const BatchItem& item) { return item; }, std::move(phases));
    job.result = LinkResult(kind);
    return job;
}

namespace {

/// The links of a wizard's new terminal or user: each is an addition, as nothing linked them before.
BatchJob WizardLinkJob(const Context& context, LinkSide side, LinkKind kind, std::vector<BatchItem> items) {
    std::erase_if(items, [](const BatchItem& item) { return item.user.isEmpty() || !IsValidNodeId(item.node); });
    return LinkChangesJob(context, side, kind, {.added = std::move(items)}, {});
}

}  // namespace

BatchJob AddUsersToNode2(const Context& context, NodeId node, const std::vector<UserRow>& users, LinkKind kind) {
    std::vector<BatchItem> items;
    for (const UserRow& user : users) {
        items.push_back({.user = user.id, .node = node, .value = user.master});
    }
    return WizardLinkJob(context, LinkSide::Terminal, kind, std::move(items));
}

BatchJob AddUserToNodes2(const Context& context, const QString& user, const std::vector<NodeRow>& nodes,
                         LinkKind kind) {
    std::vector<BatchItem> items;
    for (const NodeRow& node : nodes) {
        items.push_back({.user = user, .node = node.id, .value = node.master});
    }
    return WizardLinkJob(context, LinkSide::User, kind, std::move(items));
}

}  // namespace gk::console
