#include "console/sync/user_lists.h"

#include <algorithm>

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "console/sync/user_diff.h"
#include "ui/text.h"

namespace gk::console {
namespace {

QStringList IdsOf(const std::vector<SyncUserRow>& rows) {
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(rows.size()));
    for (const SyncUserRow& row : rows) {
        ids.append(row.id);
    }
    return ids;
}

std::vector<bool> MarksOf(const std::vector<SyncUserRow>& rows) {
    std::vector<bool> marks;
    marks.reserve(rows.size());
    for (const SyncUserRow& row : rows) {
        marks.push_back(row.marked);
    }
    return marks;
}

}  // namespace

std::optional<std::vector<SyncUserRow>> LoadServerUsers(const Context& context, NodeId node) {
    const auto users = context.session.Portiva().get_UserInfo();
    users->put_ListType(UserListType::Links);
    users->put_SearchType(UserSearch::NodeUnreservedSaved);
    users->put_SearchKeyword(std::to_string(node));
    users->put_SortKey(UserSortKey::UserId);
    users->put_SortType(SortOrder::Ascending);
    return FetchRows(context.errors, *users, &sdk::CUserInfo::get_UserCount, &sdk::CUserInfo::GetUserList,
                     [](const sdk::CUserList& row) {
                         return SyncUserRow{.id = ui::ToQString(row.get_UserID()), .group = row.get_GroupID()};
                     });
}

std::optional<std::vector<SyncUserRow>> LoadTerminalUsers(const Context& context, NodeId node) {
    const auto nodes = context.session.Portiva().get_NodeInfo();
    if (const ResultCode code = nodes->GetNodeUserList(node, TerminalUserSearch::All, ""); code != kOk) {
        context.errors.ShowListError(code);
        return std::nullopt;
    }
    std::vector<SyncUserRow> rows;
    for (const sdk::CNodeUserList& row : nodes->UserRows()) {
        rows.push_back({.id = ui::ToQString(row.get_UserID()), .group = row.get_GroupID()});
    }
    return rows;
}

void MarkDifferences(std::vector<SyncUserRow>& server, std::vector<SyncUserRow>& terminal) {
    std::ranges::stable_sort(terminal, {}, [](const SyncUserRow& row) { return UserIdValue(row.id); });
    const UserListMarks marks = CompareUserLists(IdsOf(server), IdsOf(terminal));
    for (std::size_t i = 0; i < server.size(); ++i) {
        server[i].marked = marks.server[i];
    }
    for (std::size_t j = 0; j < terminal.size(); ++j) {
        terminal[j].marked = marks.terminal[j];
    }
}

QStringList MarkedIds(const std::vector<SyncUserRow>& server, const std::vector<SyncUserRow>& terminal) {
    return MarkedUsers(IdsOf(server), MarksOf(server), IdsOf(terminal), MarksOf(terminal));
}

SyncTally SynchronizeUsers(const Context& context, NodeId node, const QStringList& ids,
                           const std::function<void(const SyncTally&)>& step) {
    SyncTally tally;
    const auto nodes = context.session.Portiva().get_NodeInfo();
    for (const QString& id : ids) {
        const ResultCode code = nodes->SynchronizeUserInfo(node, id.toStdString());
        if (code == GKSERVER_ERROR_LOCKED_NODE) {
            context.errors.ShowNodeError(QObject::tr("Failed to synchronize all users. (Terminal ID: %1)").arg(node),
                                         node, code);
            tally.stopped = true;
            return tally;
        }
        ++(code == kOk ? tally.succeeded : tally.failed);
        if (step) step(tally);
    }
    return tally;
}

}  // namespace gk::console
