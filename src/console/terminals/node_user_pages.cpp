#include "console/terminals/node_user_pages.h"

#include "console/shared/link_jobs.h"
#include "console/shared/user_columns.h"
#include "console/shell/session/server_session.h"
#include "console/terminals/stored_user_rules.h"

namespace gk::console {
namespace {

struct UserPageLinks {
    const Context& context;
    NodeId node;
    std::uint32_t hardwareId;
    bool usable;
    NodeUserPages pages;
    std::optional<QSet<QString>> registeredAsLeft;  ///< Taken when a save begins.
};

QSet<QString> IdsOf(const CNodeUserPage& page) {
    QSet<QString> ids;
    if (page.IsLoaded()) {
        for (const UserRow& row : page.Rows()) {
            ids.insert(row.id);
        }
    }
    return ids;
}

ui::Column<UserRow> GroupColumn() {
    return {.title = QObject::tr("Group ID"), .width = 70, .number = [](const UserRow& row) { return row.groupId; }};
}

ui::Column<UserRow> ReservationColumn(const QString& reserved) {
    return {.title = QObject::tr("Reservation Status"), .width = 110, .text = [reserved](const UserRow& row) {
                return row.reserved ? reserved : QString();
            }};
}

/// `mayMark` tells whether masters may be marked at all.
ui::TableLayout<UserRow> Layout(const Context& context, bool withMaster, const QString& reserved, bool mayMark = true) {
    ui::TableLayout<UserRow> layout{.id = &UserRow::id,
                                    .columns = {UserIdColumn(context), UserNameColumn(), GroupColumn()}};
    if (withMaster) {
        layout.columns.push_back(ui::Column<UserRow>{.title = QObject::tr("Master"),
                                                     .width = 60,
                                                     .checked = &UserRow::master,
                                                     .mayTick =
                                                         [&context, mayMark](const UserRow& row) {
                                                             return mayMark && CheckMayBeMaster(context, row.privilege,
                                                                                                row.reserved);
                                                         },
                                                     // A terminal that takes no change keeps its masters too.
                                                     .mayClear = [mayMark](const UserRow&) { return mayMark; }});
    }
    layout.columns.push_back(ReservationColumn(reserved));
    return layout;
}

std::optional<std::vector<UserRow>> LoadUsers(const Context& context, UserListQuery query) {
    return CUserListLoader(context).Start(query);
}

/// The users of the other list: as it shows them when it was loaded, else as the server holds them.
std::optional<QSet<QString>> OtherList(const UserPageLinks& links, const CNodeUserPage* page, UserSearch search,
                                       UserSearch cardSearch) {
    if (page->IsLoaded()) return IdsOf(*page);
    const bool cardsOnly = !CTerminalModel(links.hardwareId).TakesFingerprints();
    const auto users =
        LoadUsers(links.context, {.search = cardsOnly ? cardSearch : search, .keyword = QString::number(links.node)});
    if (!users) return std::nullopt;
    QSet<QString> ids;
    for (const UserRow& row : *users) {
        ids.insert(row.id);
    }
    return ids;
}

bool MayChange(const UserPageLinks& links) {
    if (links.usable) return true;
    links.context.messages.Warn(QObject::tr("You cannot add users to the terminal because it is not in normal state."));
    return false;
}

/// The list's changes as the items of the terminal's links, and what the job needs of the other list.
BatchJob UsersJob(const UserPageLinks& links, LinkKind kind, const ChangeList<UserRow>& changes) {
    const std::function<BatchItem(const UserRow&)> itemOf = [node = links.node](const UserRow& row) {
        return BatchItem{.user = row.id, .node = node, .value = row.master};
    };
    const LinkLookups lookups{
        .wasStored =
            [stored = links.pages.stored](const BatchItem& item) {
                return stored->IsLoaded() && stored->Snapshot().Contains(item.user);
            },
        .nowRegistered = [registered = links.registeredAsLeft.value_or(IdsOf(*links.pages.registered))](
                             const BatchItem& item) { return registered.contains(item.user); }};
    return LinkChangesJob(links.context, LinkSide::Terminal, kind, LinkItems(changes, itemOf), lookups);
}

}  // namespace

NodeUserPages MakeNodeUserPages(const Context& context, const CNodeSettingsCopy& copy, bool usable) {
    auto links = std::make_shared<UserPageLinks>(
        UserPageLinks{.context = context, .node = copy.Node(), .hardwareId = copy.HardwareId(), .usable = usable});
    const QString keyword = QString::number(copy.Node());
    const QString pageDescription = QObject::tr(
        "This page shows all users in the terminal.\nPlease click 'Change' to add or delete user "
        "enrollment.");

    MembershipSetup<UserRow> registered{
        .title = QObject::tr("Registered users"),
        .description = pageDescription,
        .caption = QObject::tr("List of users added"),
        .layout = Layout(context, false, QObject::tr("Reserved")),
        .load = [&context,
                 keyword] { return LoadUsers(context, {.search = UserSearch::NodeUnsaved, .keyword = keyword}); },
        .mayChange = [links] { return MayChange(*links); },
        .picker = {.title = QObject::tr("Terminal User Enrollment"),
                   .caption = QObject::tr("List of users can be added"),
                   .candidates = Layout(context, false, QObject::tr("Reserve Enable")),
                   .chosen = Layout(context, false, QObject::tr("Reserve Enable")),
                   .load = [links]() -> std::optional<std::vector<UserRow>> {
                       const auto others = OtherList(*links, links->pages.stored, UserSearch::NodeSaved,
                                                     UserSearch::NodeSavedNotFingerprintOnly);
                       if (!others) return std::nullopt;
                       return LoadLinkCandidates(links->context, CTerminalModel(links->hardwareId).TakesFingerprints(),
                                                 *others);
                   },
                   .addsOnLetterA = true},
        .job = [links](const ChangeList<UserRow>& changes) { return UsersJob(*links, LinkKind::Added, changes); }};

    MembershipSetup<UserRow> stored{
        .title = QObject::tr("Stored users"),
        .description = pageDescription,
        .caption = QObject::tr("List of users stored"),
        .layout = Layout(context, true, QObject::tr("Reserved"), usable),
        .compared = [](const UserRow& row) { return QVariant(row.master); },
        .load = [&context,
                 keyword] { return LoadUsers(context, {.search = UserSearch::NodeSaved, .keyword = keyword}); },
        .mayChange = [links] { return MayChange(*links); },
        .picker = {.title = QObject::tr("Terminal User Enrollment"),
                   .caption = QObject::tr("List of users can be stored"),
                   .candidates = Layout(context, false, QObject::tr("Reserve Enable")),
                   .chosen = Layout(context, true, QObject::tr("Reserve Enable")),
                   .load = [links]() -> std::optional<std::vector<UserRow>> {
                       const auto others = OtherList(*links, links->pages.registered, UserSearch::NodeUnsaved,
                                                     UserSearch::NodeUnsavedNotFingerprintOnly);
                       if (!others) return std::nullopt;
                       return LoadLinkCandidates(links->context, CTerminalModel(links->hardwareId).TakesFingerprints(),
                                                 *others);
                   },
                   .accepts =
                       [links](const std::vector<UserRow>& chosen) {
                           return CheckStoredCapacity(links->context, CTerminalModel(links->hardwareId),
                                                      chosen.size()) &&
                                  CheckStoredMasters(links->context, chosen);
                       },
                   .addsOnLetterA = true,
                   .countCaption = QObject::tr("No.:")},
        .job = [links](const ChangeList<UserRow>& changes) { return UsersJob(*links, LinkKind::Saved, changes); }};

    links->pages = {.registered = new CNodeUserPage(context, std::move(registered)),
                    .stored = new CNodeUserPage(context, std::move(stored)),
                    .beginSave = [links = std::weak_ptr(links)] {
                        if (const auto held = links.lock()) held->registeredAsLeft = IdsOf(*held->pages.registered);
                    }};
    return links->pages;
}

}  // namespace gk::console
