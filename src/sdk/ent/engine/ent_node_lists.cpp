#include <algorithm>
#include <charconv>

#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

/// The query for one server's part of a list. The database has states only for the terminals that have a name.
GKDB_NODEQUERY QueryFor(const CEntServerLink& link, GKDB_NODEQUERY query) {
    query.serverid = std::to_string(link.Id());
    if (!link.IsReady() && query.listtype == NodeListType::States && query.searchtype == NodeSearch::Registered) {
        query.searchtype = NodeSearch::Named;
    }
    return query;
}

ServerId ServerOf(const RowBlock& rows, std::size_t index) {
    return ReadPaddedRecord<ServerId>(rows.Row(index).subspan((*rows.layout)[Column::ServerID].offset));
}

void MarkNotConnected(RowBlock& rows) {
    const Field& status = (*rows.layout)[Column::NodeStatus];
    constexpr NodeStatus kMark = NodeStatus::NotConnected;
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        std::ranges::copy(AsBytes(kMark).first(status.size), &rows.bytes[i * rows.layout->size + status.offset]);
    }
}

}  // namespace

ResultCode CEntRequestEngine::GetNodeCount(const GKDB_NODEQUERY& query, std::int32_t& count) {
    return m_database.Read(count, HasScope(query.privid) ? db::GKDB_GetPrivNodeCountENT : db::GKDB_GetNodeCountENT,
                           &query);
}

ResultCode CEntRequestEngine::GetNodeList(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows) {
    if (!NodeLayoutENT(query.listtype)) return GKPVAPI_ERROR_INVALIDPARAMETER;
    if (query.serverid.Empty()) return ListNodesOfAll(query, window, rows);

    const std::string_view digits = query.serverid;
    ServerId server = kAllServers;
    std::from_chars(digits.data(), digits.data() + digits.size(), server);
    const LinkPointer link = m_links.Find(server);
    return link ? ListNodesOf(*link, QueryFor(*link, query), window, rows) : GKPVAPI_ERROR_SERVERNOTFOUND;
}

ResultCode CEntRequestEngine::ListNodesOf(const CEntServerLink& link, const GKDB_NODEQUERY& query, ListWindow window,
                                          RowBlock& rows) {
    const RowLayout* layout = NodeLayoutENT(query.listtype);
    if (link.IsReady()) {
        return FetchRows(layout, window, kUnchunked, rows,
                         [&](ListWindow part) { return Route(link.Id()).Call(PVREQ_GET_NODE_LIST, query, part); });
    }
    const auto list = HasScope(query.privid) ? db::GKDB_GetPrivNodeListExENT : db::GKDB_GetNodeListExENT;
    const ResultCode code = m_database.List(layout, window, rows, list, query);
    MarkNotConnected(rows);
    return code;
}

/// The window lies over the servers' lists, one behind the other.
ResultCode CEntRequestEngine::ListNodesOfAll(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows) {
    rows = {.layout = NodeLayoutENT(query.listtype)};
    std::int32_t toSkip = window.first;
    std::int32_t room = window.count;

    for (const LinkPointer& link : m_links.All()) {
        const GKDB_NODEQUERY own = QueryFor(*link, query);
        ListWindow part;
        if (const ResultCode code = GetNodeCount(own, part.count)) return code;

        // A scoped list also holds the terminals of other servers, so it cannot be cut by position.
        if (!HasScope(query.privid)) {
            part.first = std::min(toSkip, part.count);
            part.count = std::min(room, part.count - part.first);
            toSkip -= part.first;
        }
        if (part.count < 1) continue;

        RowBlock received;
        if (const ResultCode code = ListNodesOf(*link, own, part, received)) return code;
        for (std::size_t i = 0; i < received.Count() && room > 0; ++i) {
            if (HasScope(query.privid) && ServerOf(received, i) != link->Id()) continue;
            if (toSkip > 0) {
                --toSkip;
            } else {
                Append(rows.bytes, received.Row(i));
                --room;
            }
        }
        if (room == 0) break;
    }
    return kOk;
}

ResultCode CEntRequestEngine::FetchNodeStates(std::vector<PolledNode>& nodes) {
    RowBlock rows;
    const ResultCode code = GetNodeList({.listtype = NodeListType::States}, kEveryRow, rows);
    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const auto row = ReadPaddedRecord<NodeStateRowENT>(rows.Row(i));
        nodes.push_back({.server = row.serverid, .node = row.nodeid, .status = row.status, .flags = row.status_ext});
    }
    return code;
}

void CEntRequestEngine::OnNodeChanged(const PolledNode& node) {
    m_events.FireSystemEvent(node.server, StatusChangeOf(node, Clock().LocalNow()));
}

}  // namespace gk::sdk
