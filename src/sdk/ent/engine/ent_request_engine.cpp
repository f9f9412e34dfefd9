#include "sdk/ent/engine/ent_request_engine.h"

#include <algorithm>

#include "sdk/rows/layouts.h"

namespace gk::sdk {

CEntRequestEngine::CEntRequestEngine(const Environment& environment)
    : CRequestEngine(environment), m_links(*this, m_events), m_poll(Host(), *this) {}

ResultCode CEntRequestEngine::ConnectToSystem() {
    if (IsBusy()) return GKPVAPI_ERROR_SENDMSGFAIL;
    ForgetLogin();  // It was made through the agent that is replaced here.
    m_operatorId.clear();
    m_agent.reset();
    if (m_database.Open(Clock()) != kOk) return GKPVAPI_ERROR_DBCONNECTFAIL;
    if (ReadOptions() != kOk) return GKPVAPI_ERROR_DBOPTIONFAIL;

    m_mode = ConfiguredMode();
    m_agent = std::make_shared<CEntServerLink>(*this, m_events, kAgent);
    m_agent->SetMode(m_mode);
    m_agent->SetAddress(m_options.agentip, m_options.agent_rm_port);
    if (!m_agent->Connect()) return GKPVAPI_ERROR_AGENTCONNECTFAIL;

    switch (const ResultCode code = CallAgent(PVAGENT_CONNECT, AsUnsigned(kEntVersionNumber)).Result()) {
        case kOk: return LookForAdministrator();
        case GKSERVER_ERROR_ADMINNOTFOUND: return GKPVAPI_ERROR_ADMINNOTFOUND;
        case GKSERVER_ERROR_USERNOTFOUND: return GKPVAPI_ERROR_USERNOTFOUND;
        case GKSERVER_ERROR_INVALIDPVVERSION: return GKPVAPI_ERROR_AGENTVERSION;
        default: return code;
    }
}

ResultCode CEntRequestEngine::LookForAdministrator() const {
    const GKDB_USERQUERY everybody;
    std::int32_t count = 0;
    if (const ResultCode code = m_database.Read(count, db::GKDB_GetUserCountENT, &everybody)) return code;
    if (count == 0) return GKPVAPI_ERROR_USERNOTFOUND;
    if (const ResultCode code = m_database.Read(count, db::GKDB_GetMasterUserCountENT)) return code;
    return count == 0 ? GKPVAPI_ERROR_ADMINNOTFOUND : kOk;
}

ResultCode CEntRequestEngine::CheckAdmin(std::string_view adminId, std::string_view credential, CredentialKind kind) {
    m_poll.Stop();
    LoginState login;
    RowBlock servers;
    ResultCode code = ReadOptions();
    if (code == kOk)
        code = CallAgent(PVAGENT_CHECK_ADMIN, adminId, credential, kind).Read(login.adminLogin, login.privilege);
    if (code == kOk) code = GetServerList(kEveryRow, servers);
    if (code != kOk) return code;

    // All at once, or an operator who is still logged in would be left with the rights of another.
    const bool verified = login.adminLogin != 0;
    login.firstRun = Login().firstRun && !verified;
    if (login.firstRun) login.privilege = Login().privilege;
    Login() = login;
    m_operatorId = verified ? adminId : "";
    return kOk;
}

ResultCode CEntRequestEngine::Disconnect(ServerId server) {
    m_links.Disconnect(server);
    return kOk;
}

ResultCode CEntRequestEngine::KillServerProcess(ServerId server) {
    const LinkPointer link = m_links.Find(server);
    if (!link) return GKPVAPI_ERROR_SERVERNOTFOUND;
    return link->IsConnected() ? link->Call(PVREQ_KILL_SERVER_PROCESS).Result() : kLinkNotReady;
}

ResultCode CEntRequestEngine::Tell(ServerId server, ConsoleRequestId request) {
    return m_links.ForEachReady(server, [&](CEntServerLink& link) { return link.Call(request).Result(); });
}

void CEntRequestEngine::SetEncryptMode(msg::NetMode mode) {
    m_mode = mode;
    if (m_agent) m_agent->SetMode(mode);
    for (const LinkPointer& link : m_links.All()) {
        link->SetMode(mode);
    }
}

bool CEntRequestEngine::IsBusy() const {
    return (m_agent && m_agent->IsWaiting()) || std::ranges::any_of(m_links.All(), &CEntServerLink::IsWaiting);
}

ResultCode CEntRequestEngine::GetServerCount(std::int32_t& count) {
    return m_database.Read(count, db::GKDB_GetServerCount);
}

ResultCode CEntRequestEngine::GetServerList(ListWindow window, RowBlock& rows) {
    RowBlock stored;
    const ResultCode code = m_database.List(
        &ServerLayout(), window, stored, [](db::GKDB_HANDLE handle, ListWindow part, void* to, std::int32_t* fetched) {
            return db::GKDB_GetServerListEx(handle, part.first, part.count, static_cast<GKDB_SERVERLISTROW*>(to),
                                            fetched, nullptr);
        });

    rows = {.layout = stored.layout};
    for (std::size_t i = 0; i < stored.Count(); ++i) {
        auto row = ReadPaddedRecord<GKDB_SERVERLISTROW>(stored.Row(i));
        row.status = static_cast<std::int32_t>(m_links.Learn(row).Status());
        Append(rows.bytes, AsBytes(row));
    }
    return code;
}

ResultCode CEntRequestEngine::GetServerInfo(ServerId server, GKDB_SERVERINFO& record) {
    const LinkPointer link = m_links.Find(server);
    if (!link) return GKPVAPI_ERROR_SERVERNOTFOUND;
    const ResultCode code = m_database.Read(record, db::GKDB_GetServerInfo, server);
    if (code == kOk) record.status = static_cast<std::int32_t>(link->Status());
    return code;
}

ResultCode CEntRequestEngine::RegisterServerInfo(const GKDB_SERVERINFO& record) {
    return m_database.Write(db::GKDB_RegisterServerInfo, &record);
}

ResultCode CEntRequestEngine::UpdateServerInfo(ServerId server, const GKDB_SERVERINFO& record) {
    return m_database.Write(db::GKDB_UpdateServerInfo, server, &record);
}

ResultCode CEntRequestEngine::DeleteServerInfo(ServerId server, bool force) {
    if (!force) return m_database.Write(db::GKDB_DeleteServerInfo, server, db::kNoForce);
    if (!m_links.Find(server)) return GKPVAPI_ERROR_SERVERNOTFOUND;

    ResultCode code = m_database.Stage(db::GKDB_DeleteServerInfo, server, db::kForce);
    if (code == kOk) code = m_database.Stage(db::GKDB_DeleteNodeListENT, server, db::kForce);
    code = m_database.End(code);
    if (code == kOk) m_links.Forget(server);
    return code;
}

}  // namespace gk::sdk
