#include "sdk/ent/server_info.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"

namespace gk::sdk {

std::int32_t CServerInfo::get_ServerCount() {
    std::int32_t count = 0;
    Run(m_engine, kAnyone, &CEntRequestEngine::GetServerCount, count);
    return count;
}

ResultCode CServerInfo::GetServerList(std::int32_t index, std::int32_t count) {
    return FetchPage(m_engine, kAnyOperator, {index, count},
                     [](CEntRequestEngine& engine, NoQuery, ListWindow window, RowBlock& rows) {
                         return engine.GetServerList(window, rows);
                     });
}

ResultCode CServerInfo::GetServerInfo(ServerId server) {
    return Run(m_engine, kAnyOperator, &CEntRequestEngine::GetServerInfo, server, m_server);
}

ResultCode CServerInfo::RegisterServerInfo() {
    return Run(m_engine, kAnyOperator, &CEntRequestEngine::RegisterServerInfo, m_server);
}

ResultCode CServerInfo::UpdateServerInfo(ServerId oldServer) {
    return Run(m_engine, kAnyOperator, &CEntRequestEngine::UpdateServerInfo, oldServer, m_server);
}

ResultCode CServerInfo::DeleteServerInfo(ServerId server, bool force) {
    return Run(m_engine, kAnyOperator, &CEntRequestEngine::DeleteServerInfo, server, force);
}

ResultCode CServerInfo::Disconnect(ServerId server) {
    return Run(m_engine, kAnyone, &CEntRequestEngine::Disconnect, server);
}

}  // namespace gk::sdk
