#include "termlink/command_engine.h"

#include <utility>

#include "msg/net_socket_thread.h"
#include "protocol/console_requests.h"
#include "protocol/terminal_messages.h"

namespace gk::termlink {
namespace {

using msg::CNetMessage;

// How many of the terminal's network time-outs each wait lasts.
constexpr int kNormalWait = 1;
constexpr int kLongWait = 2;
constexpr int kWatchedLongWait = 3;
constexpr int kResendWait = 1;
constexpr int kExtendedWait = 5;

bool IsWatched(const CommandOptions& options) {
    return options.target.connection != 0;
}

int FirstWait(const CommandOptions& options) {
    if (options.wait == WaitClass::Normal) return kNormalWait;
    return IsWatched(options) ? kWatchedLongWait : kLongWait;
}

/// What wakes a caller without a connection of its own while it reads a terminal's socket.
const CWakeEvent& ThreadWakeEvent() {
    thread_local const CWakeEvent event;
    return event;
}

/// The wake event of the pump that this thread is running, if any. A thread need not wake itself: it looks at the
/// channel again once its pump returns.
thread_local const CWakeEvent* t_ownPump = nullptr;

/// The tick count, unless that would not be above the last tag. Never 0, which stands for no tag.
std::uint32_t NextTag(std::optional<std::uint32_t> last, std::uint32_t tick) {
    const std::uint32_t tag = !last || static_cast<std::int32_t>(tick - *last) > 0 ? tick : *last + 1;
    return tag != 0 ? tag : 1;
}

}  // namespace

void SendWorkingNotice(const GKProgressTarget& target, std::optional<std::uint32_t> wait) {
    if (target.connection == 0 || !target.server) return;
    CNetMessage notice(PVMSG_BUSY_NOTICE);
    if (wait) notice.AddNumber(*wait);
    target.server->SendMessageToUser(target.connection, notice);
}

/// One command's place in its terminal's queue, for as long as it lives. It holds the terminal's lock, except while it
/// sleeps or sends.
class CCommandEngine::CTurn {
public:
    CTurn(CCommandEngine& engine, NodeId node) GK_ACQUIRE(m_channel.mutex)
        : m_engine(engine),
          m_node(node),
          m_channel(engine.m_channels[node]),
          m_ownConnection(engine.m_users.CurrentConnection()),
          m_lock(m_channel.mutex) {
        m_channel.queue.push_back(&m_command);
    }

    ~CTurn() GK_RELEASE(m_channel.mutex) {
        if (!m_lock.OwnsLock()) m_lock.Lock();
        if (m_pumping) std::erase(m_channel.pumping, m_pumping);
        std::erase(m_channel.queue, &m_command);
        m_channel.UnlockAndNotify(m_lock);
    }

    void WaitForTurn() GK_REQUIRES(m_channel.mutex) {
        while (m_channel.queue.front() != &m_command) {
            Sleep(TimePoint::max());
        }
    }

    void AddTag(CNetMessage& request) GK_REQUIRES(m_channel.mutex) {
        m_command.replyId = ReplyId(TerminalCommand{request.GetId()});
        m_command.tag = NextTag(m_channel.lastTag, m_engine.m_clock.TickCount());
        m_channel.lastTag = m_command.tag;
        request.AddNumber(m_command.tag);
    }

    bool Send(msg::CNetSocketThread& connection, const CNetMessage& request) GK_REQUIRES(m_channel.mutex) {
        Unlock();
        const bool sent = connection.SendMessage(request);
        Relock();
        return sent;
    }

    /// Sends the request and waits for that many time-outs, or as long as the terminal asks for.
    ResultCode Exchange(msg::CNetSocketThread& connection, const CNetMessage& request, int timeouts,
                        const GKProgressTarget& target) GK_REQUIRES(m_channel.mutex) {
        m_command.deadline = m_engine.m_clock.Now() + timeouts * m_channel.profile.networkTimeout;
        if (!Send(connection, request)) return GKCOMSVR_ERR_CONNECTION_FAIL;
        while (true) {
            ForwardProgress(target);
            if (m_command.reply) return kOk;
            if (!connection.IsOpen() || std::cmp_not_equal(connection.Id(), m_node))
                return GKCOMSVR_ERR_CONNECTION_FAIL;
            if (m_engine.m_clock.Now() >= m_command.deadline) return GKCOMSVR_ERR_TIMEOUT;
            AwaitReply(connection);
        }
    }

    CNetMessage TakeReply() GK_REQUIRES(m_channel.mutex) { return std::move(m_command.reply).value_or(CNetMessage()); }

private:
    // `m_lock` holds the channel's mutex, which the analysis cannot tie to it: these two tell it.
    void Unlock() GK_RELEASE(m_channel.mutex) GK_NO_THREAD_SAFETY_ANALYSIS { m_lock.Unlock(); }
    void Relock() GK_ACQUIRE(m_channel.mutex) GK_NO_THREAD_SAFETY_ANALYSIS { m_lock.Lock(); }

    void ForwardProgress(const GKProgressTarget& target) GK_REQUIRES(m_channel.mutex) {
        for (; m_command.progressReports > 0; --m_command.progressReports) {
            Unlock();
            SendWorkingNotice(target);
            Relock();
        }
    }

    // Until something may have changed, at most until the deadline.
    void Sleep(TimePoint deadline) GK_REQUIRES(m_channel.mutex) {
        const Duration longest = m_engine.m_clock.BlockingTime(deadline);
        if (!m_ownConnection) {
            m_channel.changed.WaitFor(m_lock, longest);
            return;
        }
        WhilePumping(m_ownConnection->WakeEvent(), [&] {
            m_ownConnection->Pump(
                longest, [this](const CNetMessage& message) { return m_engine.Offer(m_ownConnection->Id(), message); });
        });
    }

    // As `Sleep` until the command's deadline, for the command that has the turn.
    void AwaitReply(msg::CNetSocketThread& connection) GK_REQUIRES(m_channel.mutex) {
        if (m_ownConnection) return Sleep(m_command.deadline);
        const CWakeEvent& wake = ThreadWakeEvent();
        const Duration longest = m_engine.m_clock.BlockingTime(m_command.deadline);
        WhilePumping(wake, [&] {
            connection.PumpBeside(longest, wake, [this, &connection](const CNetMessage& message) {
                return m_engine.Offer(connection.Id(), message);
            });
        });
    }

    // Runs the pump without the lock, where a change to the channel signals `wake`.
    template <class Work>
    void WhilePumping(const CWakeEvent& wake, Work work) GK_REQUIRES(m_channel.mutex) {
        m_pumping = &wake;
        m_channel.pumping.push_back(m_pumping);
        Unlock();
        {
            const struct Own {
                explicit Own(const CWakeEvent& wake) { t_ownPump = &wake; }
                ~Own() { t_ownPump = nullptr; }
            } own(wake);
            work();
        }
        Relock();
        std::erase(m_channel.pumping, std::exchange(m_pumping, nullptr));
    }

    CCommandEngine& m_engine;
    const NodeId m_node;
    Channel& m_channel;
    const msg::NetConnection m_ownConnection;
    CUniqueLock m_lock;
    const CWakeEvent* m_pumping = nullptr;  ///< Listed in the channel while the caller pumps.
    RunningCommand m_command;
};

void CCommandEngine::Channel::UnlockAndNotify(CUniqueLock& lock) {
    for (const CWakeEvent* wake : pumping) {
        if (wake != t_ownPump) wake->Signal();
    }
    lock.Unlock();
    changed.NotifyAll();
}

void CCommandEngine::SetProfile(NodeId node, const TerminalProfile& profile) {
    const CLock lock(m_channels[node].mutex);
    m_channels[node].profile = profile;
}

TerminalProfile CCommandEngine::Profile(NodeId node) {
    const CLock lock(m_channels[node].mutex);
    return m_channels[node].profile;
}

CommandOutcome CCommandEngine::SendCommand(NodeId node, CNetMessage request, const CommandOptions& options) {
    CTurn turn(*this, node);
    turn.WaitForTurn();
    const msg::NetConnection connection = m_users.GetUser(node).thread;
    if (!connection) return {GKCOMSVR_ERR_CONNECTION_FAIL};

    turn.AddTag(request);
    if (options.wait == WaitClass::None) return {turn.Send(*connection, request) ? kOk : GKCOMSVR_ERR_CONNECTION_FAIL};

    ResultCode result = turn.Exchange(*connection, request, FirstWait(options), options.target);
    // Both copies carry the same tag, so a late reply to the first still counts.
    if (result == GKCOMSVR_ERR_TIMEOUT && !IsWatched(options)) {
        result = turn.Exchange(*connection, request, kResendWait, {});
    }
    return {result, turn.TakeReply()};
}

bool CCommandEngine::Offer(msg::ConnectionId sender, const CNetMessage& message) {
    if (!IsValidNodeId(sender)) return false;
    Channel& channel = m_channels[sender];
    CUniqueLock lock(channel.mutex);
    if (channel.queue.empty() || channel.queue.front()->tag == 0) return false;

    const std::optional<StatusReport> report = ReadStatusReport(message, channel.profile.firmwareVersion);
    if (report && report->extendsWait) ExtendWait(channel);

    RunningCommand& command = *channel.queue.front();
    if (message.GetId() != command.replyId || message.Tag() != command.tag) return false;
    command.reply = message;
    channel.UnlockAndNotify(lock);
    return true;
}

void CCommandEngine::ReportProgress(NodeId node) {
    Channel& channel = m_channels[node];
    CUniqueLock lock(channel.mutex);
    if (channel.queue.empty()) return;
    ++channel.queue.front()->progressReports;
    channel.UnlockAndNotify(lock);
}

void CCommandEngine::Interrupt(NodeId node) {
    CUniqueLock lock(m_channels[node].mutex);
    m_channels[node].UnlockAndNotify(lock);
}

// No other wait is longer, so the sleeper need not be woken: it finds the later deadline when the earlier has come.
void CCommandEngine::ExtendWait(Channel& channel) const {
    channel.queue.front()->deadline = m_clock.Now() + kExtendedWait * channel.profile.networkTimeout;
}

}  // namespace gk::termlink
