#include "sdk/engine/sdk_request_engine.h"

#include <utility>

#include "protocol/edition.h"
#include "protocol/version.h"

namespace gk::sdk {

CSdkRequestEngine::CSdkRequestEngine(const Environment& environment)
    : CRequestEngine(environment), m_link(*this, m_events), m_poll(Host(), *this) {}

ResultCode CSdkRequestEngine::Connect(const std::string& host, std::int32_t port) {
    if (m_link.IsWaiting()) return GKPVAPI_ERROR_SENDMSGFAIL;
    m_link.Close();
    ForgetLogin();  // It belonged to the connection that has ended.
    if (!std::in_range<std::uint16_t>(port) || !OpenLink(host, static_cast<std::uint16_t>(port))) {
        return GKPVAPI_ERROR_CONNECTIONFAIL;
    }
    return Call(PVREQ_CONNECT_TO_SERVER, AsUnsigned(kVersionNumber)).Result();
}

bool CSdkRequestEngine::OpenLink(const std::string& host, std::uint16_t port) {
    constexpr Duration kProbeTimeout = std::chrono::seconds(4);
    try {
        const CSettings settings = CSettings::Load(Home());
        const std::optional<msg::CDesKey> key = msg::CDesKey::FromHex(settings.Get(GK_LINK_KEY));
        return key && (CEdition(settings).SkipsReachabilityCheck() || SdkPingHost(host, kProbeTimeout)) &&
               m_link.Connect(host, port, *key);
    } catch (const CSettingsError&) {
        return false;
    }
}

ResultCode CSdkRequestEngine::CheckAdmin(std::string_view adminId, std::string_view credential, CredentialKind kind) {
    return Call(PVREQ_CHECK_ADMIN, adminId, credential, kind).Read(Login().adminLogin, Login().privilege);
}

ResultCode CSdkRequestEngine::GetSystemOption(GKDB_SERVEROPTION& options) {
    return Call(PVREQ_GET_SYSTEM_OPTION).Read(options);
}

ResultCode CSdkRequestEngine::SetSystemOption(const GKDB_SERVEROPTION& options) {
    return Call(PVREQ_SET_SYSTEM_OPTION, options).Result();
}

ResultCode CSdkRequestEngine::GetUserPrivilege(std::int32_t privilege, GKDB_PRIVINFO& record) {
    return Call(PVREQ_GET_USER_PRIVILEGE, AsFlag(privilege)).Read(record);
}

ResultCode CSdkRequestEngine::UpdateUserPrivilege(std::int32_t privilege, const GKDB_PRIVINFO& record) {
    return Call(PVREQ_UPDATE_USER_PRIVILEGE, AsFlag(privilege), record).Result();
}

ResultCode CSdkRequestEngine::GetTimezone(NodeId node, GKTimezoneTable& set) {
    GKTimezoneTable2 received;
    const ResultCode code = GetTimezone(node, received);
    set = ToFirstForm(received);
    return code;
}

ResultCode CSdkRequestEngine::GetTimezone(NodeId node, GKTimezoneTable2& set) {
    set = {};
    return Call(PVREQ_GET_TIMEZONE, node).Read(set);
}

ResultCode CSdkRequestEngine::SetTimezone(NodeId node, const GKTimezoneTable& set) {
    return SetTimezone(node, ToSecondForm(set));
}

ResultCode CSdkRequestEngine::SetTimezone(NodeId node, const GKTimezoneTable2& set) {
    if (node != kServerNode) return Call(PVREQ_SET_TIMEZONE, node).Result();
    return IsFilled(set) ? Call(PVREQ_SET_TIMEZONE, node, set).Result() : GKPVAPI_ERROR_INVALIDPARAMETER;
}

}  // namespace gk::sdk
