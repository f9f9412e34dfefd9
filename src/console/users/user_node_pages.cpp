#include "console/users/user_node_pages.h"

#include <algorithm>

#include "console/shared/link_jobs.h"
#include "console/shell/dates.h"
#include "console/shell/session/server_session.h"

namespace gk::console {

struct UserNodePages::Links {
    const Context& context;
    QString userId;
    std::function<UserRecord()> record;
    CUserNodePage* registered = nullptr;
    CUserNodePage* stored = nullptr;
    /// The registered terminals as the operator left them when the save began, before that list's job could reload it.
    QSet<NodeId> registeredAtSave;
};

namespace {

using LinksPtr = std::shared_ptr<UserNodePages::Links>;

QSet<NodeId> IdsOf(const std::vector<NodeRow>& rows) {
    QSet<NodeId> ids;
    for (const NodeRow& row : rows) {
        ids.insert(row.id);
    }
    return ids;
}

/// Masters can be changed only where the terminal can take the change now.
bool MayChangeMaster(const NodeRow& row) {
    const ui::NodeCondition condition = ui::ConditionOf(row.state);
    return condition == ui::NodeCondition::Normal || condition == ui::NodeCondition::OutOfStep;
}

/// The ID first and the master box last.
ui::TableLayout<NodeRow> StoredColumns() {
    ui::TableLayout<NodeRow> layout = NodeColumns(NodeLayout::StoredLinks);
    std::swap(layout.columns.front(), layout.columns.back());
    layout.columns.back().mayTick = MayChangeMaster;
    return layout;
}

NodeListQuery LinkQuery(const Context& context, const QString& userId, bool saved) {
    using enum NodeSearch;
    const bool anywhere = context.session.IsSuperManager();
    return {.listType = NodeListType::LinkStates,
            .search = saved ? (anywhere ? UserSaved : UserSavedInScope) : (anywhere ? UserUnsaved : UserUnsavedInScope),
            .keyword = userId};
}

std::optional<std::vector<NodeRow>> LoadLinks(const LinksPtr& links, bool saved) {
    return LoadNodeList(links->context, saved ? NodeLayout::StoredLinks : NodeLayout::Listed,
                        {.query = LinkQuery(links->context, links->userId, saved)});
}

/// The connected terminals that the operator may assign, less those on the other list: as it shows them when it was
/// loaded, else as the server holds them. A user who has only fingerprints is never offered a card terminal.
///
/// A terminal learns the secrets of whom it serves, so the server links another operator to no new terminal and
/// stores him on none, except for a manager. He may still be taken off terminals, and a terminal that stores him may
/// serve him as a registered user instead.
std::optional<std::vector<NodeRow>> LoadCandidates(const LinksPtr& links, const CUserNodePage* other, bool otherSaved) {
    const UserRecord user = links->record();
    const bool mayLinkAnew = links->context.session.MayChangeFactorsOf(links->userId, user.privilege);
    if (!mayLinkAnew && !(otherSaved && other->IsLoaded())) return std::vector<NodeRow>{};

    NodeListRequest request;
    if (other->IsLoaded()) {
        const QSet<NodeId> ids = IdsOf(other->Rows());
        request.excluded = {ids.begin(), ids.end()};
    } else {
        request.excludedLinks = UserLinks{.userId = links->userId, .saved = otherSaved};
    }
    const bool anyTerminal = HasOtherFactor(user.authType);
    auto candidates =
        LoadNodeList(links->context, anyTerminal ? NodeLayout::Candidates : NodeLayout::FingerprintCandidates, request);
    if (candidates && !mayLinkAnew) {
        std::erase_if(*candidates, [other](const NodeRow& row) { return !other->Snapshot().Contains(row.id); });
    }
    return candidates;
}

bool MayChange(const LinksPtr& links) {
    if (!IsBeforeNow(links->record().expireDate, links->context.clock)) return true;
    links->context.messages.Warn(
        QObject::tr("You cannot add the user to terminals because the user has been expired."));
    return false;
}

BatchItem ItemOf(const LinksPtr& links, const NodeRow& row) {
    return {.user = links->userId, .node = row.id, .value = row.master};
}

/// Removals, then the terminals whose status changed since the load, which can be no one's master here, then
/// additions. A terminal added here that stored the user until this edit keeps its assignment, which becomes a
/// registered one without master.
BatchJob RegisteredJob(const LinksPtr& links, const ChangeList<NodeRow>& changes) {
    const QString status =
        QObject::tr("Updating user information in the terminal to authenticate in the server... (Node ID: %d)");
    const auto nodes = links->context.session.Portiva().get_NodeInfo();
    const auto remove = [nodes](const BatchItem& item) {
        return ReplyOf(*nodes, nodes->RemoveUserFromNode(item.node, item.user.toStdString()));
    };
    const auto unmark = [nodes](const BatchItem& item) {
        return ReplyOf(*nodes, nodes->SetMaster(item.node, item.user.toStdString(), false));
    };
    const auto add = [nodes, links](const BatchItem& item) {
        const std::string user = item.user.toStdString();
        const bool wasStored = links->stored->IsLoaded() && links->stored->Snapshot().Contains(item.node);
        return ReplyOf(*nodes, wasStored ? nodes->UpdateNodeUser(item.node, user, false, false)
                                         : nodes->AddUserToNode2(item.node, user, false, false));
    };
    BatchJob job = ChangeListJob<NodeRow>(
        changes, [links](const NodeRow& row) { return ItemOf(links, row); },
        {{.kind = ChangeKind::Removed, .phase = LinkChangePhase(status, RemoveLinkFailure(), remove)},
         {.kind = ChangeKind::Changed, .phase = LinkChangePhase(status, MasterLinkFailure(), unmark)},
         {.kind = ChangeKind::Added, .phase = LinkChangePhase(status, AddLinkFailure(), add)}});
    job.result = QObject::tr("The result of updating the users who authenticate in the server.");
    return job;
}

/// Removals, then the master marks changed, then additions with their master marks. A terminal removed here that is
/// now on the registered list keeps its assignment, which that list's job has converted.
BatchJob StoredJob(const LinksPtr& links, const ChangeList<NodeRow>& changes) {
    const QString status = QObject::tr("Updating user information in the terminal... (Terminal ID: %d)");
    const auto nodes = links->context.session.Portiva().get_NodeInfo();
    const auto remove = [nodes, registered = links->registeredAtSave](const BatchItem& item) {
        if (registered.contains(item.node)) return BatchReply{};
        return ReplyOf(*nodes, nodes->RemoveUserFromNode(item.node, item.user.toStdString()));
    };
    const auto mark = [nodes](const BatchItem& item) {
        return ReplyOf(*nodes, nodes->SetMaster(item.node, item.user.toStdString(), item.value != 0));
    };
    const auto add = [nodes](const BatchItem& item) {
        return ReplyOf(*nodes, nodes->AddUserToNode2(item.node, item.user.toStdString(), item.value != 0, true));
    };
    BatchJob job = ChangeListJob<NodeRow>(
        changes, [links](const NodeRow& row) { return ItemOf(links, row); },
        {{.kind = ChangeKind::Removed, .phase = LinkChangePhase(status, RemoveLinkFailure(), remove)},
         {.kind = ChangeKind::Changed, .phase = LinkChangePhase(status, MasterLinkFailure(), mark)},
         {.kind = ChangeKind::Added, .phase = LinkChangePhase(status, AddLinkFailure(), add)}});
    job.result = QObject::tr("The result of updating user infomation in the terminal.");
    return job;
}

QString PageDescription() {
    return QObject::tr(
        "This page shows all terminals in which the selected user was enrolled.\nPlease click 'Change' to add or "
        "delete terminal enrollment.");
}

}  // namespace

UserNodePages::UserNodePages(const Context& context, QString userId, std::function<UserRecord()> record)
    : m_links(std::make_shared<Links>(
          Links{.context = context, .userId = std::move(userId), .record = std::move(record)})) {
    const LinksPtr links = m_links;
    const ui::TableLayout<NodeRow> listed = NodeColumns(NodeLayout::Listed);
    const ui::TableLayout<NodeRow> candidates = NodeColumns(NodeLayout::Candidates);

    MembershipSetup<NodeRow> registered{
        .title = QObject::tr("Registered user in terminals"),
        .description = PageDescription(),
        .caption = QObject::tr("List of terminals added"),
        .countCaption = QObject::tr("No: "),
        .changeText = QObject::tr("&Change"),
        .layout = listed,
        // A terminal taken off and put back while its status changed is sent again.
        .compared = [](const NodeRow& row) { return QVariant(ui::GetNodeStatusText(row.state, ui::Product::Console)); },
        .load = [links] { return LoadLinks(links, false); },
        .mayChange = [links] { return MayChange(links); },
        .picker = {.title = QObject::tr("Terminal User Enrollment"),
                   .caption = QObject::tr("List of all terminal can be added"),
                   .candidates = candidates,
                   .chosen = listed,
                   .load = [links] { return LoadCandidates(links, links->stored, true); }},
        .job = [links](const ChangeList<NodeRow>& changes) { return RegisteredJob(links, changes); }};

    MembershipSetup<NodeRow> stored{
        .title = QObject::tr("Stored user in  teminals"),
        .description = PageDescription(),
        .caption = QObject::tr("List of terminals stored"),
        .countCaption = QObject::tr("No: "),
        .changeText = QObject::tr("&Change"),
        .layout = StoredColumns(),
        .compared = [](const NodeRow& row) { return QVariant(row.master); },
        .load = [links] { return LoadLinks(links, true); },
        .mayChange = [links] { return MayChange(links); },
        .picker = {.title = QObject::tr("Terminal User Enrollment"),
                   .caption = QObject::tr("List of all terminal can be added"),
                   .candidates = candidates,
                   .chosen = StoredColumns(),
                   .load = [links] { return LoadCandidates(links, links->registered, false); }},
        .job = [links](const ChangeList<NodeRow>& changes) { return StoredJob(links, changes); }};

    m_registered = m_links->registered = new CUserNodePage(context, std::move(registered));
    m_stored = m_links->stored = new CUserNodePage(context, std::move(stored));
}

bool UserNodePages::CheckMasters() const {
    if (!m_stored->IsLoaded()) return true;
    const ChangeList<NodeRow> changes = m_stored->Changes();
    const bool newMaster =
        std::ranges::any_of(changes.added, &NodeRow::master) || std::ranges::any_of(changes.changed, &NodeRow::master);
    if (!newMaster) return true;
    const UserRecord user = m_links->record();
    return CheckMayBeMaster(m_links->context, user.privilege, user.registerDate > m_links->context.clock.LocalNow());
}

void UserNodePages::BeginSave() {
    m_links->registeredAtSave = m_registered->IsLoaded() ? IdsOf(m_registered->Rows()) : QSet<NodeId>();
}

}  // namespace gk::console
