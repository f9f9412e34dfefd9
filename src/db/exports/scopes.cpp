#include <fmt/format.h>

#include "db/api/privileges.h"
#include "db/exports/node_key.h"

namespace gk::db {
namespace {

ResultCode AddNode(GKDB_HANDLE handle, std::int32_t privid, const NodeKey& node, GKDB_ERRORINFO* error) {
    const std::string server = node.serverid ? fmt::format("Server[{}]..", *node.serverid) : "";
    const FailureNote note = {
        .subject = fmt::format("AddPrivNode..Priv[{}]..{}Node[{}]..", privid, server, node.nodeid),
        .unexpectedOnly = true};
    return Write(handle, error, kLeaveOpen, note, [&](const CStore& store) {
        store.Insert(HVGK_PRIVTERMINAL, ColumnValues{{"privid", privid}} + node.One());
    });
}

FailureNote UserNote(std::string_view operation, std::int32_t privid, const char* userid) {
    return {.subject = fmt::format("{}..UserID[{}]..PrivID[{}]..", operation, TextOrEmpty(userid), privid),
            .unexpectedOnly = true};
}

}  // namespace

ResultCode GKDB_AddPrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid, GKDB_ERRORINFO* error) {
    return AddNode(handle, privid, {nodeid}, error);
}

ResultCode GKDB_AddPrivNodeENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t serverid, std::int32_t nodeid,
                               GKDB_ERRORINFO* error) {
    return AddNode(handle, privid, {nodeid, serverid}, error);
}

ResultCode GKDB_CheckPrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid, std::int32_t* inScope,
                              GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        Required(inScope) = store.Exists(HVGK_PRIVTERMINAL, IdKey("privid", privid) + IdKey("nodeid", nodeid)) ? 1 : 0;
    });
}

ResultCode GKDB_CheckPrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid, std::int32_t* inScope,
                              GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        const ColumnValues key = IdKey("privid", privid) + ColumnValues{{"userid", PadUserId(&Required(userid))}};
        Required(inScope) = store.Exists(HVGK_PRIVUSER, key) ? 1 : 0;
    });
}

ResultCode GKDB_DeletePrivNode(GKDB_HANDLE handle, std::int32_t privid, std::int32_t nodeid, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return GKDB_DeletePrivNodeENT(handle, privid, 0, nodeid, error, commit);
}

ResultCode GKDB_DeletePrivNodeENT(GKDB_HANDLE handle, std::int32_t privid, std::int32_t serverid, std::int32_t nodeid,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, {.unexpectedOnly = true}, [&](const CStore& store) {
        store.Delete(HVGK_PRIVTERMINAL,
                     IdOrAny("privid", privid) + IdOrAny("serverid", serverid) + IdOrAny("nodeid", nodeid));
    });
}

ResultCode GKDB_AddPrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid, GKDB_ERRORINFO* error) {
    return Write(handle, error, kLeaveOpen, UserNote("AddPrivUser", privid, userid), [&](const CStore& store) {
        store.Insert(HVGK_PRIVUSER, IdKey("privid", privid) + store.UserKey(userid));
    });
}

ResultCode GKDB_AddPrivUserENT(GKDB_HANDLE handle, std::int32_t privid, const char* userid, GKDB_ERRORINFO* error) {
    return GKDB_AddPrivUser(handle, privid, userid, error);
}

ResultCode GKDB_DeletePrivUser(GKDB_HANDLE handle, std::int32_t privid, const char* userid, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Write(handle, error, commit, UserNote("DeletePrivUser", privid, userid), [&](const CStore& store) {
        Require(!TextOrEmpty(userid).empty());
        store.Delete(HVGK_PRIVUSER, IdOrAny("privid", privid) + ColumnValues{{"userid", PadUserId(userid)}});
    });
}

ResultCode GKDB_DeletePrivUserENT(GKDB_HANDLE handle, std::int32_t privid, const char* userid, GKDB_ERRORINFO* error,
                                  std::int32_t commit) {
    return GKDB_DeletePrivUser(handle, privid, userid, error, commit);
}

}  // namespace gk::db
