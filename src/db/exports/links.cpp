#include "db/api/links.h"

#include "db/exports/node_key.h"

namespace gk::db {
namespace {

ColumnValues Flags(std::int32_t master, std::int32_t reserve, std::int32_t saved) {
    return {{"master", master}, {"reserve", reserve}, {"saved", saved}};
}

void RequireRegistered(const CStore& store, const NodeKey& node) {
    std::int32_t number = 0;
    store.LoadNumbers(HVGK_TERMINAL, {{"status", &number}}, node.One());
    const auto status = static_cast<NodeStatus>(number);
    Require(status != NodeStatus::None && status != NodeStatus::NotRegistered, GKDBSVR_ERR_TERMIMAL_NOTREGISTERED);
}

void RequireValidUser(const CStore& store, const ColumnValues& user) {
    CStatement row = store.Connection().Query(SelectStatement("expdate", HVGK_USERINFO, Matching(user)));
    Require(row.Next(GKDBSVR_ERR_SQLFETCH), GKDBSVR_ERR_USER_NOTEXIST);
    Require(store.Now() <= row.ReadDate(), GKDBSVR_ERR_USER_EXPIRED);
}

ResultCode AddLink(GKDB_HANDLE handle, const NodeKey& node, const char* userid, const ColumnValues& flags,
                   GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, node.Note("AddNodeUser", userid), [&](const CStore& store) {
        RequireRegistered(store, node);
        const ColumnValues user = store.UserKey(userid);
        RequireValidUser(store, user);
        store.Insert(HVGK_TERMINALUSER, node.One() + user + flags);
    });
}

ResultCode DeleteLinks(GKDB_HANDLE handle, const NodeKey& node, const char* userid, GKDB_ERRORINFO* error,
                       std::int32_t commit) {
    return Write(handle, error, commit, node.Note("DeleteNodeUser", userid), [&](const CStore& store) {
        const ColumnValues key = node.WithUser(userid);
        store.Delete(HVGK_TERMINALUSER, key);
        if (!node.serverid) store.Delete(HVGK_UPDATE_LIST, key);  // That list knows no servers.
    });
}

ResultCode UpdateLink(GKDB_HANDLE handle, const NodeKey& node, const char* userid, const ColumnValues& changes,
                      GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.UpdateExisting(HVGK_TERMINALUSER, changes, node.One() + store.UserKey(userid));
    });
}

/// A link from before there was such a flag counts as saved.
constexpr std::string_view kSaved = "COALESCE(saved, 1)";

}  // namespace

ResultCode GKDB_AddNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t master,
                            std::int32_t reserve, std::int32_t saved, GKDB_ERRORINFO* error, std::int32_t commit) {
    return AddLink(handle, {nodeid}, userid, Flags(master, reserve, saved), error, commit);
}

ResultCode GKDB_AddNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                               std::int32_t master, std::int32_t reserve, std::int32_t saved, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return AddLink(handle, {nodeid, serverid}, userid, Flags(master, reserve, saved), error, commit);
}

ResultCode GKDB_DeleteNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return DeleteLinks(handle, {nodeid}, userid, error, commit);
}

ResultCode GKDB_DeleteNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return DeleteLinks(handle, {nodeid, serverid}, userid, error, commit);
}

ResultCode GKDB_UpdateNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t master,
                               std::int32_t reserve, GKDB_ERRORINFO* error, std::int32_t commit) {
    return UpdateLink(handle, {nodeid}, userid, {{"master", master}, {"reserve", reserve}}, error, commit);
}

ResultCode GKDB_UpdateNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                  std::int32_t master, GKDB_ERRORINFO* error, std::int32_t commit) {
    return UpdateLink(handle, {nodeid, serverid}, userid, {{"master", master}}, error, commit);
}

ResultCode GKDB_UpdateNodeUser2(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t master,
                                std::int32_t reserve, std::int32_t saved, GKDB_ERRORINFO* error, std::int32_t commit) {
    return UpdateLink(handle, {nodeid}, userid, Flags(master, reserve, saved), error, commit);
}

ResultCode GKDB_UpdateNodeUser2ENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                   std::int32_t master, std::int32_t reserve, std::int32_t saved, GKDB_ERRORINFO* error,
                                   std::int32_t commit) {
    return UpdateLink(handle, {nodeid, serverid}, userid, Flags(master, reserve, saved), error, commit);
}

ResultCode GKDB_UpdateNodeUser3(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t master,
                                std::int32_t reserve, std::int32_t saved, std::int32_t tzcode, GKDB_ERRORINFO* error,
                                std::int32_t commit) {
    const ColumnValues changes = Flags(master, reserve, saved) + ColumnValues{{"tzcode", tzcode}};
    return UpdateLink(handle, {nodeid}, userid, changes, error, commit);
}

ResultCode GKDB_UpdateNodeUserTimezoneCode(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid,
                                           std::int32_t tzcode, GKDB_ERRORINFO* error, std::int32_t commit) {
    return UpdateLink(handle, {nodeid}, userid, {{"tzcode", tzcode}}, error, commit);
}

ResultCode GKDB_GetNodeUser(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t* master,
                            std::int32_t* reserve, std::int32_t* saved, std::int32_t* tzcode, GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.LoadNumbers(HVGK_TERMINALUSER,
                          {{"master", master}, {"reserve", reserve}, {kSaved, saved}, {"tzcode", tzcode}},
                          NodeKey{nodeid}.One() + store.UserKey(userid));
    });
}

ResultCode GKDB_GetNodeUserENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                               std::int32_t* master, std::int32_t* reserve, std::int32_t* saved,
                               GKDB_ERRORINFO* error) {
    return Read(handle, error, [&](const CStore& store) {
        store.LoadNumbers(HVGK_TERMINALUSER, {{"master", master}, {"reserve", reserve}, {kSaved, saved}},
                          NodeKey{nodeid, serverid}.One() + store.UserKey(userid));
    });
}

}  // namespace gk::db
