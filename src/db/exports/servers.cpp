#include "db/api/servers.h"

#include "db/exports/node_key.h"
#include "db/lists/list_engine.h"

namespace gk::db {
namespace {

template <class Server>
Fields DataFields() {
    return {Column("serverip", &Server::serverip),           Column("serverport", &Server::serverport),
            Column("servername", &Server::servername),       Column("status", &Server::status),
            Column("serverversion", &Server::serverversion), Column("regdate", &Server::regdate),
            Column("description", &Server::description)};
}

template <class Server>
Fields AllFields() {
    return Fields{Column("serverid", &Server::serverid)} + DataFields<Server>();
}

void FillServer(const CStore& store, std::int32_t serverid, const GKDB_SERVERINFO& server) {
    Require(serverid >= 1 && serverid <= kMaxServerId && server.serverid != 0 && server.regdate.IsValid());
    store.UpdateExisting(HVGK_SERVER, store.Values(DataFields<GKDB_SERVERINFO>(), server), {{"serverid", serverid}});
}

ListPlan ServerList(const CStore&, ListUse) {
    return {.kind = ListKind::Servers,
            .row = RowLayout{sizeof(GKDB_SERVERLISTROW), AllFields<GKDB_SERVERLISTROW>()},
            .source = std::string(HVGK_SERVER),
            .order = "serverid"};
}

}  // namespace

ResultCode GKDB_RegisterServerInfo(GKDB_HANDLE handle, const GKDB_SERVERINFO* server, GKDB_ERRORINFO* error,
                                   std::int32_t commit) {
    return Write(handle, error, commit,
                 [&](const CStore& store) { FillServer(store, Required(server).serverid, Required(server)); });
}

ResultCode GKDB_UpdateServerInfo(GKDB_HANDLE handle, std::int32_t serverid, const GKDB_SERVERINFO* server,
                                 GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) { FillServer(store, serverid, Required(server)); });
}

ResultCode GKDB_GetServerInfo(GKDB_HANDLE handle, std::int32_t serverid, GKDB_SERVERINFO* server,
                              GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.Load(HVGK_SERVER, AllFields<GKDB_SERVERINFO>(), IdKey("serverid", serverid), server);
    });
}

ResultCode GKDB_DeleteServerInfo(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t force, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        const ColumnValues key = IdKey("serverid", serverid);
        ReleaseLinks(store, key, force, {HVGK_TERMINALSYNC});
        store.Delete(HVGK_SERVER, key);
    });
}

ResultCode GKDB_GetServerCount(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO*) {
    return CountList(handle, ServerList, count);
}

ResultCode GKDB_OpenServerList(GKDB_HANDLE handle, std::int32_t* count, GKDB_LISTHANDLE* list, GKDB_ERRORINFO* error) {
    return OpenList(handle, ServerList, count, list, error);
}

ResultCode GKDB_GetServerList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, std::int32_t start, std::int32_t max,
                              GKDB_SERVERLISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return FetchList(handle, ListKind::Servers, list, {start, max, rows, fetched}, error);
}

ResultCode GKDB_GetServerListEx(GKDB_HANDLE handle, std::int32_t start, std::int32_t max, GKDB_SERVERLISTROW* rows,
                                std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, ServerList, {start, max, rows, fetched}, error);
}

ResultCode GKDB_CloseServerList(GKDB_HANDLE handle, GKDB_LISTHANDLE list, GKDB_ERRORINFO*) {
    return CloseList(handle, list);
}

}  // namespace gk::db
