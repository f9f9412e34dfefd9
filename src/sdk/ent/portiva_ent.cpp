#include "sdk/ent/portiva_ent.h"

#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"

namespace gk::sdk {
namespace {

CCallRule RuleToSendTimezones(NodeId node) {
    return node == kServerNode ? kToStoreServerTimezones : CRequirement(Area::Terminal, Right::Edit);
}

}  // namespace

CPortivaENT::CPortivaENT(const Environment& environment)
    : CBasicPortiva(std::make_shared<CEntRequestEngine>(environment)) {}

ResultCode CPortivaENT::ConnectToSystem() {
    const auto self = KeepAlive();
    const CCallerGate::CEntry entry = m_engine->Admit();
    if (!entry) return GKPVAPI_ERROR_SENDMSGFAIL;  // As `Run` refuses a second thread.
    const ResultCode code = m_engine->ConnectToSystem();
    if (code == GKPVAPI_ERROR_ADMINNOTFOUND || code == GKPVAPI_ERROR_USERNOTFOUND) m_engine->Login().firstRun = true;
    return Report(code);
}

ResultCode CPortivaENT::ConnectToServer(ServerId server) {
    return Run(WeakEngine(), kAnyone, &CEntRequestEngine::ConnectToServer, server);
}

std::int32_t CPortivaENT::get_ExitFlag() const {
    return m_engine->ExitFlag();
}

void CPortivaENT::put_ExitFlag(std::int32_t flag) {
    m_engine->SetExitFlag(flag);
}

ResultCode CPortivaENT::Disconnect(ServerId server) {
    return Run(WeakEngine(), kAnyone, &CEntRequestEngine::Disconnect, server);
}

ResultCode CPortivaENT::KillServerProcess(ServerId server) {
    const auto rule = CCallRule(PVREQ_KILL_SERVER_PROCESS.needs).Check(server != kAllServers);
    return Run(WeakEngine(), rule, &CEntRequestEngine::KillServerProcess, server);
}

std::shared_ptr<CServerInfo> CPortivaENT::get_ServerInfo() {
    return MakeChild<CServerInfo>();
}

std::shared_ptr<CUserInfoENT> CPortivaENT::get_UserInfo() {
    return MakeChild<CUserInfoENT>();
}

std::shared_ptr<CGroupInfoENT> CPortivaENT::get_GroupInfo() {
    return MakeChild<CGroupInfoENT>();
}

std::shared_ptr<CNodeInfoENT> CPortivaENT::get_NodeInfo() {
    return MakeChild<CNodeInfoENT>();
}

std::shared_ptr<CLoginEventLogENT> CPortivaENT::get_LoginEventLog() {
    return MakeChild<CLoginEventLogENT>();
}

std::shared_ptr<CSystemEventLogENT> CPortivaENT::get_SystemEventLog() {
    return MakeChild<CSystemEventLogENT>();
}

std::shared_ptr<CPrivInfoENT> CPortivaENT::get_PrivInfo() {
    return MakeChild<CPrivInfoENT>();
}

ResultCode CPortivaENT::StartRealtimeEvent(ServerId server) {
    return Run(WeakEngine(), PVREQ_START_REALTIME_EVENT, &CEntRequestEngine::Tell, server, PVREQ_START_REALTIME_EVENT);
}

ResultCode CPortivaENT::StopRealtimeEvent(ServerId server) {
    return Run(WeakEngine(), PVREQ_STOP_REALTIME_EVENT, &CEntRequestEngine::Tell, server, PVREQ_STOP_REALTIME_EVENT);
}

ResultCode CPortivaENT::GetUserPrivilege(std::int32_t privilege) {
    return Run(WeakEngine(), kManagerOnly,
               [&](CEntRequestEngine&) { return CBasicPortiva::GetUserPrivilege(privilege); });
}

ResultCode CPortivaENT::GetTimezone(ServerId server, NodeId node) {
    return Run(WeakEngine(), PVREQ_GET_TIMEZONE,
               [&](CEntRequestEngine& engine) { return engine.GetTimezone(server, node, m_sets.first); });
}

ResultCode CPortivaENT::GetTimezone2(ServerId server, NodeId node) {
    return Run(WeakEngine(), PVREQ_GET_TIMEZONE,
               [&](CEntRequestEngine& engine) { return engine.GetTimezone(server, node, m_sets.second); });
}

ResultCode CPortivaENT::SetTimezone(ServerId server, NodeId node) {
    return Run(WeakEngine(), RuleToSendTimezones(node),
               [&](CEntRequestEngine& engine) { return engine.SetTimezone(server, node, m_sets.first); });
}

ResultCode CPortivaENT::SetTimezone2(ServerId server, NodeId node) {
    return Run(WeakEngine(), RuleToSendTimezones(node),
               [&](CEntRequestEngine& engine) { return engine.SetTimezone(server, node, m_sets.second); });
}

ResultCode CPortivaENT::WriteSystemLog(const GKDB_SYSLOGINFOENT& entry) {
    const auto self = KeepAlive();
    const CCallerGate::CEntry admitted = m_engine->Admit();
    if (!admitted) return GKPVAPI_ERROR_SENDMSGFAIL;
    return m_engine->WriteSystemLog(entry);
}

}  // namespace gk::sdk
