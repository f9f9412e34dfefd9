#include "sdk/ent/engine/sync_queue.h"

#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

template <class Row>
Assignments ToAssignments(const RowBlock& rows) {
    Assignments assignments;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const auto row = ReadPaddedRecord<Row>(rows.Row(i));
        assignments.push_back({.server = row.serverid, .node = row.nodeid, .userId = row.userid.String()});
    }
    return assignments;
}

ResultCode FindLinks(const CSharedDatabase& database, GKDB_USERQUERY query, std::int32_t keyword, Assignments& found) {
    query.listtype = UserListType::Links;
    query.keyword = std::to_string(keyword);
    RowBlock rows;
    const ResultCode code =
        database.List(UserLayoutENT(query.listtype), kEveryRow, rows, db::GKDB_GetUserListExENT, query);
    found = ToAssignments<UserLinkRowENT>(rows);
    return code;
}

ResultCode Enqueue(const CSharedDatabase& database, const Assignment& entry) {
    const char* user = entry.userId.c_str();
    if (database.Stage(db::GKDB_CheckNodeSyncENT, entry.server, entry.node, user, nullptr) == kOk) return kOk;
    return database.Stage(db::GKDB_AddNodeSyncENT, entry.server, entry.node, user);
}

}  // namespace

ResultCode FindAssignmentsOfUser(const CSharedDatabase& database, std::string_view userId, Assignments& found) {
    GKDB_NODEQUERY query{.listtype = NodeListType::LinkStates, .searchtype = NodeSearch::User};
    query.keyword = userId;
    RowBlock rows;
    const ResultCode code =
        database.List(NodeLayoutENT(query.listtype), kEveryRow, rows, db::GKDB_GetNodeListExENT, query);
    found = ToAssignments<NodeLinkStateRowENT>(rows);
    return code;
}

ResultCode FindAssignmentsOfGroup(const CSharedDatabase& database, std::int32_t group, Assignments& found) {
    return FindLinks(database, {.searchtype = UserSearch::GroupId}, group, found);
}

ResultCode FindAssignmentsOfNode(const CSharedDatabase& database, ServerId server, NodeId node, Assignments& found) {
    GKDB_USERQUERY query{.searchtype = UserSearch::Node};
    query.serverid = std::to_string(server);
    return FindLinks(database, query, node, found);
}

ResultCode QueueFor(const CSharedDatabase& database, ServerId server, std::span<const Assignment> assignments) {
    ResultCode code = kOk;
    for (const Assignment& entry : assignments) {
        if (code == kOk && entry.server == server) code = Enqueue(database, entry);
    }
    return database.End(code);
}

}  // namespace gk::sdk
