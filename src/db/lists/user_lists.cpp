#include "db/lists/user_lists.h"

#include "db/lists/user_fields.h"
#include "db/lists/user_searches.h"

namespace gk::db {
namespace {

using namespace user_searches;
using Sort = UserSortKey;

constexpr std::string_view kSortColumns[] = {"U.userid",    "U.username", "U.groupid",
                                             "U.privilege", "U.expdate",  "eventtime"};

/// The first is the key of the source, so that it serves the queue too.
constexpr std::string_view kScopedSortColumnsENT[] = {"",          "U.username", "U.groupid", "U.privilege",
                                                      "U.expdate", "eventtime"};

constexpr NumberSet kLinkSearches = FromTo(NodeReservedSaved, UserUnsaved);
constexpr NumberSet kLinkSearchesByFactor = AnyOf(NodeSavedNotFingerprintOnly, NodeUnsavedNotFingerprintOnly);
constexpr NumberSet kSearchesOfOneTerminal = AnyOf(Node, NodeReservedSaved, NodeUnreservedSaved, NodeReservedUnsaved,
                                                   NodeUnreservedUnsaved, NodeSaved, NodeUnsaved);

constexpr Refusals kNoEventTime = {.sortKeys = AnyOf(Sort::EventTime)};
constexpr Refusals kNotForUsers = {AnyOf(Node), AnyOf(Sort::EventTime)};
constexpr Refusals kNotForQueue = {AnyOf(UserIdPrefix, GroupId, ExpiredBefore), FromTo(Sort::Name, Sort::Expiry)};
constexpr Refusals kOnlyEverybody = {AllBut(All), AllBut(Sort::UserId)};

template <class Row>
Fields NameFields() {
    return {Column("U.userid", &Row::userid, FieldType::UserId), Column("U.username", &Row::username),
            Column("U.privilege", &Row::privilege)};
}

template <class Row>
RowLayout NameRow(const Fields& more = {}) {
    return {sizeof(Row), NameFields<Row>() + more};
}

template <class Row>
RowLayout UserRow(const Fields& more = {}) {
    return NameRow<Row>(Fields{Column("U.groupid", &Row::groupid), Column("U.expdate", &Row::expdate),
                               Column("U.regdate", &Row::regdate)} +
                        more);
}

template <class Row>
RowLayout LinkRow(const Fields& more = {}) {
    return NameRow<Row>(Fields{Column("U.groupid", &Row::groupid), Column("U.expdate", &Row::expdate),
                               Column("TU.nodeid", &Row::nodeid), Column("TU.master", &Row::master),
                               Column("TU.reserve", &Row::reserve), Column("TU.saved", &Row::saved)} +
                        more);
}

template <class Row>
RowLayout QueueRow(const Fields& more = {}) {
    return {sizeof(Row), Fields{Column("Q.userid", &Row::userid, FieldType::UserId), Column("Q.nodeid", &Row::nodeid),
                                Column("Q.eventtime", &Row::eventtime)} +
                             more};
}

template <class Row>
Field Zone() {
    return Column("U.apb_status", &Row::apb_status);
}

template <class Row>
Fields ZoneAndEmployeeNo() {
    return {Zone<Row>(), Column("U.employeeno", &Row::employeeno)};
}

RowLayout LinkTimezoneRow() {
    return LinkRow<UserLinkRow>({Zone<UserLinkRow>(), Column("TU.tzcode", &UserLinkRow::tzcode)});
}

RowLayout FullRecordRow(const Fields& more = {}) {
    const Fields user = Fields{Column("U.userid", &GKDB_USERINFO::userid, FieldType::UserId)} + UserDataFields() + more;
    return {sizeof(UserRecordRow), Within(&UserRecordRow::user, user) +
                                       Fields{Column("U.fir", &UserRecordRow::fingerprint, FieldType::Fingerprint)}};
}

RowLayout BriefRecordRow() {
    const Fields user = NameFields<GKDB_USERINFO>() + Fields{Column("U.groupid", &GKDB_USERINFO::groupid)};
    return {sizeof(UserRecordRow), Within(&UserRecordRow::user, user)};
}

const ListFamily& PlainFamily() {
    constexpr Refusals kNeedLinks = {.searches = kLinkSearches | kLinkSearchesByFactor};
    static const ListFamily family = {
        .kind = ListKind::Users,
        .types = {{&kUsers, UserRow<GKDB_USERLISTROW>({Zone<GKDB_USERLISTROW>()}), kNotForUsers, kNeedLinks},
                  {&kLinks, LinkRow<UserLinkRow>({Zone<UserLinkRow>()}), kNoEventTime},
                  {&kQueue, QueueRow<UserSyncRow>(), kNotForQueue, kNeedLinks},
                  {&kUsers, FullRecordRow({Zone<GKDB_USERINFO>()}), kOnlyEverybody},
                  {&kUsers, BriefRecordRow()},
                  {&kScopes, NameRow<UserNameRow>({Column("U.groupid", &UserNameRow::groupid)})},
                  {&kUsers, NameRow<UserNameRow>()},
                  {&kLinks, LinkTimezoneRow(), kNoEventTime},
                  {&kUsers, UserRow<UserEmployeeRow>(ZoneAndEmployeeNo<UserEmployeeRow>()), kNotForUsers, kNeedLinks},
                  {.source = &kLinks,
                   .row = LinkRow<UserLinkEmployeeRow>(ZoneAndEmployeeNo<UserLinkEmployeeRow>()),
                   .refusedToCount = kNoEventTime}},
        .searches = {kPlain},
        .lastSearch = static_cast<std::int32_t>(NodeUnsavedNotFingerprintOnly),
        .sortColumns = kSortColumns};
    return family;
}

const ListFamily& MultiServerFamily() {
    static const ListFamily family = {
        .kind = ListKind::UsersENT,
        .types = {{&kUsers, UserRow<GKDB_USERLISTROW>(), {FromTo(Node, Server), kNoEventTime.sortKeys}},
                  {&kLinksENT, LinkRow<UserLinkRowENT>({Column("TU.serverid", &UserLinkRowENT::serverid)}),
                   kNoEventTime},
                  {&kQueueENT,
                   QueueRow<UserSyncRowENT>({Column("Q.serverid", &UserSyncRowENT::serverid)}),
                   {kNotForQueue.searches | kLinkSearches, kNotForQueue.sortKeys}},
                  {&kUsers, FullRecordRow(), kOnlyEverybody},
                  {.source = &kServerUsers,
                   .row = FullRecordRow(),
                   .refused = {.searches = AllBut(Server)},
                   .refusedToOpen = {.sortKeys = AllBut(Sort::UserId)}},
                  {&kScopes, NameRow<UserNameRowENT>()},
                  {&kUsers, NameRow<UserNameRowENT>()}},
        .searches = {kMultiServer, kPlain},
        .lastSearch = static_cast<std::int32_t>(AnyUserIdPrefix),
        .sortColumns = kSortColumns};
    return family;
}

const ListFamily& ScopedFamily() {
    static const ListFamily family = {
        .kind = ListKind::ScopedUsers,
        .types = {{&kScopes, UserRow<GKDB_USERLISTROW>({Zone<GKDB_USERLISTROW>()}), kNotForUsers},
                  {&kLinks, LinkRow<UserLinkRow>({Zone<UserLinkRow>()}), kNoEventTime},
                  {&kQueue, QueueRow<UserSyncRow>(), kNotForQueue},
                  {&kUsers, FullRecordRow({Zone<GKDB_USERINFO>()}), kOnlyEverybody},
                  {&kScopes, NameRow<UserNameRow>()},
                  {&kUsers, NameRow<UserNameRow>()},
                  {},
                  {&kLinks, LinkTimezoneRow(), kNoEventTime},
                  {&kScopes, UserRow<UserEmployeeRow>(ZoneAndEmployeeNo<UserEmployeeRow>())},
                  {&kLinks, LinkRow<UserLinkEmployeeRow>(ZoneAndEmployeeNo<UserLinkEmployeeRow>())}},
        .searches = {kScoped, kBothScoped},
        .lastSearch = static_cast<std::int32_t>(InScopeNotFingerprintOnly),
        .sortColumns = kSortColumns};
    return family;
}

const ListFamily& ScopedMultiServerFamily() {
    static const ListFamily family = {
        .kind = ListKind::ScopedUsersENT,
        .types =
            {{&kUsers, UserRow<GKDB_USERLISTROW>({Zone<GKDB_USERLISTROW>()}), kNotForUsers, {FromTo(Node, Server)}},
             {&kLinksENT, LinkRow<UserLinkRowENT>({Column("TU.serverid", &UserLinkRowENT::serverid)}), kNoEventTime},
             {&kQueueENT,
              QueueRow<UserSyncRowENT>({Column("Q.serverid", &UserSyncRowENT::serverid)}),
              kNotForQueue,
              {kLinkSearches}},
             {&kUsers, FullRecordRow({Zone<GKDB_USERINFO>()}), kOnlyEverybody},
             {.source = &kServerUsers, .row = NameRow<UserNameRowENT>(), .refusedToCount = {AllBut(Server)}},
             {&kScopes, NameRow<UserNameRowENT>()},
             {&kUsers, {.size = 0, .fields = NameFields<UserNameRowENT>()}}},
        .searches = {kScopedMultiServer, kBothScoped},
        .lastSearch = static_cast<std::int32_t>(GroupInScope),
        .sortColumns = kScopedSortColumnsENT};
    return family;
}

ListPlan Plan(const CStore& store, const ListFamily& family, const GKDB_USERQUERY* query, ListUse use) {
    if (query) {
        ListRequest request = RequestOf(*query);
        request.terms.date = query->searchdate;
        return PlanList(store, family, request, use);
    }
    ListPlan everybody = PlanList(store, family, {}, use);
    everybody.condition = {};
    return everybody;
}

void RequireServerOfTerminal(const GKDB_USERQUERY* query) {
    if (!query || !query->serverid.Empty()) return;
    Require(!Contains(kSearchesOfOneTerminal, query->searchtype));
}

}  // namespace

Planner UserList(const GKDB_USERQUERY* query) {
    return [query](const CStore& store, ListUse use) { return Plan(store, PlainFamily(), query, use); };
}

Planner UserListENT(const GKDB_USERQUERY* query) {
    return [query](const CStore& store, ListUse use) {
        RequireServerOfTerminal(query);
        return Plan(store, MultiServerFamily(), query, use);
    };
}

Planner ScopedUserList(const GKDB_USERQUERY* query) {
    return [query](const CStore& store, ListUse use) {
        Require(query || use == ListUse::Count);
        return Plan(store, ScopedFamily(), query, use);
    };
}

Planner ScopedUserListENT(const GKDB_USERQUERY* query) {
    return [query](const CStore& store, ListUse use) {
        if (use == ListUse::Count) RequireServerOfTerminal(query);
        return Plan(store, ScopedMultiServerFamily(), query, use);
    };
}

}  // namespace gk::db
