#include <algorithm>

#include "sdk/ent/engine/ent_request_engine.h"

namespace gk::sdk {
namespace {

/// Only this much of a terminal's record is exchanged with a server. A registration has the sensor settings behind it.
constexpr std::size_t kNodeRecordSize = sizeof(GKDB_NODEINFOENT) - sizeof(GKSensorSettings);

}  // namespace

bool CEntRequestEngine::NeedsStandIn(const CReply& reply) {
    const ResultCode code = reply.Result();
    return !reply.Arrived() &&
           (code == kLinkNotReady || code == GKPVAPI_ERROR_TIMEOUT || code == GKPVAPI_ERROR_SENDMSGFAIL);
}

ResultCode CEntRequestEngine::GetNodeInfo(ServerId server, NodeId node, GKDB_NODEINFOENT& record) {
    if (m_links.CheckReady(server) == GKPVAPI_ERROR_SERVERNOTREADY) {
        const ResultCode code = m_database.Read(record, db::GKDB_GetNodeInfoENT, server, node);
        if (code == kOk) record.status = NodeStatus::NotConnected;
        return code;
    }
    return Route(server).Call(PVREQ_GET_NODE_INFO, node).ReadWith([&](msg::CNetReader& reply) {
        const ByteSpan bytes = reply.ReadBuffer();
        record = ReadPaddedRecord<GKDB_NODEINFOENT>(bytes.first(std::min(bytes.size(), kNodeRecordSize)));
        return reply.Ok();
    });
}

ResultCode CEntRequestEngine::RegisterNodeInfo(const GKDB_NODEINFOENT& record, const GKSensorSettings& sensor,
                                               const GKTerminalSettings& options) {
    const std::int32_t privilege = Login().privilege.privid;
    ResultCode code = m_database.Stage(db::GKDB_RegisterNodeInfoENT, &record);
    if (code == kOk && HasScope(privilege)) {
        code = m_database.Call(db::GKDB_AddPrivNodeENT, privilege, record.serverid, record.nodeid);
    }
    code = m_database.End(code);
    if (code != kOk) return code;

    GKDB_NODEINFOENT block = record;
    std::ranges::copy(AsBytes(sensor), AsMutableBytes(block).subspan(kNodeRecordSize).begin());
    return Route(record.serverid).Call(PVREQ_REGISTER_NODE_INFO, block, sensor, options).Result();
}

ResultCode CEntRequestEngine::UpdateNodeInfo(ServerId server, NodeId node, const GKDB_NODEINFOENT& record) {
    return m_database.Write(db::GKDB_UpdateNodeInfoENT, server, node, &record);
}

ResultCode CEntRequestEngine::DeleteNodeInfo(ServerId server, NodeId node, bool force) {
    if (m_links.CheckReady(server) == GKPVAPI_ERROR_SERVERNOTREADY) {
        return m_database.Write(db::GKDB_DeleteNodeInfoENT, server, node, force ? db::kForce : db::kNoForce);
    }
    return Route(server).Call(PVREQ_DELETE_NODE_INFO, node, force).Result();
}

ResultCode CEntRequestEngine::GetNodeTerminal(ServerId server, NodeId node, GKTerminalSettings2& options) {
    return Route(server).Call(PVREQ_GET_NODE_TERMINAL, node).Read(options.basic);
}

ResultCode CEntRequestEngine::SetNodeTerminal(ServerId server, NodeId node, const GKTerminalSettings2& options) {
    return Route(server).Call(PVREQ_SET_NODE_TERMINAL, node, options.basic).Result();
}

ResultCode CEntRequestEngine::AddUserToNode2(ServerId server, NodeId node, std::string_view userId, LinkFlags link,
                                             TerminalCounts& counts) {
    const CReply reply = Route(server).Call(PVREQ_ADD_USER_TO_NODE2, node, userId, link.master, link.saved);

    // Only a server assigns, and a silent one may have got half-way. The caller is told of the failure in any case.
    Assignments assignments;
    if (NeedsStandIn(reply) && FindAssignmentsOfUser(m_database, userId, assignments) == kOk) {
        QueueFor(m_database, server, assignments);
    }
    return reply.Read(counts);
}

ResultCode CEntRequestEngine::RemoveUserFromNode(ServerId server, NodeId node, std::string_view userId,
                                                 TerminalCounts& counts) {
    const CReply reply = Route(server).Call(PVREQ_REMOVE_USER_FROM_NODE, node, userId);
    if (!NeedsStandIn(reply)) return reply.Read(counts);
    if (node == db::kAnyNode) return GKPVAPI_ERROR_INVALIDPARAMETER;

    const std::string user(userId);
    Assignments removed = {{.server = server, .node = node, .userId = user}};
    ResultCode code = user == db::kAnyUser ? FindAssignmentsOfNode(m_database, server, node, removed) : kOk;
    if (code == kOk) code = m_database.Stage(db::GKDB_DeleteNodeUserENT, server, node, user.c_str());
    return code == kOk ? QueueFor(m_database, server, removed) : m_database.End(code);
}

ResultCode CEntRequestEngine::SetMaster(ServerId server, NodeId node, std::string_view userId, bool master,
                                        TerminalCounts& counts) {
    const CReply reply = Route(server).Call(PVREQ_SET_MASTER, node, userId, master);
    if (!NeedsStandIn(reply)) return reply.Read(counts);

    const std::string user(userId);
    std::int32_t wasMaster = 0;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
    ResultCode code =
        m_database.Call(db::GKDB_GetNodeUserENT, server, node, user.c_str(), &wasMaster, &reserve, &saved);
    if (code == kOk)
        code = m_database.Stage(db::GKDB_UpdateNodeUser2ENT, server, node, user.c_str(), master, reserve, saved);
    if (code == kOk) code = m_database.Stage(db::GKDB_AddNodeSyncENT, server, node, user.c_str());
    return m_database.End(code);
}

ResultCode CEntRequestEngine::DeleteSyncInfo(ServerId server, NodeId node, std::string_view userId) {
    return m_database.Write(db::GKDB_DeleteNodeSyncENT, server, node, std::string(userId).c_str());
}

ResultCode CEntRequestEngine::SetNodeCurrentTime(ServerId server, NodeId node, OleDate time) {
    if (server != kAllServers) return Route(server).Call(PVREQ_SET_NODE_CURRENT_TIME, node, time).Result();

    ResultCode outcome = kOk;
    for (const LinkPointer& link : m_links.All()) {
        if (!link->IsReady()) return kLinkNotReady;
        KeepFirstFailure(outcome, link->Call(PVREQ_SET_NODE_CURRENT_TIME, node, time).Result());
    }
    return outcome;
}

}  // namespace gk::sdk
