#pragma once

#include <memory>

#include "protocol/privilege_records.h"
#include "sdk/engine/caller_gate.h"
#include "sdk/host.h"
#include "sdk/timezone_editor.h"

namespace gk::sdk {

/// A record of that privilege with every right.
GKDB_PRIVINFO UnlimitedPrivilege(std::int32_t privilege);

/// Who is logged in. The default privilege is what a first run acts with.
struct LoginState {
    std::int32_t adminLogin = 0;
    GKDB_PRIVINFO privilege = UnlimitedPrivilege(kAdminPrivilege);
    bool firstRun = false;
};

/// What a top object shares with its children, however many servers there are.
///
/// The top object owns it and children refer to it weakly. A running call and a running callback hold it too, so an
/// event sink may release the top object.
///
/// The objects are templates over the engine that derives from this class; `CSdkRequestEngine` shows what they ask of
/// it.
class CRequestEngine : public std::enable_shared_from_this<CRequestEngine>, private CHost {
public:
    explicit CRequestEngine(const Environment& environment);

    /// The client's loop, with callbacks that hold this engine while they run.
    CHost& Host() { return *this; }
    const CHome& Home() const { return m_environment.home; }
    const CClock& Clock() const { return m_environment.clock; }

    /// Held by every call; see `CCallerGate`.
    CCallerGate::CEntry Admit() { return m_callers.Enter(); }

    /// Whether another thread's call runs; asking lets no call in and keeps none out.
    bool IsCalledElsewhere() const { return m_callers.IsHeldElsewhere(); }

    LoginState& Login() { return m_login; }

    /// For a new connection: nobody is logged in, with no operator's rights and no first run left from the one before.
    /// The caller then sets `firstRun` from what the new connection answers.
    void ForgetLogin() { m_login = {}; }

    TimezoneSets& Timezones() { return m_timezones; }

    Duration Timeout() const { return m_timeout; }
    void SetTimeout(Duration timeout) { m_timeout = timeout; }

    std::int32_t ChunkKilobytes() const { return m_chunkKilobytes; }
    void SetChunkKilobytes(std::int32_t kilobytes) { m_chunkKilobytes = kilobytes; }

    /// The chunk size in bytes, as far as a frame can hold it.
    std::size_t ChunkBytes() const;

private:
    CSubscription Watch(int descriptor, Callback onReadable) override;
    CSubscription StartTimer(Duration period, Callback onTimer) override;
    CSubscription Post(Callback task) override;
    Callback Holding(Callback callback);

    Environment m_environment;
    CCallerGate m_callers;
    LoginState m_login;
    TimezoneSets m_timezones;
    Duration m_timeout = std::chrono::seconds(12);
    std::int32_t m_chunkKilobytes;
};

/// Whether a timezone set has been read or filled. Storing one that has not would wipe the server's.
constexpr bool IsFilled(const auto& set) {
    return set.timezoneCount > 0 && set.holidayCount > 0;
}

/// One echo request, so that a dead host fails fast. Where this user may send none, the host counts as reachable.
bool SdkPingHost(const std::string& host, Duration timeout);

}  // namespace gk::sdk
