#include "db/api/groups.h"

#include "db/lists/condition.h"
#include "db/lists/list_engine.h"

namespace gk::db {
namespace {

constexpr std::string_view kSearches[] = {"", "groupid = {number}", "groupname {begins}"};
constexpr std::string_view kSortColumns[] = {"groupid", "groupname"};

Fields DataFields() {
    return {Column("groupname", &GKDB_GROUPINFO::groupname), Column("description", &GKDB_GROUPINFO::description)};
}

Fields AllFields() {
    return Fields{Column("groupid", &GKDB_GROUPINFO::groupid)} + DataFields();
}

Planner GroupList(const GKDB_GROUPQUERY* given) {
    return [query = given ? *given : GKDB_GROUPQUERY()](const CStore& store, ListUse) {
        Require(query.listtype == 0);
        Sql condition = BindCondition(store, Choose(kSearches, query.searchtype), {.keyword = query.keyword});
        std::string order = OrderBy(Choose(kSortColumns, query.sortkey), query.sortorder, "groupid");
        return ListPlan{.kind = ListKind::Groups,
                        .row = RowLayout{sizeof(GKDB_GROUPLISTROW), Within(&GKDB_GROUPLISTROW::group, AllFields())},
                        .source = std::string(HVGK_GROUP),
                        .condition = std::move(condition),
                        .order = std::move(order)};
    };
}

}  // namespace

ResultCode GKDB_RegisterGroupInfo(GKDB_HANDLE handle, const GKDB_GROUPINFO* group, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(group && IsValidGroupId(group->groupid));
        store.Insert(HVGK_GROUP, store.Values(AllFields(), *group));
    });
}

ResultCode GKDB_UpdateGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, const GKDB_GROUPINFO* group,
                                GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(group && group->groupid == groupid);
        store.UpdateExisting(HVGK_GROUP, store.Values(DataFields(), *group), IdKey("groupid", groupid));
    });
}

ResultCode GKDB_GetGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, GKDB_GROUPINFO* group, GKDB_ERRORINFO* error) {
    return Read(handle, error,
                [&](const CStore& store) { store.Load(HVGK_GROUP, AllFields(), IdKey("groupid", groupid), group); });
}

ResultCode GKDB_DeleteGroupInfo(GKDB_HANDLE handle, std::int32_t groupid, std::int32_t force, GKDB_ERRORINFO* error,
                                std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = IdKey("groupid", groupid);
        Require(force || !store.Exists(HVGK_USERINFO, key), GKDBSVR_ERR_USER_EXIST);
        if (force) store.Update(HVGK_USERINFO, {{"groupid", 0}}, key);
        store.Delete(HVGK_GROUP, key);
    });
}

ResultCode GKDB_GetGroupCount(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, GroupList(query), count);
}

ResultCode GKDB_OpenGroupList(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t* count,
                              GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, GroupList(query), count, list, error);
}

ResultCode GKDB_GetGroupList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                             GKDB_GROUPLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Groups, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetGroupListEx(GKDB_HANDLE handle, const GKDB_GROUPQUERY* query, std::int32_t start, std::int32_t max,
                               GKDB_GROUPLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, GroupList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseGroupList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
