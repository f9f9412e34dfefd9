#include "sdk/priv_info.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/twins.h"

namespace gk::sdk {

template <class Engine, class... Server>
std::int32_t CBasicPrivInfo<Engine, Server...>::get_PrivCount() {
    return CountRows(m_engine, &Engine::GetPrivCount);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::GetPrivList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, PVREQ_GET_PRIV_LIST, {index, count}, &Engine::GetPrivList);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::GetPrivInfo(std::int32_t privilege) {
    return RunCounted(m_engine, PVREQ_GET_PRIV_INFO, &Engine::GetPrivInfo, privilege, m_privilege);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::GetValidPrivID(std::int32_t& privilege) {
    return Run(m_engine, PVREQ_GET_VALID_PRIV_ID, &Engine::GetValidPrivID, privilege);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::RegisterPrivInfo() {
    return Run(m_engine, PVREQ_REGISTER_PRIV_INFO, &Engine::RegisterPrivInfo, m_privilege);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::UpdatePrivInfo() {
    return Run(m_engine, PVREQ_UPDATE_PRIV_INFO, &Engine::UpdatePrivInfo, m_privilege);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::DeletePrivInfo(std::int32_t privilege, bool force) {
    return Run(m_engine, PVREQ_DELETE_PRIV_INFO, &Engine::DeletePrivInfo, privilege, force);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::AddUserToPrivUser(std::int32_t privilege, TextArgument userId) {
    const auto rule = CCallRule(PVREQ_ADD_USER_TO_PRIV_USER).Check(userId.Given());
    return RunCounted(m_engine, rule, &Engine::AddUserToPrivUser, privilege, userId.View(), m_counts);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::RemoveUserFromPrivUser(std::int32_t privilege, TextArgument userId) {
    // The database would take an empty id for every user of the scope.
    const auto rule = CCallRule(PVREQ_REMOVE_USER_FROM_PRIV_USER).Check(userId.Filled());
    return RunCounted(m_engine, rule, &Engine::RemoveUserFromPrivUser, privilege, userId.View(), m_counts);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::AddNodeToPrivNode(std::int32_t privilege, Server... server, NodeId node) {
    const auto rule = CCallRule(PVREQ_ADD_NODE_TO_PRIV_NODE).Check(node != 0);
    return RunCounted(m_engine, rule, &Engine::AddNodeToPrivNode, privilege, server..., node, m_counts);
}

template <class Engine, class... Server>
ResultCode CBasicPrivInfo<Engine, Server...>::RemoveNodeFromPrivNode(std::int32_t privilege, Server... server,
                                                                     NodeId node) {
    const auto rule = CCallRule(PVREQ_REMOVE_NODE_FROM_PRIV_NODE).Check(node != 0);
    return RunCounted(m_engine, rule, &Engine::RemoveNodeFromPrivNode, privilege, server..., node, m_counts);
}

template class CBasicPrivInfo<CSdkRequestEngine>;
template class CBasicPrivInfo<CEntRequestEngine, ServerId>;

}  // namespace gk::sdk
