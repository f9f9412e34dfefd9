#include "db/api/privileges.h"

#include <optional>

#include "db/lists/list_engine.h"

namespace gk::db {
namespace {

Fields DataFields() {
    using Privilege = GKDB_PRIVINFO;
    return {Column("privname", &Privilege::privname),           Column("system_function", &Privilege::system_function),
            Column("user_function", &Privilege::user_function), Column("group_function", &Privilege::group_function),
            Column("node_function", &Privilege::node_function), Column("log_function", &Privilege::log_function)};
}

Fields AllFields() {
    return Fields{Column("privid", &GKDB_PRIVINFO::privid)} + DataFields();
}

std::int32_t FreePrivilegeId(const CStore& store) {
    CStatement ids = store.Connection().Query(SelectStatement("privid", HVGK_PRIVILEGE).Append({" ORDER BY privid"}));
    std::int32_t candidate = kGuestPrivilege;
    while (ids.Next()) {
        const std::int32_t id = ids.ReadNumber();
        if (HasScope(id) && id > candidate) break;
        candidate = id + 1;
    }
    return candidate;
}

/// Those with an id above `after`.
Planner PrivilegeList(const GKDB_PRIVQUERY* query, std::optional<std::int32_t> after = {}) {
    return [query, after](const CStore&, ListUse) {
        std::string order = OrderBy("privid", Required(query).sortorder, {});
        return ListPlan{.kind = ListKind::Privileges,
                        .row = RowLayout{sizeof(GKDB_PRIVLISTROW), Within(&GKDB_PRIVLISTROW::privilege, AllFields())},
                        .source = std::string(HVGK_PRIVILEGE),
                        .condition = after ? Sql{"privid > ?", {*after}} : Sql(),
                        .order = std::move(order)};
    };
}

}  // namespace

ResultCode GKDB_RegisterPrivInfo(GKDB_HANDLE handle, const GKDB_PRIVINFO* privilege, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(privilege && privilege->privid != 0);
        store.Insert(HVGK_PRIVILEGE, store.Values(AllFields(), *privilege));
        // A new privilege starts without a scope, also where a database holds rows under its number that no privilege
        // owned.
        const ColumnValues key = {{"privid", privilege->privid}};
        for (const std::string_view table : {HVGK_PRIVTERMINAL, HVGK_PRIVUSER})
            store.Delete(table, key);
    });
}

ResultCode GKDB_UpdatePrivInfo(GKDB_HANDLE handle, std::int32_t privid, const GKDB_PRIVINFO* privilege,
                               GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        Require(privid != kUserPrivilege && privid != kGuestPrivilege && privilege && privilege->privid != 0);
        store.UpdateExisting(HVGK_PRIVILEGE, store.Values(DataFields(), *privilege), {{"privid", privid}});
    });
}

ResultCode GKDB_GetPrivInfo(GKDB_HANDLE handle, std::int32_t privid, GKDB_PRIVINFO* privilege, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_PRIVILEGE, AllFields(), IdKey("privid", privid), privilege);
    });
}

ResultCode GKDB_DeletePrivInfo(GKDB_HANDLE handle, std::int32_t privid, std::int32_t force, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = {{"privid", privid}};
        Require(HasScope(static_cast<std::uint32_t>(privid)));
        // A privilege that has gone meanwhile is not deleted again, so that nobody is told of a deletion that he did
        // not make.
        Require(store.Exists(HVGK_PRIVILEGE, key), GKDBSVR_ERR_NODATA_DELETED);
        Require(force || (!store.Exists(HVGK_PRIVTERMINAL, key) && !store.Exists(HVGK_PRIVUSER, key)),
                GKDBSVR_ERR_PRIVSCOPE_EXIST);
        for (const std::string_view table : {HVGK_PRIVTERMINAL, HVGK_PRIVUSER, HVGK_PRIVILEGE})
            store.Delete(table, key);
        store.Update(HVGK_USERINFO, {{"privilege", kUserPrivilege}}, {{"privilege", privid}});
    });
}

ResultCode GKDB_GetValidPrivID(GKDB_HANDLE handle, std::int32_t* privid, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Require(privid != nullptr);
        *privid = FreePrivilegeId(store);
    });
}

ResultCode GKDB_GetPrivCount(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, PrivilegeList(query, kGuestPrivilege), count);
}

ResultCode GKDB_OpenPrivList(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                             GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, PrivilegeList(query, kGuestPrivilege), count, list, error);
}

ResultCode GKDB_GetPrivList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                            GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Privileges, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivListEx(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t start, std::int32_t max,
                              GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, PrivilegeList(query, kGuestPrivilege), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

ResultCode GKDB_RegisterPrivInfoENT(GKDB_HANDLE handle, const GKDB_PRIVINFO* privilege, GKDB_ERRORINFO* error,
                                    std::int32_t commit) {
    return GKDB_RegisterPrivInfo(handle, privilege, error, commit);
}

ResultCode GKDB_UpdatePrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, const GKDB_PRIVINFO* privilege,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return GKDB_UpdatePrivInfo(handle, privid, privilege, error, commit);
}

ResultCode GKDB_GetPrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, GKDB_PRIVINFO* privilege,
                               GKDB_ERRORINFO* error) {
    return GKDB_GetPrivInfo(handle, privid, privilege, error);
}

ResultCode GKDB_DeletePrivInfoENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t force, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    return GKDB_DeletePrivInfo(handle, privid, force, error, commit);
}

ResultCode GKDB_GetValidPrivIDENT(GKDB_HANDLE handle, std::int32_t* privid, GKDB_ERRORINFO* error) {
    return GKDB_GetValidPrivID(handle, privid, error);
}

ResultCode GKDB_GetPrivCountENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, PrivilegeList(query), count);
}

ResultCode GKDB_OpenPrivListENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t* count,
                                GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, PrivilegeList(query), count, list, error);
}

ResultCode GKDB_GetPrivListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                               GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Privileges, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetPrivListExENT(GKDB_HANDLE handle, const GKDB_PRIVQUERY* query, std::int32_t start, std::int32_t max,
                                 GKDB_PRIVLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, PrivilegeList(query), {start, max, rows, fetched}, error);
}

ResultCode GKDB_ClosePrivListENT(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
