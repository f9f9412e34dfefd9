#include "ui/client/client_session.h"

#include "platform/text.h"

namespace gk::ui {

CClientSession::CClientSession(Product product, const CHome& home, const CSettings& settings, CMessageBoxes& messages)
    : m_product(product),
      m_home(home),
      m_edition(settings),
      m_messages(messages),
      m_connection(ConnectionSettings::Load(settings, product)),
      m_portiva(std::make_shared<sdk::CPortiva>(sdk::Environment{.host = m_host, .home = home})) {}

ResultCode CClientSession::Connect() {
    m_knowsOptions = false;
    m_portiva->put_NetworkTimeout(m_connection.timeoutSeconds);
    const ResultCode code =
        m_portiva->ConnectToServer(m_connection.serverAddress, LeadingNumber(m_connection.serverPort));
    if (code == kOk || IsFirstRun(code)) ReadOptions();
    return code;
}

bool CClientSession::IsFirstRun(ResultCode code) {
    return code == GKSERVER_ERROR_ADMINNOTFOUND || code == GKSERVER_ERROR_USERNOTFOUND;
}

ResultCode CClientSession::ReadOptions() {
    const ResultCode code = m_portiva->GetSystemOption();
    if (code != kOk) return code;
    m_knowsOptions = true;
    m_userIdLength = m_portiva->get_UserIDLen();
    m_portiva->put_EncryptType(m_portiva->get_EncType());
    return kOk;
}

ResultCode CClientSession::CheckAdmin(const Credentials& credentials, CredentialKind kind) {
    // Without the options the secret would travel in the clear, so it stays here until they are known.
    if (const ResultCode code = m_knowsOptions ? kOk : ReadOptions(); code != kOk) return code;
    return m_portiva->CheckAdmin(credentials.userId, credentials.secret, kind);
}

void CClientSession::Save(const CSettings& values) const {
    try {
        values.MergeInto(m_home);
    } catch (const CSettingsError& error) {
        m_messages.Warn(error.what());
    }
}

}  // namespace gk::ui
