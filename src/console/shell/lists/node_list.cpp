#include "console/shell/lists/node_list.h"

#include <algorithm>

#include "console/shell/session/fetch_rows.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "ui/text.h"

namespace gk::console {
namespace {

constexpr std::int32_t kFirstFirmwareWithTimezones = 1080;

bool Any(const NodeRow&) {
    return true;
}
bool Normal(const NodeRow& row) {
    return row.state.status == NodeStatus::Normal;
}
bool OnLine(const NodeRow& row) {
    return ui::IsOnLine(row.state);
}
bool Connected(const NodeRow& row) {
    return IsConnected(row.state);
}
bool WithTimezones(const NodeRow& row) {
    return Connected(row) && row.firmwareVersion >= kFirstFirmwareWithTimezones;
}
bool WithAttendanceMenu(const NodeRow& row) {
    return Connected(row) && CTerminalModel(row.hardwareId).HasAttendanceMenu();
}

struct Selection {
    NodeListType listType;
    NodeSearch search;
};

constexpr Selection kWithSensor{NodeListType::States, NodeSearch::FingerprintTerminals};
constexpr Selection kInScope{NodeListType::States, NodeSearch::InScopeOf};
constexpr Selection kWithSensorInScope{NodeListType::ScopeNames, NodeSearch::FingerprintTerminalsInScopeOf};

/// Where a selection is missing, the caller's query stands.
struct Filter {
    NodeLayout layout;
    bool (*keeps)(const NodeRow&);
    std::optional<Selection> forOperator;
    std::optional<Selection> forSuperManager;
};

constexpr Filter kFilters[] = {
    {NodeLayout::Overview, Any},
    {NodeLayout::Listed, Any},
    {NodeLayout::StoredLinks, Any},
    {NodeLayout::UserTimezone, Normal},
    {NodeLayout::Candidates, Connected, kInScope},
    {NodeLayout::FingerprintCandidates, Connected, kWithSensorInScope, kWithSensor},
    {NodeLayout::ScopeCandidates, Connected},
    {NodeLayout::DoorControl, Connected, kInScope},
    {NodeLayout::Operation, Connected, kInScope},
    {NodeLayout::SensorSettings, Connected, kInScope, kWithSensor},
    {NodeLayout::TimezoneUpdate, WithTimezones, kInScope},
    {NodeLayout::AttendanceMenu, WithAttendanceMenu},
    {NodeLayout::FirmwareUpdate, OnLine, kInScope},
};

NodeListQuery MainQuery(const CServerSession& session, const Filter& filter, const NodeListQuery& callers) {
    const bool scoped = !session.IsSuperManager();
    const std::optional<Selection>& own = scoped ? filter.forOperator : filter.forSuperManager;
    if (!own) return callers;
    return {.listType = own->listType,
            .search = own->search,
            .keyword = scoped ? QString::number(session.LoginPrivilegeId()) : QString()};
}

NodeListQuery LinkQuery(const CServerSession& session, const UserLinks& links) {
    using enum NodeSearch;
    const NodeSearch anywhere = links.saved ? UserSaved : UserUnsaved;
    const NodeSearch inScope = links.saved ? UserSavedInScope : UserUnsavedInScope;
    return {.listType = NodeListType::LinkStates,
            .search = session.IsSuperManager() ? anywhere : inScope,
            .keyword = links.userId};
}

NodeRow ToRow(const sdk::CNodeList& row) {
    return {.id = row.get_NodeID(),
            .name = ui::ToQString(row.get_NodeName()),
            .state = {row.get_NodeStatus(), row.get_NodeStatusExt()},
            .hardwareId = row.get_HardwareID(),
            .address = ui::ToQString(row.get_IPAddress()),
            .description = ui::ToQString(row.get_Description()),
            .entryZone = row.get_ApbValue(),
            .exitZone = row.get_ApbValue2(),
            .firmwareVersion = row.get_FirmwareVersion(),
            .firmwareMinorVersion = row.get_FwMinorVersion(),
            .master = row.get_Master(),
            .timezoneCode = row.get_UserTimezoneCode()};
}

std::shared_ptr<sdk::CNodeInfo> Select(const Context& context, const NodeListQuery& query) {
    auto nodes = context.session.Portiva().get_NodeInfo();
    nodes->put_nPrivID(query.privilege.value_or(context.session.LoginPrivilegeId()));
    nodes->put_ListType(query.listType);
    nodes->put_SearchType(query.search);
    nodes->put_SearchKeyword(query.keyword.toStdString());
    nodes->put_SortKey(query.sortKey);
    nodes->put_SortType(query.sortOrder);
    return nodes;
}

std::optional<std::vector<NodeRow>> Fetch(const Context& context, sdk::CNodeInfo& nodes) {
    return FetchRows(context.errors, nodes, &sdk::CNodeInfo::get_NodeCount, &sdk::CNodeInfo::GetNodeList, ToRow);
}

/// Links that cannot be counted exclude nothing: the server refuses a second link anyway.
bool ExcludeLinks(const Context& context, const UserLinks& links, std::set<NodeId>& excluded) {
    const auto nodes = Select(context, LinkQuery(context.session, links));
    if (nodes->get_NodeCount() == 0) return true;
    const auto rows = Fetch(context, *nodes);
    if (!rows) return false;
    for (const NodeRow& row : *rows) {
        excluded.insert(row.id);
    }
    return true;
}

void NameTimezones(CTimezoneCache& timezones, std::vector<NodeRow>& rows) {
    if (std::ranges::none_of(rows, &NodeRow::timezoneCode)) return;
    timezones.LoadTimezones();
    for (NodeRow& row : rows) {
        row.timezoneName = timezones.NameOf(row.timezoneCode);
    }
}

}  // namespace

bool IsConnected(ui::NodeState state) {
    return ui::IsOnLine(state) && state.status != NodeStatus::FirmwareDiffers;
}

std::optional<std::vector<NodeRow>> LoadNodeList(const Context& context, NodeLayout layout,
                                                 const NodeListRequest& request) {
    std::set<NodeId> excluded = request.excluded;
    if (request.excludedLinks && !ExcludeLinks(context, *request.excludedLinks, excluded)) return std::nullopt;

    const Filter& filter = *std::ranges::find(kFilters, layout, &Filter::layout);
    auto rows = Fetch(context, *Select(context, MainQuery(context.session, filter, request.query)));
    if (!rows) return std::nullopt;
    std::erase_if(*rows, [&](const NodeRow& row) { return !filter.keeps(row) || excluded.contains(row.id); });
    if (layout == NodeLayout::UserTimezone) NameTimezones(context.timezones, *rows);
    return rows;
}

bool FillNodeList(const Context& context, ui::CTableModel<NodeRow>& list, NodeLayout layout,
                  const NodeListRequest& request) {
    auto rows = LoadNodeList(context, layout, request);
    list.Assign(rows ? std::move(*rows) : std::vector<NodeRow>());
    return rows.has_value();
}

}  // namespace gk::console
