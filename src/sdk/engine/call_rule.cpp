#include "sdk/engine/call_rule.h"

#include "sdk/engine/request_engine.h"

namespace gk::sdk {

CCallRule& CCallRule::Also(CRequirement needs) {
    m_alsoNeeds = needs;
    return *this;
}

CCallRule& CCallRule::StoresTimezonesOf(NodeId node) {
    return node == kServerNode ? Also(kToStoreServerTimezones) : *this;
}

CCallRule& CCallRule::OrFirstRun() {
    m_firstRunSuffices = true;
    return *this;
}

CCallRule& CCallRule::Check(bool holds, ResultCode otherwise) {
    if (m_arguments == kOk && !holds) m_arguments = otherwise;
    return *this;
}

ResultCode CCallRule::Judge(const LoginState& login) const {
    const bool admitted = login.adminLogin != 0 || (m_firstRunSuffices && login.firstRun);
    if (m_needs.NeedsLogin() && !admitted) return GKPVAPI_ERROR_CHECKLOGINFAIL;
    if (!m_needs.IsMetBy(login.privilege) || !m_alsoNeeds.IsMetBy(login.privilege)) return GKPVAPI_ERROR_NOPRIVILEGE;
    return m_arguments;
}

}  // namespace gk::sdk
