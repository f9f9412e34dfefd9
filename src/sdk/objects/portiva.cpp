#include "sdk/portiva.h"

#include "sdk/engine/run.h"

namespace gk::sdk {

CPortiva::CPortiva(const Environment& environment) : CBasicPortiva(std::make_shared<CSdkRequestEngine>(environment)) {}

ResultCode CPortiva::ConnectToServer(TextArgument address, std::int32_t port) {
    const auto self = KeepAlive();
    const CCallerGate::CEntry entry = m_engine->Admit();
    if (!entry) return GKPVAPI_ERROR_SENDMSGFAIL;  // As `Run` refuses a second thread.
    m_address = std::string(address.View());
    m_port = port;
    const ResultCode code = m_engine->Connect(m_address, port);
    if (code == GKSERVER_ERROR_ADMINNOTFOUND || code == GKSERVER_ERROR_USERNOTFOUND) m_engine->Login().firstRun = true;
    return Report(code);
}

ResultCode CPortiva::Disconnect() {
    const CCallerGate::CEntry entry = m_engine->Admit();
    if (!entry) return GKPVAPI_ERROR_SENDMSGFAIL;  // As `Run` refuses a second thread.
    m_engine->Disconnect();
    m_address.clear();
    m_port = 0;
    m_engine->Login().adminLogin = 0;
    m_engine->Login().firstRun = false;
    return Report(kOk);
}

std::shared_ptr<CUserInfo> CPortiva::get_UserInfo() {
    return MakeChild<CUserInfo>();
}

std::shared_ptr<CGroupInfo> CPortiva::get_GroupInfo() {
    return MakeChild<CGroupInfo>();
}

std::shared_ptr<CNodeInfo> CPortiva::get_NodeInfo() {
    return MakeChild<CNodeInfo>();
}

std::shared_ptr<CLoginEventLog> CPortiva::get_LoginEventLog() {
    return MakeChild<CLoginEventLog>();
}

std::shared_ptr<CSystemEventLog> CPortiva::get_SystemEventLog() {
    return MakeChild<CSystemEventLog>();
}

std::shared_ptr<CPrivInfo> CPortiva::get_PrivInfo() {
    return MakeChild<CPrivInfo>();
}

std::shared_ptr<CApbZoneInfo> CPortiva::get_ApbZoneInfo() {
    return MakeChild<CApbZoneInfo>();
}

std::shared_ptr<CMessageInfo> CPortiva::get_MessageInfo() {
    return MakeChild<CMessageInfo>();
}

ResultCode CPortiva::StartRealtimeEvent() {
    return Send(WeakEngine(), PVREQ_START_REALTIME_EVENT);
}

ResultCode CPortiva::StopRealtimeEvent() {
    return Run(WeakEngine(), PVREQ_STOP_REALTIME_EVENT, [](CSdkRequestEngine& engine) {
        engine.StatusPoll().Stop();
        return engine.Call(PVREQ_STOP_REALTIME_EVENT).Result();
    });
}

ResultCode CPortiva::ManualBackup(TextArgument path) {
    return Send(WeakEngine(), PVREQ_MANUAL_BACKUP, path);
}

ResultCode CPortiva::GetTimezone() {
    return Run(WeakEngine(), PVREQ_GET_TIMEZONE,
               [&](CSdkRequestEngine& engine) { return engine.GetTimezone(kServerNode, m_sets.first); });
}

ResultCode CPortiva::GetTimezone2() {
    return Run(WeakEngine(), PVREQ_GET_TIMEZONE,
               [&](CSdkRequestEngine& engine) { return engine.GetTimezone(kServerNode, m_sets.second); });
}

ResultCode CPortiva::SetTimezone() {
    return Run(WeakEngine(), kToStoreServerTimezones,
               [&](CSdkRequestEngine& engine) { return engine.SetTimezone(kServerNode, m_sets.first); });
}

ResultCode CPortiva::SetTimezone2() {
    return Run(WeakEngine(), CCallRule({Area::Terminal, Right::View}).StoresTimezonesOf(kServerNode),
               [&](CSdkRequestEngine& engine) { return engine.SetTimezone(kServerNode, m_sets.second); });
}

ResultCode CPortiva::GetTZMinuteSet(NodeId node) {
    return Run(WeakEngine(), PVREQ_GET_TZ_MINUTE_SET, [&](CSdkRequestEngine& engine) {
        GKTZMinuteTable table;
        const ResultCode code = engine.Call(PVREQ_GET_TZ_MINUTE_SET, node).Read(table);
        m_minutes = code == kOk ? std::optional(table) : std::nullopt;
        return code;
    });
}

ResultCode CPortiva::SetTZMinuteSet(NodeId node) {
    if (node != kServerNode) return Send(WeakEngine(), PVREQ_SET_TZ_MINUTE_SET, node);
    const auto rule = CCallRule(PVREQ_SET_TZ_MINUTE_SET).StoresTimezonesOf(node).Check(m_minutes.has_value());
    return Send(WeakEngine(), rule, node, Minutes());
}

std::vector<std::int8_t> CPortiva::get_TZMinSet() const {
    const GKTZMinuteTable table = Minutes();
    return {AsBytes(table).begin(), AsBytes(table).end()};
}

void CPortiva::put_TZMinSet(std::span<const std::int8_t> table) {
    if (const auto whole = ReadRecord<GKTZMinuteTable>(Bytes(table.begin(), table.end()))) m_minutes = whole;
}

Bytes CPortiva::get_TZMinValue() const {
    const auto limits = Minutes().limits;
    return {AsBytes(limits).begin(), AsBytes(limits).end()};
}

void CPortiva::put_TZMinValue(ByteSpan limits) {
    if (const auto whole = ReadRecord<decltype(GKTZMinuteTable::limits)>(limits))
        m_minutes = GKTZMinuteTable{.version = Minutes().version, .limits = *whole};
}

}  // namespace gk::sdk
