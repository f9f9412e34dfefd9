#include "console/sync/pending_entries.h"

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "ui/text.h"

namespace gk::console {

ui::TableLayout<PendingRow> PendingColumns(CEdition edition, bool withBox) {
    ui::TableLayout<PendingRow> layout{
        .columns = {{.title = QObject::tr("Terminal ID"), .number = [](const PendingRow& row) { return row.node; }},
                    {.title = QObject::tr("User ID"), .text = &PendingRow::userId},
                    {.title = QObject::tr("Time"),
                     .width = 150,
                     .text = [edition](const PendingRow& row) { return ui::FormatDateTime(row.time, edition); },
                     .number = [](const PendingRow& row) { return (row.time - OleDate()).count(); }},
                    {.title = QObject::tr("Terminal Status"), .text = [](const PendingRow& row) {
                         return ui::GetNodeStatusText(row.state, ui::Product::Console);
                     }}}};
    if (withBox) layout.columns.front().checked = &PendingRow::checked;
    return layout;
}

std::optional<std::vector<PendingRow>> LoadPending(const Context& context, std::optional<NodeId> node) {
    const auto nodes = context.session.Portiva().get_NodeInfo();
    nodes->put_nPrivID(context.session.LoginPrivilegeId());
    nodes->put_ListType(NodeListType::SyncQueue);
    nodes->put_SearchType(node ? NodeSearch::ById : NodeSearch::Registered);
    nodes->put_SearchKeyword(node ? std::to_string(*node) : std::string());
    nodes->put_SortKey(NodeSortKey::EventTime);
    nodes->put_SortType(SortOrder::Descending);
    return FetchRows(context.errors, *nodes, &sdk::CNodeInfo::get_NodeCount, &sdk::CNodeInfo::GetNodeList,
                     [](const sdk::CNodeList& row) {
                         return PendingRow{.node = row.get_NodeID(),
                                           .userId = ui::ToQString(row.get_UserID()),
                                           .time = row.get_EventTime(),
                                           .state = {row.get_NodeStatus(), row.get_NodeStatusExt()},
                                           .hardwareId = row.get_HardwareID()};
                     });
}

}  // namespace gk::console
