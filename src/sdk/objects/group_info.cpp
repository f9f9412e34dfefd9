#include "sdk/group_info.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/twins.h"

namespace gk::sdk {

template <class Engine>
std::int32_t CBasicGroupInfo<Engine>::get_GroupCount() {
    return CountRows(m_engine, &Engine::GetGroupCount);
}

template <class Engine>
ResultCode CBasicGroupInfo<Engine>::GetGroupList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, PVREQ_GET_GROUP_LIST, {index, count}, &Engine::GetGroupList);
}

template <class Engine>
ResultCode CBasicGroupInfo<Engine>::GetGroupInfo(std::int32_t group) {
    return RunCounted(m_engine, PVREQ_GET_GROUP_INFO, &Engine::GetGroupInfo, group, m_group);
}

template <class Engine>
ResultCode CBasicGroupInfo<Engine>::RegisterGroupInfo() {
    return RunCounted(m_engine, PVREQ_REGISTER_GROUP_INFO, &Engine::RegisterGroupInfo, m_group);
}

template <class Engine>
ResultCode CBasicGroupInfo<Engine>::UpdateGroupInfo(std::int32_t oldGroup) {
    return RunCounted(m_engine, PVREQ_UPDATE_GROUP_INFO, &Engine::UpdateGroupInfo, oldGroup, m_group);
}

template <class Engine>
ResultCode CBasicGroupInfo<Engine>::DeleteGroupInfo(std::int32_t group, bool force) {
    return RunCounted(m_engine, PVREQ_DELETE_GROUP_INFO, &Engine::DeleteGroupInfo, group, force, m_counts);
}

template class CBasicGroupInfo<CSdkRequestEngine>;
template class CBasicGroupInfo<CEntRequestEngine>;

}  // namespace gk::sdk
