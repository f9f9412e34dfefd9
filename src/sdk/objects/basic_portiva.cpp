#include "sdk/basic_portiva.h"

#include "protocol/terminal_records.h"
#include "protocol/user_records.h"
#include "sdk/engine/run.h"
#include "sdk/ent/engine/ent_request_engine.h"
#include "sdk/ent/portiva_ent.h"
#include "sdk/portiva.h"

namespace gk::sdk {
namespace {

/// `EncryptType` names the two usual modes; any other value is a mode itself.
constexpr std::int32_t kSendPacked = 0;
constexpr std::int32_t kSendEnciphered = 1;

/// The server verifies only two kinds, and logs an attempt with any of these others as failed.
bool IsCredentialKind(CredentialKind kind) {
    const auto value = static_cast<std::int32_t>(kind);
    return (value >= 1 && value <= 6) || (value >= 131 && value <= 134);
}

/// Longer texts match no operator. Before its log-in a console may send only small requests, and a longer credential
/// would make the server end the connection.
bool FitsCredential(TextArgument adminId, TextArgument credential) {
    return GKUserID::Fits(adminId.View()) && decltype(GKDB_USERFPINFO::fir)::Fits(credential.View());
}

}  // namespace

template <class Engine, class Options, class Events>
CBasicPortiva<Engine, Options, Events>::CBasicPortiva(std::shared_ptr<Engine> engine)
    : CTimezoneEditor(engine->Timezones()),
      m_engine(std::move(engine)),
      m_privilege(UnlimitedPrivilege(kPowerUserPrivilege)) {}

template <class Engine, class Options, class Events>
CSubscription CBasicPortiva<Engine, Options, Events>::Advise(Events& sink) {
    return m_engine->Events().Advise(sink);
}

template <class Engine, class Options, class Events>
CSubscription CBasicPortiva<Engine, Options, Events>::Advise(std::shared_ptr<CDispatch> sink) {
    // The subscription's callback owns the entry; the analyzer loses track of it inside std::function.
    return m_engine->Events().Advise(std::move(sink));  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
}

template <class Engine, class Options, class Events>
std::int32_t CBasicPortiva<Engine, Options, Events>::get_NetworkTimeout() const {
    return static_cast<std::int32_t>(std::chrono::floor<std::chrono::seconds>(m_engine->Timeout()).count());
}

template <class Engine, class Options, class Events>
void CBasicPortiva<Engine, Options, Events>::put_NetworkTimeout(std::int32_t seconds) {
    m_engine->SetTimeout(std::chrono::seconds(seconds));
}

template <class Engine, class Options, class Events>
std::int32_t CBasicPortiva<Engine, Options, Events>::get_ChunkSize() {
    Report(kOk);
    return m_engine->ChunkKilobytes();
}

template <class Engine, class Options, class Events>
void CBasicPortiva<Engine, Options, Events>::put_ChunkSize(std::int32_t kilobytes) {
    if (Report(kilobytes >= 1 ? kOk : GKPVAPI_ERROR_INVALIDPARAMETER) == kOk) m_engine->SetChunkKilobytes(kilobytes);
}

template <class Engine, class Options, class Events>
std::int32_t CBasicPortiva<Engine, Options, Events>::get_EncryptType() const {
    switch (const msg::NetMode mode = m_engine->GetEncryptMode()) {
        case msg::NET_MODE_PLAIN:
        case msg::NET_MODE_PACKED: return kSendPacked;
        case msg::NET_MODE_ENCRYPTED: return kSendEnciphered;
        default: return static_cast<std::int32_t>(mode);
    }
}

template <class Engine, class Options, class Events>
void CBasicPortiva<Engine, Options, Events>::put_EncryptType(std::int32_t type) {
    switch (type) {
        case kSendPacked: m_engine->SetEncryptMode(msg::NET_MODE_PACKED); break;
        case kSendEnciphered: m_engine->SetEncryptMode(msg::NET_MODE_ENCRYPTED); break;
        default: m_engine->SetEncryptMode(static_cast<msg::NetMode>(type));
    }
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::CheckAdmin(TextArgument adminId, TextArgument credential,
                                                              CredentialKind kind) {
    const auto rule = CCallRule(PVREQ_CHECK_ADMIN)
                          .Check(adminId.Filled() && credential.Filled() && IsCredentialKind(kind) &&
                                 FitsCredential(adminId, credential));
    return Run(WeakEngine(), rule, &Engine::CheckAdmin, adminId.View(), credential.View(), kind);
}

template <class Engine, class Options, class Events>
std::int32_t CBasicPortiva<Engine, Options, Events>::get_AdminLogin() const {
    return m_engine->Login().adminLogin;
}

template <class Engine, class Options, class Events>
std::int32_t CBasicPortiva<Engine, Options, Events>::get_nLoginPrivID() const {
    return m_engine->Login().privilege.privid;
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::GetSystemOption() {
    return Run(WeakEngine(), PVREQ_GET_SYSTEM_OPTION, &Engine::GetSystemOption, m_options);
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::SetSystemOption() {
    return Run(WeakEngine(), CCallRule(PVREQ_SET_SYSTEM_OPTION).OrFirstRun(), &Engine::SetSystemOption, m_options);
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::GetUserPrivilege(std::int32_t privilege) {
    const bool isOperator = get_nLoginPrivID() == kAdminPrivilege || HasScope(get_nLoginPrivID());
    const auto rule = CCallRule(PVREQ_GET_USER_PRIVILEGE).Check(isOperator, GKPVAPI_ERROR_NOPRIVILEGE);
    return Run(WeakEngine(), rule, &Engine::GetUserPrivilege, privilege, m_privilege);
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::UpdateUserPrivilege(std::int32_t privilege) {
    return Run(WeakEngine(), PVREQ_UPDATE_USER_PRIVILEGE, &Engine::UpdateUserPrivilege, privilege, m_privilege);
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::StartGetNodeStatusEx(std::int32_t interval) {
    const auto rule = CCallRule(kAnyOperator).OrFirstRun().Check(interval >= 1, GKPVAPI_ERROR_INVALIDPOLL);
    return Run(WeakEngine(), rule, [&](Engine& engine) {
        engine.StatusPoll().Start(std::chrono::seconds(interval));
        return kOk;
    });
}

template <class Engine, class Options, class Events>
ResultCode CBasicPortiva<Engine, Options, Events>::StopGetNodeStatusEx() {
    return Run(WeakEngine(), CCallRule(kAnyOperator).OrFirstRun(), [](Engine& engine) {
        engine.StatusPoll().Stop();
        return kOk;
    });
}

template class CBasicPortiva<CSdkRequestEngine, GKDB_SERVEROPTION, CPortivaEvents>;
template class CBasicPortiva<CEntRequestEngine, GKDB_SYSTEMOPTIONENT, CPortivaENTEvents>;

}  // namespace gk::sdk
