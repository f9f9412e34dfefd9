#include "sdk/node_info.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/twins.h"
#include "sdk/rows/layouts.h"

namespace gk::sdk {
namespace {

constexpr CRequirement kViewTerminals{Area::Terminal, Right::View};
constexpr CRequirement kEditTerminals{Area::Terminal, Right::Edit};

CCallRule CheckUserQuery(CCallRule rule, TerminalUserSearch search, std::int32_t listType) {
    return rule.Check(search >= TerminalUserSearch::All && search <= TerminalUserSearch::Masters)
        .Check(listType == 0, GKPVAPI_ERROR_INVALIDHANDLE);
}

GKTerminalListQuery UserQuery(TerminalUserSearch search, TextArgument keyword) {
    return {.searchType = search, .keyword = FixedText<16>(keyword.View())};
}

}  // namespace

template <class Engine, class NodeRecord, class... Server>
std::int32_t CBasicNodeInfo<Engine, NodeRecord, Server...>::get_NodeCount() {
    return CountRows(m_engine, &Engine::GetNodeCount);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetNodeList(std::int32_t index, std::int32_t count) {
    const ResultCode code = FetchPage(m_engine, PVREQ_GET_NODE_LIST, {index, count}, &Engine::GetNodeList);
    if (code == kOk) m_userPageIsCurrent = false;
    return code;
}

template <class Engine, class NodeRecord, class... Server>
std::int32_t CBasicNodeInfo<Engine, NodeRecord, Server...>::get_NodeUserCount(Server... server, NodeId node,
                                                                              TerminalUserSearch search,
                                                                              TextArgument keyword,
                                                                              std::int32_t listType) {
    std::int32_t count = 0;
    Run(m_engine, CheckUserQuery(RuleToAsk<Engine>(), search, listType), [&](Engine& engine) {
        return engine.Route(server...).Call(PVREQ_GET_NODE_USER_COUNT, node, 0, UserQuery(search, keyword)).Read(count);
    });
    return count;
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetNodeUserList(Server... server, NodeId node,
                                                                          TerminalUserSearch search,
                                                                          TextArgument keyword, std::int32_t listType) {
    return RunCounted(m_engine, CheckUserQuery(PVREQ_GET_NODE_USER_LIST, search, listType), [&](Engine& engine) {
        m_userPage.clear();
        RowBlock rows{.layout = sizeof...(Server) == 0 ? &NodeUserLayout() : &NodeUserLayoutENT()};
        const ResultCode code = FetchNodeUsers(engine.Route(server...), node, UserQuery(search, keyword), rows);
        if (code != kOk) return code;
        m_userPage = rows.ToPage<CNodeUserList>();
        m_userPageIsCurrent = true;
        return code;
    });
}

template <class Engine, class NodeRecord, class... Server>
std::int32_t CBasicNodeInfo<Engine, NodeRecord, Server...>::get_Count() const {
    return m_userPageIsCurrent ? static_cast<std::int32_t>(m_userPage.size()) : CNodeSettings::get_Count();
}

template <class Engine, class NodeRecord, class... Server>
std::shared_ptr<CRow> CBasicNodeInfo<Engine, NodeRecord, Server...>::get_Item(std::int32_t index) {
    if (m_userPageIsCurrent) return ItemOf(m_userPage, index);
    return CNodeSettings::get_Item(index);
}

template <class Engine, class NodeRecord, class... Server>
std::vector<std::shared_ptr<CObject>> CBasicNodeInfo<Engine, NodeRecord, Server...>::get_NewEnum() {
    return m_userPageIsCurrent ? Enumerate(m_userPage) : CNodeSettings::get_NewEnum();
}

template <class Engine, class NodeRecord, class... Server>
template <class Operation>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::ForEachPart(const CCallRule& rule, NodeInfoType type,
                                                                      Operation operation) {
    const ResultCode outcome = RunCounted(m_engine, rule, [&](Engine& engine) {
        ResultCode code = kOk;
        for (const NodeInfoType part : {NodeInfoType::Basic, NodeInfoType::Sensor, NodeInfoType::Options}) {
            if (code == kOk && (type == part || type == NodeInfoType::All)) code = operation(engine, part);
        }
        return code;
    });
    // A late-bound caller is told that the later parts were not carried out.
    return outcome != kOk && type == NodeInfoType::All ? Refuse(outcome) : outcome;
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetNodeInfo(Server... server, NodeId node,
                                                                      NodeInfoType type) {
    return ForEachPart(PVREQ_GET_NODE_INFO, type, [&](Engine& engine, NodeInfoType part) {
        const bool clearAll = type == NodeInfoType::All && part == NodeInfoType::Basic;
        if (clearAll || part == NodeInfoType::Sensor) m_sensor = {};
        if (clearAll || part == NodeInfoType::Options) m_options = {};
        switch (part) {
            case NodeInfoType::Sensor: return engine.Route(server...).Call(PVREQ_GET_NODE_SENSOR, node).Read(m_sensor);
            case NodeInfoType::Options: return engine.GetNodeTerminal(server..., node, m_options);
            default: m_node = {}; return engine.GetNodeInfo(server..., node, m_node);
        }
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::UpdateNodeInfo(Server... server, NodeId oldNode,
                                                                         NodeInfoType type) {
    return ForEachPart(PVREQ_UPDATE_NODE_INFO, type, [&](Engine& engine, NodeInfoType part) {
        switch (part) {
            case NodeInfoType::Sensor:
                return engine.Route(server...).Call(PVREQ_SET_NODE_SENSOR, oldNode, m_sensor).Result();
            case NodeInfoType::Options: return engine.SetNodeTerminal(server..., oldNode, m_options);
            default: return engine.UpdateNodeInfo(server..., oldNode, m_node);
        }
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::RegisterNodeInfo() {
    return RunCounted(m_engine, PVREQ_REGISTER_NODE_INFO, &Engine::RegisterNodeInfo, m_node, m_sensor, m_options.basic);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::DeleteNodeInfo(Server... server, NodeId node, bool force) {
    return RunCounted(m_engine, PVREQ_DELETE_NODE_INFO, &Engine::DeleteNodeInfo, server..., node, force);
}

template <class Engine, class NodeRecord, class... Server>
template <class... Arguments>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::Command(const CCallRule& rule, Server... server,
                                                                  const Arguments&... arguments) {
    return RunCounted(m_engine, rule, [&](Engine& engine) {
        return engine.Route(server...).Call(rule.Request(), arguments...).Result();
    });
}

template <class Engine, class NodeRecord, class... Server>
template <class... Arguments>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::CountedCommand(const CCallRule& rule, Server... server,
                                                                         const Arguments&... arguments) {
    return RunCounted(m_engine, rule, [&](Engine& engine) {
        return engine.Route(server...).Call(rule.Request(), arguments...).Read(m_counts);
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::AddUserToNode(Server... server, NodeId node,
                                                                        TextArgument userId, bool master) {
    constexpr bool kSaved = true;
    return CountedCommand(CCallRule(PVREQ_ADD_USER_TO_NODE).Check(userId.Given()), server..., node, userId, master,
                          kSaved);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::AddUserToNode2(Server... server, NodeId node,
                                                                         TextArgument userId, bool master, bool saved) {
    return RunCounted(m_engine, CCallRule(PVREQ_ADD_USER_TO_NODE2).Check(userId.Filled()), &Engine::AddUserToNode2,
                      server..., node, userId.View(), LinkFlags{.master = master, .saved = saved}, m_counts);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::UpdateNodeUser(Server... server, NodeId node,
                                                                         TextArgument userId, bool master, bool saved) {
    const auto rule = CCallRule(PVREQ_UPDATE_NODE_USER).Check(userId.Given());
    return CountedCommand(rule, server..., node, userId, master, saved);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SetMaster(Server... server, NodeId node, TextArgument userId,
                                                                    bool master) {
    const auto rule = CCallRule(PVREQ_SET_MASTER).Check(userId.Given());
    return RunCounted(m_engine, rule, &Engine::SetMaster, server..., node, userId.View(), master, m_counts);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::RemoveUserFromNode(Server... server, NodeId node,
                                                                             TextArgument userId) {
    const auto rule = CCallRule(PVREQ_REMOVE_USER_FROM_NODE).Check(userId.Given());
    return RunCounted(m_engine, rule, &Engine::RemoveUserFromNode, server..., node, userId.View(), m_counts);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SynchronizeUserInfo(Server... server, NodeId node,
                                                                              TextArgument userId) {
    m_counts = {};
    return Command(CCallRule(PVREQ_SYNCHRONIZE_USER_INFO).Check(userId.Filled()), server..., node, userId);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::DeleteSyncInfo(Server... server, NodeId node,
                                                                         TextArgument userId) {
    m_counts = {};
    const auto rule = CCallRule(PVREQ_DELETE_SYNC_INFO).Check(userId.Filled());
    return Run(m_engine, rule, &Engine::DeleteSyncInfo, server..., node, userId.View());
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SynchronizeDatabase(Server... server, NodeId node) {
    return CountedCommand(PVREQ_SYNCHRONIZE_DATABASE, server..., node);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::DeleteAllUserInfo(Server... server, NodeId node) {
    return Command(PVREQ_DELETE_ALL_USER_INFO, server..., node);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::FormatNode(Server... server, NodeId node) {
    return Command(PVREQ_FORMAT_NODE, server..., node);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetNodeCurrentTime(Server... server, NodeId node) {
    return RunCounted(m_engine, PVREQ_GET_NODE_CURRENT_TIME, [&](Engine& engine) {
        m_currentTime = {};
        return engine.Route(server...).Call(PVREQ_GET_NODE_CURRENT_TIME, node).Read(m_currentTime);
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SetNodeCurrentTime(Server... server, NodeId node,
                                                                             OleDate time) {
    return RunCounted(m_engine, PVREQ_SET_NODE_CURRENT_TIME, &Engine::SetNodeCurrentTime, server..., node, time);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::CaptureFPImage(Server... server, NodeId node,
                                                                         TextArgument path, ImageFormat format) {
    return RunCounted(m_engine, CCallRule(PVREQ_CAPTURE_FP_IMAGE).Check(path.Given()), [&](Engine& engine) {
        m_imageSize = {};
        return engine.CaptureFPImage(server..., node, {path.View(), format}, m_imageSize);
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::UploadFirmwareToServer(Server... server, TextArgument path) {
    return RunCounted(m_engine, CCallRule(PVREQ_UPLOAD_FIRMWARE_TO_SERVER).Check(path.Given()), [&](Engine& engine) {
        return UploadFirmware(engine.Route(server...), path.View(), engine.ChunkBytes());
    });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::UpdateFirmwareToNode(Server... server, NodeId node) {
    return Command(PVREQ_UPDATE_FIRMWARE_TO_NODE, server..., node);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::EndUpdateFirmware(Server... server) {
    return Command(PVREQ_END_UPDATE_FIRMWARE, server...);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SetNodeLogo(Server... server, NodeId node,
                                                                      TextArgument path) {
    return RunCounted(m_engine, PVREQ_SET_NODE_LOGO,
                      [&](Engine& engine) { return SendLogo(engine.Route(server...), node, path.View()); });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetNodeLogo(Server... server, NodeId node,
                                                                      TextArgument path) {
    return RunCounted(m_engine, PVREQ_GET_NODE_LOGO,
                      [&](Engine& engine) { return ReceiveLogo(engine.Route(server...), node, path.View()); });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::DisconnectNode(Server... server, NodeId node) {
    m_counts = {};
    return Command(CCallRule(PVREQ_DISCONNECT_NODE).Check(node >= 0), server..., node);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::ControlGate(Server... server, NodeId node,
                                                                      GateCommand command) {
    m_counts = {};
    const auto rule =
        CCallRule(PVREQ_CONTROL_GATE).Check(node >= 0 && (!Engine::kChecksGateCommand || IsGateCommand(command)));
    return Command(rule, server..., node, command);
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetTimezone(Server... server, NodeId node) {
    return Run(m_engine, kViewTerminals,
               [&](Engine& engine) { return engine.GetTimezone(server..., node, engine.Timezones().first); });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::GetTimezone2(Server... server, NodeId node) {
    return Run(m_engine, kViewTerminals,
               [&](Engine& engine) { return engine.GetTimezone(server..., node, engine.Timezones().second); });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SetTimezone(Server... server, NodeId node) {
    return Run(m_engine, CCallRule(kEditTerminals).StoresTimezonesOf(node),
               [&](Engine& engine) { return engine.SetTimezone(server..., node, engine.Timezones().first); });
}

template <class Engine, class NodeRecord, class... Server>
ResultCode CBasicNodeInfo<Engine, NodeRecord, Server...>::SetTimezone2(Server... server, NodeId node) {
    return Run(m_engine, CCallRule(kEditTerminals).StoresTimezonesOf(node),
               [&](Engine& engine) { return engine.SetTimezone(server..., node, engine.Timezones().second); });
}

template class CBasicNodeInfo<CSdkRequestEngine, GKDB_NODEINFO>;
template class CBasicNodeInfo<CEntRequestEngine, GKDB_NODEINFOENT, ServerId>;

}  // namespace gk::sdk
