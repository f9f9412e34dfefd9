#pragma once

#include <memory>

#include "protocol/console_records.h"
#include "protocol/privilege_records.h"
#include "sdk/subscription.h"
#include "sdk/timezone_editor.h"

namespace gk::sdk {

/// The members of a top object that do not depend on how many servers there are.
template <class Engine, class Options, class Events>
class CBasicPortiva : public CTimezoneEditor {
public:
    /// Calls the sink for every event while the subscription lives. Either of the two may go first, this object or the
    /// subscription.
    CSubscription Advise(Events& sink);

    /// The same for a late-bound sink, which is called after the typed ones. It gets an event's fields as arguments,
    /// the time as a `double`.
    CSubscription Advise(std::shared_ptr<CDispatch> sink);

    /// The version of the interface.
    std::string_view get_Version() const { return "0.10"; }

    /// Always null.
    std::optional<std::string> get_QualifyID() const { return std::nullopt; }

    /// Seconds that a request waits for its answer; 12 at first. Most requests are sent again after half of it.
    std::int32_t get_NetworkTimeout() const;
    void put_NetworkTimeout(std::int32_t seconds);

    /// Kilobytes that one request of a list or a firmware upload may carry; at least 1.
    std::int32_t get_ChunkSize();
    void put_ChunkSize(std::int32_t kilobytes);

    /// 1 enciphers what is sent from now on and 0 does not. Every new connection starts with 0.
    std::int32_t get_EncryptType() const;
    void put_EncryptType(std::int32_t type);

    /// Logs an operator in. A wrong password or finger is not an error: look at `AdminLogin` afterwards. An id longer
    /// than a user's, or a credential longer than a fingerprint's text, gives `GKPVAPI_ERROR_INVALIDPARAMETER` unsent.
    ResultCode CheckAdmin(TextArgument adminId, TextArgument credential, CredentialKind kind);

    /// 0 while nobody is logged in.
    std::int32_t get_AdminLogin() const;

    /// The operator's privilege. It is 1 before the first log-in.
    std::int32_t get_nLoginPrivID() const;

    /// Fills the option properties. Before a log-in the server tells only `UserIDLen`, `FingerCnt`, `UseRF` and
    /// `EncType`, so read them again before changing any.
    ResultCode GetSystemOption();

    /// Only for operators of privilege 1, and for anybody on a first run.
    ResultCode SetSystemOption();

    std::int32_t get_SiteID() const { return m_options.siteid; }
    void put_SiteID(std::int32_t id) { m_options.siteid = id; }
    std::int32_t get_UserIDLen() const { return m_options.useridlen; }
    void put_UserIDLen(std::int32_t length) { m_options.useridlen = length; }
    std::int32_t get_FingerCnt() const { return m_options.fingercnt; }
    void put_FingerCnt(std::int32_t count) { m_options.fingercnt = count; }
    std::int32_t get_UseRF() const { return m_options.userf; }
    void put_UseRF(std::int32_t cardType) { m_options.userf = cardType; }
    std::int32_t get_LogAge() const { return m_options.logage; }
    void put_LogAge(std::int32_t days) { m_options.logage = days; }
    std::int32_t get_SecurityLevel_Verify() const { return m_options.sl_verify; }
    void put_SecurityLevel_Verify(std::int32_t level) { m_options.sl_verify = level; }
    std::int32_t get_SecurityLevel_Identify() const { return m_options.sl_identify; }
    void put_SecurityLevel_Identify(std::int32_t level) { m_options.sl_identify = level; }
    std::int32_t get_EncType() const { return m_options.enctype; }
    void put_EncType(std::int32_t type) { m_options.enctype = type; }
    std::int32_t get_IdentifyTimeout() const { return m_options.identify_timeout; }
    void put_IdentifyTimeout(std::int32_t seconds) { m_options.identify_timeout = seconds; }
    std::int32_t get_FPCheckInterval() const { return m_options.check_fp; }
    void put_FPCheckInterval(std::int32_t percent) { m_options.check_fp = percent; }
    std::uint32_t get_SLogFilter() const { return m_options.slogfilter; }
    void put_SLogFilter(std::uint32_t kinds) { m_options.slogfilter = kinds; }

    /// Fills the properties below with a privilege's record; they do not show the operator's own until then.
    ResultCode GetUserPrivilege(std::int32_t privilege);

    /// Stores them as that privilege. Only for operators of privilege 1.
    ResultCode UpdateUserPrivilege(std::int32_t privilege);

    std::int32_t get_nPrivID() const { return m_privilege.privid; }
    void put_nPrivID(std::int32_t privilege) { m_privilege.privid = privilege; }
    std::string get_PrivName() const { return m_privilege.privname.String(); }
    void put_PrivName(TextArgument name) { name.StoreIn(m_privilege.privname); }
    std::uint32_t get_nSystemPrivilege() const { return m_privilege.system_function; }
    void put_nSystemPrivilege(std::uint32_t mask) { m_privilege.system_function = mask; }
    std::uint32_t get_nUserPrivilege() const { return m_privilege.user_function; }
    void put_nUserPrivilege(std::uint32_t mask) { m_privilege.user_function = mask; }
    std::uint32_t get_nGroupPrivilege() const { return m_privilege.group_function; }
    void put_nGroupPrivilege(std::uint32_t mask) { m_privilege.group_function = mask; }
    std::uint32_t get_nNodePrivilege() const { return m_privilege.node_function; }
    void put_nNodePrivilege(std::uint32_t mask) { m_privilege.node_function = mask; }
    std::uint32_t get_nLogPrivilege() const { return m_privilege.log_function; }
    void put_nLogPrivilege(std::uint32_t mask) { m_privilege.log_function = mask; }

    /// Asks for the terminals' states every so many seconds, from the host's loop, and raises `OnReceiveSystemEvent`
    /// for each change. The first round reports every terminal that is not in order. A round that fails ends it.
    ResultCode StartGetNodeStatusEx(std::int32_t interval);
    ResultCode StopGetNodeStatusEx();

protected:
    explicit CBasicPortiva(std::shared_ptr<Engine> engine);

    /// A new child object, which does not keep the engine alive. Another thread may ask for one while a call runs. It
    /// must not take the call gate, which would refuse that thread's next call, and it leaves the outcome of the
    /// running call alone.
    template <class Child>
    std::shared_ptr<Child> MakeChild() {
        if (!m_engine->IsCalledElsewhere()) Report(kOk);
        return std::make_shared<Child>(m_engine);
    }

    /// What `Run` takes.
    std::weak_ptr<Engine> WeakEngine() const { return m_engine; }

    std::shared_ptr<Engine> m_engine;
    Options m_options;

private:
    GKDB_PRIVINFO m_privilege;
};

}  // namespace gk::sdk
