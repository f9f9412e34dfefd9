#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "msg/net_socket.h"
#include "platform/mutex.h"
#include "testkit/peer/message_client.h"
#include "testkit/terminal/terminal_device.h"

namespace gk::testkit {

/// A request that is under way.
struct PendingRequest {
    std::uint32_t answerId = 0;
    std::uint32_t tag = 0;
};

/// A virtual terminal's device on the end of a TCP connection: a thread answers the server's commands, well or as
/// badly as the test wishes, while the test's threads send requests. `CVirtualTerminal` adds the usual requests.
///
/// It sends packed, or enciphered while its settings say so, and nothing unasked: no status reports, no new log-in.
/// Any thread may call any member, but only one at a time may connect.
class CTerminalConnection {
public:
    static constexpr int kAlways = std::numeric_limits<int>::max();
    static constexpr const char* kThisMachine = "127.0.0.1";

    explicit CTerminalConnection(const TerminalSetup& setup = {}, const msg::CDesKey& key = DefaultLinkKey());
    ~CTerminalConnection();

    /// Ends a connection that it still has, then connects to the server at `host`, this machine by default. False
    /// when nobody listens.
    bool Connect(std::uint16_t port) { return Connect(kThisMachine, port); }
    bool Connect(const std::string& host, std::uint16_t port);

    /// Connects and logs in. Gives the server's status code, or nothing when the server hangs up instead.
    std::optional<NodeStatus> LogIn(std::uint16_t port) { return LogIn(kThisMachine, port); }
    std::optional<NodeStatus> LogIn(const std::string& host, std::uint16_t port);

    /// Hangs up, and returns at once.
    void Drop();

    /// Hangs up, and waits until the server has dealt with it.
    void Disconnect();

    bool IsConnected() const;

    /// Whether the server has announced that it drops this connection.
    bool GotDropNotice() const;

    /// How often the server has said that it is still searching.
    int KeepAlives() const;

    NodeId Node() const { return m_node; }
    HardwareAddress Address() const;
    GKTerminalTime Now() const;

    /// A copy of what it remembers now.
    TerminalState State() const;
    std::optional<StoredUser> User(std::string_view userId) const;
    std::size_t UserCount() const;
    void Edit(const std::function<void(TerminalState&)>& change);

    /// Every command so far with its tag, also the ones that it left unanswered; or those of one kind.
    std::vector<msg::CNetMessage> Commands() const;
    std::vector<msg::CNetMessage> Commands(TerminalCommand id) const;

    /// Whether that many commands of the kind have arrived in time.
    [[nodiscard]] bool WaitForCommand(TerminalCommand id, std::size_t count = 1) const;
    void ForgetCommands();

    /// Each of these applies to the next `times` commands of the kind, and replaces an earlier fault for it.
    /// `Ignore` neither acts nor replies; `LoseReply` acts; `Hold` does both at `Recover`. `Refuse` can first serve
    /// `passing` of them as usual, for the second of two commands of a kind that one request sends.
    void Refuse(TerminalCommand id, ResultCode result, int times = kAlways, int passing = 0);
    void Ignore(TerminalCommand id, int times = kAlways);
    void LoseReply(TerminalCommand id, int times = kAlways);
    void Hold(TerminalCommand id, int times = kAlways);
    void DropOn(TerminalCommand id, int times = kAlways);

    /// Ignores every command.
    void StaySilent();

    /// Answers nothing at all, not even the server's pings, as a device that has lost its power while the server still
    /// holds its connection.
    void Freeze();

    /// Ends every fault and serves the commands that it has held.
    void Recover();

    /// Sends a status report and waits until the server has handled it.
    bool ReportStatus();

    /// The same, but asks for more time for the running command.
    bool ReportProgress();

    /// Waits until the server has handled everything sent so far.
    bool Sync();

    /// Sends a message as it is.
    bool Send(const msg::CNetMessage& message);

    /// Sends a request with a new tag.
    PendingRequest Begin(msg::CNetMessage request);

    /// The answer with its tag. Nothing when the connection ends or the patience runs out first.
    std::optional<msg::CNetMessage> Await(const PendingRequest& request, Duration patience = kPatience);

    std::optional<msg::CNetMessage> Ask(msg::CNetMessage request) { return Await(Begin(std::move(request))); }

private:
    struct Fault {
        enum class Kind { None, Refuse, Ignore, LoseReply, Hold, Drop };

        Kind kind = Kind::None;
        int times = 0;
        ResultCode result = kOk;
        int passing = 0;  ///< Served as usual before the fault begins.
    };

    void SetFault(TerminalCommand id, const Fault& fault);
    Fault TakeFault(TerminalCommand id) GK_REQUIRES(m_mutex);
    void Run(msg::CNetSocket& socket);
    void Handle(const msg::CNetMessage& message) GK_REQUIRES(m_mutex);
    void Serve(const msg::CNetMessage& command) GK_REQUIRES(m_mutex);
    bool Transmit(const msg::CNetMessage& message) GK_REQUIRES(m_mutex);
    void HangUp(int directions) GK_REQUIRES(m_mutex);
    bool SendStatus(bool extendsWait);

    const NodeId m_node;
    const msg::CDesKey m_key;

    /// Guards everything below. The private members expect it to be held, except `SetFault`, `Run` and `SendStatus`.
    mutable CMutex m_mutex;
    mutable CConditionVariable m_changed;
    CTerminalDevice m_device GK_GUARDED_BY(m_mutex);
    std::unique_ptr<msg::CNetSocket> m_socket GK_GUARDED_BY(m_mutex);
    bool m_receiving GK_GUARDED_BY(m_mutex) = false;
    bool m_hungUp GK_GUARDED_BY(m_mutex) = false;
    bool m_gotDropNotice GK_GUARDED_BY(m_mutex) = false;
    int m_keepAlives GK_GUARDED_BY(m_mutex) = 0;

    std::uint32_t m_lastTag GK_GUARDED_BY(m_mutex) = 0;
    std::map<std::uint32_t, std::uint32_t> m_awaited GK_GUARDED_BY(m_mutex);  ///< Answer ids by tag.
    std::map<std::uint32_t, msg::CNetMessage> m_answers GK_GUARDED_BY(m_mutex);

    std::vector<msg::CNetMessage> m_commands GK_GUARDED_BY(m_mutex);
    std::vector<msg::CNetMessage> m_held GK_GUARDED_BY(m_mutex);
    std::map<TerminalCommand, Fault> m_faults GK_GUARDED_BY(m_mutex);
    bool m_silent GK_GUARDED_BY(m_mutex) = false;
    bool m_frozen GK_GUARDED_BY(m_mutex) = false;

    std::jthread m_thread;
};

}  // namespace gk::testkit
