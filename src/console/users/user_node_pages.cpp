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

/// The list's changes as the items of the user's links, and what the job needs of the other list.
BatchJob LinksJob(const LinksPtr& links, LinkKind kind, const ChangeList<NodeRow>& changes) {
    const std::function<BatchItem(const NodeRow&)> itemOf = [links](const NodeRow& row) {
        return BatchItem{.user = links->userId, .node = row.id, .value = row.master};
    };
    const LinkLookups lookups{.wasStored =
                                  [stored = links->stored](const BatchItem& item) {
                                      return stored->IsLoaded() && stored->Snapshot().Contains(item.node);
                                  },
                              .nowRegistered = [registered = links->registeredAtSave](
                                                   const BatchItem& item) { return registered.contains(item.node); }};
    return LinkChangesJob(links->context, LinkSide::User, kind, LinkItems(changes, itemOf), lookups);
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
        .job = [links](const ChangeList<NodeRow>& changes) { return LinksJob(links, LinkKind::Added, changes); }};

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
        .job = [links](const ChangeList<NodeRow>& changes) { return LinksJob(links, LinkKind::Saved, changes); }};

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
