#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "msg/net_user_manager.h"
#include "platform/mutex.h"
#include "termlink/terminal_link.h"
#include "termlink/terminal_login.h"

namespace gk::termlink {

enum class WaitClass { None, Normal, Long };

struct CommandOptions {
    WaitClass wait = WaitClass::Normal;
    GKProgressTarget target;
};

/// The engine's own verdict and, after a wait that ended with `kOk`, the terminal's reply.
struct CommandOutcome {
    ResultCode result = kOk;
    msg::CNetMessage reply;
};

/// Tells a waiting console that the server is still working, and perhaps for how long. Does nothing without a target.
void SendWorkingNotice(const GKProgressTarget& target, std::optional<std::uint32_t> wait = std::nullopt);

/// Carries commands to terminals and their replies back: one at a time for each terminal, in the order of arrival.
///
/// A caller sleeps on its terminal's condition variable until its turn. A caller that is itself a terminal's thread
/// pumps that terminal's connection instead, as nobody else reads it: the reply may come that way, or the reply of a
/// command that is ahead in the queue. Any other caller reads its terminal's socket beside the connection's thread
/// while it waits for the reply, so that the reply wakes it at once and not by way of that thread.
///
/// A terminal's lock is never held during a send or a pump. Every `node` must be valid.
class CCommandEngine {
public:
    CCommandEngine(const CClock& clock, const msg::CNetUserManager& users) : m_clock(clock), m_users(users) {}

    void SetProfile(NodeId node, const TerminalProfile& profile);
    TerminalProfile Profile(NodeId node);

    /// Tags the request, sends it and waits as the options say.
    CommandOutcome SendCommand(NodeId node, msg::CNetMessage request, const CommandOptions& options);

    /// To be shown every message that arrives. Takes the awaited reply, and returns true for it. A status report
    /// that asks for more time gets it.
    bool Offer(msg::ConnectionId sender, const msg::CNetMessage& message);

    /// The running command passes this on to its progress target.
    void ReportProgress(NodeId node);

    /// Makes the running command notice that its connection has ended.
    void Interrupt(NodeId node);

private:
    struct RunningCommand {
        std::uint32_t replyId = 0;
        std::uint32_t tag = 0;  ///< 0 until the command has its turn.
        TimePoint deadline;
        int progressReports = 0;
        std::optional<msg::CNetMessage> reply;
    };

    struct Channel {
        CMutex mutex;
        CConditionVariable changed;
        /// What wakes the callers that sleep in a connection's `poll`.
        std::vector<const CWakeEvent*> pumping GK_GUARDED_BY(mutex);
        std::vector<RunningCommand*> queue GK_GUARDED_BY(mutex);  ///< The first has the turn.
        TerminalProfile profile GK_GUARDED_BY(mutex);
        std::optional<std::uint32_t> lastTag GK_GUARDED_BY(mutex);

        /// Releases the lock first, so that a sleeper does not wake only to wait for it. `lock` holds `mutex`, which
        /// the analysis cannot tie to it.
        void UnlockAndNotify(CUniqueLock& lock) GK_RELEASE(mutex) GK_NO_THREAD_SAFETY_ANALYSIS;
    };

    class CTurn;

    void ExtendWait(Channel& channel) const GK_REQUIRES(channel.mutex);

    const CClock& m_clock;
    const msg::CNetUserManager& m_users;
    std::array<Channel, kMaxNodeId + 1> m_channels;
};

}  // namespace gk::termlink
