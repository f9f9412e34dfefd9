#include <algorithm>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "db/api/connections.h"
#include "db/api/links.h"
#include "db/exports/node_key.h"
#include "db/lists/list_engine.h"
#include "protocol/terminal_model.h"

namespace gk::db {
namespace {

ResultCode Enqueue(GKDB_HANDLE handle, std::string_view operation, const NodeKey& node, const char* userid,
                   GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, node.Note(operation, userid), [&](const CStore& store) {
        const ColumnValues key = node.One() + store.UserKey(userid);
        const ColumnValues time = {{"eventtime", store.Now()}};
        if (!store.Update(HVGK_TERMINALSYNC, time, key)) store.Insert(HVGK_TERMINALSYNC, key + time);
    });
}

ResultCode Dequeue(GKDB_HANDLE handle, const NodeKey& node, const char* userid, GKDB_ERRORINFO* error,
                   std::int32_t commit) {
    return Write(handle, error, commit, node.Note("DeleteNodeSync", userid),
                 [&](const CStore& store) { store.Delete(HVGK_TERMINALSYNC, node.WithUser(userid)); });
}

/// The numbers as a number table of the dialect reads them: "[1,2,3]".
std::string NumberList(const std::vector<std::int32_t>& numbers) {
    return fmt::format("[{}]", fmt::join(numbers, ","));
}

/// The terminals, each once, or a refusal of a list that names none or one that is not a terminal.
std::vector<std::int32_t> NodesOf(const std::int32_t* nodeids, std::int32_t count) {
    Require(count > 0);
    const std::span<const std::int32_t> given(&Required(nodeids), static_cast<std::size_t>(count));
    std::vector<std::int32_t> nodes(given.begin(), given.end());
    std::ranges::sort(nodes);
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    Require(std::ranges::all_of(nodes, [](std::int32_t node) { return IsValidNodeId(node); }));
    return nodes;
}

/// The terminals as one parameter where the engine takes a list of numbers so, else as a parameter for each.
Sql NodesAmong(const Dialect& dialect, const std::vector<std::int32_t>& nodes) {
    if (!dialect.numberTable.empty()) {
        return {fmt::format("nodeid IN (SELECT value FROM {})", dialect.numberTable), {NumberList(nodes)}};
    }
    Sql among{"nodeid IN ("};
    for (const std::int32_t node : nodes) {
        among.text += among.values.empty() ? "?" : ", ?";
        among.values.emplace_back(node);
    }
    among.text += ")";
    return among;
}

ResultCode EnqueueMany(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count, const char* userid,
                       GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, NodeKey{}.Note("AddNodeSyncs", userid), [&](const CStore& store) {
        const std::vector<std::int32_t> nodes = NodesOf(nodeids, count);
        const ColumnValues user = store.UserKey(userid);
        const OleDate now = store.Now();
        const Dialect& dialect = store.Connection().GetDialect();
        if (!dialect.numberTable.empty() && !dialect.replacingInsert.empty()) {
            store.Connection().Execute({fmt::format("{} {} (nodeid, userid, eventtime) SELECT value, ?, ? FROM {}",
                                                    dialect.replacingInsert, HVGK_TERMINALSYNC, dialect.numberTable),
                                        {user.front().value, now, NumberList(nodes)}});
            return;
        }
        store.Connection().Execute(DeleteStatement(HVGK_TERMINALSYNC, Matching(user).And(NodesAmong(dialect, nodes))));
        Sql insert{fmt::format("INSERT INTO {} (nodeid, userid, eventtime) VALUES ", HVGK_TERMINALSYNC)};
        for (const std::int32_t node : nodes) {
            insert.text += insert.values.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
            insert.values.insert(insert.values.end(), {node, user.front().value, now});
        }
        store.Connection().Execute(insert);
    });
}

ResultCode DequeueMany(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count, const char* userid,
                       GKDB_ERRORINFO* error, std::int32_t commit) {
    return Write(handle, error, commit, NodeKey{}.Note("DeleteNodeSyncs", userid), [&](const CStore& store) {
        const Sql condition = Matching({{"userid", PadUserId(&Required(userid))}})
                                  .And(NodesAmong(store.Connection().GetDialect(), NodesOf(nodeids, count)));
        store.Connection().Execute(DeleteStatement(HVGK_TERMINALSYNC, condition));
    });
}

ResultCode FindQueued(GKDB_HANDLE handle, const NodeKey& node, const char* userid, std::int32_t* found,
                      GKDB_ERRORINFO* error, std::int32_t commit) {
    // It only reads, so it need not wait for a writer.
    const ResultCode result = Read(handle, error, [&](const CStore& store) {
        store.LoadNumbers(HVGK_TERMINALSYNC, {{"nodeid", found}}, node.One() + store.UserKey(userid));
    });
    const ResultCode ending = commit ? GKDB_EndTransaction(handle, result == kOk) : kOk;
    return result == kOk ? ending : result;
}

ListPlan UpdateList(const CStore&, ListUse) {
    using Row = GKDB_UPDATELISTROW;
    return {.kind = ListKind::UpdateList,
            .row = RowLayout{sizeof(Row),
                             {Column("nodeid", &Row::nodeid), Column("userid", &Row::userid, FieldType::UserId)}},
            .source = std::string(HVGK_UPDATE_LIST),
            .order = "nodeid, userid"};
}

}  // namespace

ResultCode GKDB_AddNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                            std::int32_t commit) {
    return Enqueue(handle, "AddNodeSync", {nodeid}, userid, error, commit);
}

ResultCode GKDB_AddNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                               GKDB_ERRORINFO* error, std::int32_t commit) {
    return Enqueue(handle, "AddNodeSync", {nodeid, serverid}, userid, error, commit);
}

ResultCode GKDB_AddNodeSyncs(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count, const char* userid,
                             GKDB_ERRORINFO* error, std::int32_t commit) {
    return EnqueueMany(handle, nodeids, count, userid, error, commit);
}

ResultCode GKDB_DeleteNodeSyncs(GKDB_HANDLE handle, const std::int32_t* nodeids, std::int32_t count, const char* userid,
                                GKDB_ERRORINFO* error, std::int32_t commit) {
    return DequeueMany(handle, nodeids, count, userid, error, commit);
}

ResultCode GKDB_UpdateNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Enqueue(handle, "UpdateNodeSync", {nodeid}, userid, error, commit);
}

ResultCode GKDB_UpdateNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return Enqueue(handle, "UpdateNodeSync", {nodeid, serverid}, userid, error, commit);
}

ResultCode GKDB_DeleteNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                               std::int32_t commit) {
    return Dequeue(handle, {nodeid}, userid, error, commit);
}

ResultCode GKDB_DeleteNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                  GKDB_ERRORINFO* error, std::int32_t commit) {
    return Dequeue(handle, {nodeid, serverid}, userid, error, commit);
}

ResultCode GKDB_CheckNodeSync(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, std::int32_t* found,
                              GKDB_ERRORINFO* error, std::int32_t commit) {
    return FindQueued(handle, {nodeid}, userid, found, error, commit);
}

ResultCode GKDB_CheckNodeSyncENT(GKDB_HANDLE handle, std::int32_t serverid, std::int32_t nodeid, const char* userid,
                                 std::int32_t* found, GKDB_ERRORINFO* error, std::int32_t commit) {
    return FindQueued(handle, {nodeid, serverid}, userid, found, error, commit);
}

ResultCode GKDB_AddUpdateList(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                              std::int32_t commit) {
    return Write(handle, error, commit, [&](const CStore& store) {
        store.Insert(HVGK_UPDATE_LIST, NodeKey{nodeid}.One() + store.UserKey(userid));
    });
}

ResultCode GKDB_DeleteUpdateList(GKDB_HANDLE handle, std::int32_t nodeid, const char* userid, GKDB_ERRORINFO* error,
                                 std::int32_t commit) {
    return Write(handle, error, commit,
                 [&](const CStore& store) { store.Delete(HVGK_UPDATE_LIST, NodeKey{nodeid}.WithUser(userid)); });
}

ResultCode GKDB_GetUpdateTemplateCount(GKDB_HANDLE handle, std::int32_t* count, GKDB_ERRORINFO* error) {
    return CountList(handle, UpdateList, count, error);
}

ResultCode GKDB_GetUpdateTemplateListEx(GKDB_HANDLE handle, std::int32_t start, std::int32_t max,
                                        GKDB_UPDATELISTROW* rows, std::int32_t* fetched, GKDB_ERRORINFO* error) {
    return ReadList(handle, UpdateList, {start, max, rows, fetched}, error);
}

}  // namespace gk::db
