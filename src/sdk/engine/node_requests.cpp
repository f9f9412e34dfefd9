#include "sdk/engine/sdk_request_engine.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {

ResultCode CSdkRequestEngine::GetNodeCount(const GKDB_NODEQUERY& query, std::int32_t& count) {
    return Call(PVREQ_GET_NODE_COUNT, query).Read(count);
}

ResultCode CSdkRequestEngine::GetNodeList(const GKDB_NODEQUERY& query, ListWindow window, RowBlock& rows) {
    return FetchRows(NodeLayout(query.listtype), window, ChunkBytes(), rows,
                     [&](ListWindow part) { return Call(PVREQ_GET_NODE_LIST, query, part); });
}

ResultCode CSdkRequestEngine::GetNodeInfo(NodeId node, GKDB_NODEINFO& record) {
    return Call(PVREQ_GET_NODE_INFO, node).Read(record);
}

ResultCode CSdkRequestEngine::RegisterNodeInfo(const GKDB_NODEINFO& record, const GKSensorSettings& sensor,
                                               const GKTerminalSettings& options) {
    return Call(PVREQ_REGISTER_NODE_INFO, Login().privilege.privid, record, sensor, options).Result();
}

ResultCode CSdkRequestEngine::UpdateNodeInfo(NodeId node, const GKDB_NODEINFO& record) {
    return Call(PVREQ_UPDATE_NODE_INFO, node, record).Result();
}

ResultCode CSdkRequestEngine::DeleteNodeInfo(NodeId node, bool force) {
    return Call(PVREQ_DELETE_NODE_INFO, node, force).Result();
}

ResultCode CSdkRequestEngine::GetNodeTerminal(NodeId node, GKTerminalSettings2& options) {
    return Call(PVREQ_GET_NODE_TERMINAL2, node).Read(options);
}

ResultCode CSdkRequestEngine::SetNodeTerminal(NodeId node, const GKTerminalSettings2& options) {
    return Call(PVREQ_SET_NODE_TERMINAL2, node, options).Result();
}

ResultCode CSdkRequestEngine::AddUserToNode2(NodeId node, std::string_view userId, LinkFlags link,
                                             TerminalCounts& counts) {
    return Call(PVREQ_ADD_USER_TO_NODE2, node, userId, link.master, link.saved).Read(counts);
}

ResultCode CSdkRequestEngine::RemoveUserFromNode(NodeId node, std::string_view userId, TerminalCounts& counts) {
    return Call(PVREQ_REMOVE_USER_FROM_NODE, node, userId).Read(counts);
}

ResultCode CSdkRequestEngine::SetMaster(NodeId node, std::string_view userId, bool master, TerminalCounts& counts) {
    return Call(PVREQ_SET_MASTER, node, userId, master).Read(counts);
}

ResultCode CSdkRequestEngine::DeleteSyncInfo(NodeId node, std::string_view userId) {
    return Call(PVREQ_DELETE_SYNC_INFO, node, userId).Result();
}

ResultCode CSdkRequestEngine::SetNodeCurrentTime(NodeId node, OleDate time) {
    return Call(PVREQ_SET_NODE_CURRENT_TIME, node, time).Result();
}

ResultCode CSdkRequestEngine::CaptureFPImage(NodeId node, const ImageFile& file, ImageSize& size) {
    return SaveImage(Call(PVREQ_CAPTURE_FP_IMAGE, node), file, size);
}

ResultCode CSdkRequestEngine::FetchNodeStates(std::vector<PolledNode>& nodes) {
    const GKDB_NODEQUERY query{.listtype = NodeListType::States};
    ListWindow window;
    RowBlock rows;
    ResultCode code = GetNodeCount(query, window.count);
    if (code == kOk) code = GetNodeList(query, window, rows);

    for (std::size_t i = 0; i < rows.Count(); ++i) {
        const auto row = ReadPaddedRecord<NodeStateRow>(rows.Row(i));
        nodes.push_back({.node = row.nodeid, .status = row.status, .flags = row.status_ext});
    }
    return code;
}

void CSdkRequestEngine::OnNodeChanged(const PolledNode& node) {
    m_events.FireSystemEvent(StatusChangeOf(node, Clock().LocalNow()));
}

}  // namespace gk::sdk
