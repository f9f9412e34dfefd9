#include "db/lists/node_lists.h"

#include "db/lists/node_searches.h"

namespace gk::db {
namespace {

using namespace node_searches;
using Sort = NodeSortKey;

constexpr std::string_view kSortColumnsENT[] = {"T.nodeid", "T.nodename", "T.status", "T.eventtime", "T.serverid"};
constexpr auto kSortColumns = std::span(kSortColumnsENT).first<std::size(kSortColumnsENT) - 1>();

constexpr Refusals kNotForTerminals = {AnyOf(User), AnyOf(Sort::EventTime)};
constexpr Refusals kNotForLinks = {AnyOf(Status), AnyOf(Sort::Status, Sort::EventTime)};
constexpr Refusals kNoNames = {AnyOf(NamePrefix), AnyOf(Sort::Name)};
constexpr Refusals kOnlyEverything = {AllBut(Registered), AllBut(Sort::ById)};
constexpr Refusals kNoEmptySlots = {AnyOf(EverySlot)};

constexpr Refusals operator|(Refusals first, Refusals second) {
    return {first.searches | second.searches, first.sortKeys | second.sortKeys};
}

/// Every field of these rows that the database holds has a column of the same name.
template <class Row>
RowLayout RowOf() {
    Fields fields = {Column("T.nodeid", &Row::nodeid)};
    if constexpr (requires { &Row::serverid; }) fields.push_back(Column("T.serverid", &Row::serverid));
    if constexpr (requires { &Row::nodename; }) fields.push_back(Column("T.nodename", &Row::nodename));
    if constexpr (requires { &Row::status; }) fields.push_back(Column("T.status", &Row::status));
    if constexpr (requires { &Row::description; }) fields.push_back(Column("T.description", &Row::description));
    if constexpr (requires { &Row::apb_value; }) fields.push_back(Column("T.apb_value", &Row::apb_value));
    if constexpr (requires { &Row::apb_value2; }) fields.push_back(Column("T.apb_value2", &Row::apb_value2));
    if constexpr (requires { &Row::userid; }) fields.push_back(Column("T.userid", &Row::userid, FieldType::UserId));
    if constexpr (requires { &Row::master; }) fields.push_back(Column("T.master", &Row::master));
    if constexpr (requires { &Row::reserve; }) fields.push_back(Column("T.reserve", &Row::reserve));
    if constexpr (requires { &Row::saved; }) fields.push_back(Column("T.saved", &Row::saved));
    if constexpr (requires { &Row::tzcode; }) fields.push_back(Column("T.tzcode", &Row::tzcode));
    if constexpr (requires { &Row::eventtime; }) fields.push_back(Column("T.eventtime", &Row::eventtime));
    if constexpr (requires { &Row::count; }) fields.push_back(Column("T.queued", &Row::count));
    return {sizeof(Row), fields};
}

/// The list types without their refusals, which are each family's own.
std::vector<ListType> PlainTypes() {
    return {{&kTerminals, RowOf<GKDB_NODELISTROW>()},
            {&kLinks, RowOf<NodeLinkRow>()},
            {&kQueue, RowOf<NodeSyncRow>()},
            {&kTerminals, RowOf<NodeStateRow>()},
            {.source = &kQueueCounts, .row = RowOf<NodeSyncCountRow>(), .ignoresSearch = true},
            {&kLinks, RowOf<NodeLinkStateRow>()},
            {&kScopes, RowOf<NodeNameRow>()},
            {&kTerminals, RowOf<NodeNameRow>()},
            {&kLinks, RowOf<NodeLinkTimezoneRow>()}};
}

std::vector<ListType> MultiServerTypes() {
    return {{&kTerminalsENT, RowOf<NodeRowENT>()},
            {&kLinksENT, RowOf<NodeLinkRowENT>()},
            {&kQueueENT, RowOf<NodeSyncRowENT>()},
            {&kTerminalsENT, RowOf<NodeStateRowENT>()},
            {.source = &kQueueCountsENT, .row = RowOf<NodeSyncCountRowENT>(), .ignoresSearch = true},
            {&kLinksENT, RowOf<NodeLinkStateRowENT>()},
            {&kScopesENT, RowOf<NodeNameRowENT>()},
            {&kTerminalsENT, RowOf<NodeNameRowENT>()}};
}

struct TypeRefusals {
    NodeListType type;
    Refusals always;
    Refusals toOpen;
};

constexpr TypeRefusals kPlainRefusals[] = {
    {NodeListType::Terminals, kNotForTerminals | Refusals{AnyOf(UserSaved, UserUnsaved)}},
    {NodeListType::Links, kNotForLinks | kNoEmptySlots},
    {NodeListType::SyncQueue, kNoNames | kNoEmptySlots},
    {NodeListType::States, kNoNames | kNoEmptySlots},
    {NodeListType::SyncCounts, kOnlyEverything},
    {NodeListType::LinkStates, kNotForLinks | kNoEmptySlots},
    {NodeListType::ScopeNames, {}, kNoEmptySlots},
    {NodeListType::Names, {}, kNoEmptySlots},
    {NodeListType::LinksWithTimezone, kNotForLinks, kNoEmptySlots},
};

constexpr TypeRefusals kMultiServerRefusals[] = {
    {NodeListType::Terminals, kNotForTerminals}, {NodeListType::Links, kNotForLinks},
    {NodeListType::SyncQueue, kNoNames},         {NodeListType::States, kNoNames},
    {NodeListType::SyncCounts, kOnlyEverything},
};

constexpr TypeRefusals kScopedRefusals[] = {
    {NodeListType::Terminals, kNotForTerminals},          {NodeListType::Links, kNotForLinks, kNoEmptySlots},
    {NodeListType::SyncQueue, kNoNames, kNoEmptySlots},   {NodeListType::States, kNoNames, kNoEmptySlots},
    {NodeListType::SyncCounts, kOnlyEverything},          {NodeListType::LinkStates, {}, kNoEmptySlots},
    {NodeListType::ScopeNames, {}, kNoEmptySlots},        {NodeListType::Names, {}, kNoEmptySlots},
    {NodeListType::LinksWithTimezone, {}, kNoEmptySlots},
};

std::vector<ListType> Refusing(std::vector<ListType> types, std::span<const TypeRefusals> refusals) {
    for (const TypeRefusals& entry : refusals) {
        const auto position = static_cast<std::size_t>(entry.type);
        if (position >= types.size()) continue;
        types[position].refused = entry.always;
        types[position].refusedToOpen = entry.toOpen;
    }
    return types;
}

Planner PlannerOf(const ListFamily& family, const GKDB_NODEQUERY* query) {
    return [&family, query](const CStore& store, ListUse use) {
        return PlanList(store, family, query ? RequestOf(*query) : ListRequest(), use);
    };
}

}  // namespace

Planner NodeList(const GKDB_NODEQUERY* query) {
    static const ListFamily family = {.kind = ListKind::Nodes,
                                      .types = Refusing(PlainTypes(), kPlainRefusals),
                                      .searches = {kPlain, kCommon},
                                      .lastSearch = static_cast<std::int32_t>(UserUnsavedOnFingerprintTerminals),
                                      .sortColumns = kSortColumns};
    return PlannerOf(family, query);
}

Planner NodeListENT(const GKDB_NODEQUERY* query) {
    static const ListFamily family = {.kind = ListKind::NodesENT,
                                      .types = Refusing(MultiServerTypes(), kMultiServerRefusals),
                                      .searches = {kMultiServer, kCommon},
                                      .lastSearch = static_cast<std::int32_t>(InScopeOf),
                                      .sortColumns = kSortColumnsENT};
    return [query](const CStore& store, ListUse use) {
        ListPlan plan = PlannerOf(family, query)(store, use);
        if (query && !query->serverid.Empty()) {
            plan.condition.And(BindCondition(store, "T.serverid = {server}", {.serverid = query->serverid}));
        }
        return plan;
    };
}

Planner ScopedNodeList(const GKDB_NODEQUERY* query) {
    static const ListFamily family = {.kind = ListKind::Nodes,
                                      .types = Refusing(PlainTypes(), kScopedRefusals),
                                      .searches = {kScoped, kCommon},
                                      .lastSearch = static_cast<std::int32_t>(UserUnsavedOnFingerprintTerminalsInScope),
                                      .sortColumns = kSortColumns};
    return PlannerOf(family, query);
}

Planner ScopedNodeListENT(const GKDB_NODEQUERY* query) {
    static const ListFamily family = {.kind = ListKind::NodesENT,
                                      .types = Refusing(MultiServerTypes(), kScopedRefusals),
                                      .searches = {kScopedMultiServer, kScoped, kCommon},
                                      .lastSearch = static_cast<std::int32_t>(ByIdInScope),
                                      .sortColumns = kSortColumns};
    return PlannerOf(family, query);
}

}  // namespace gk::db
