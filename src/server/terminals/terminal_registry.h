#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/mutex.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

namespace gk::server {

/// In the edition that has one: how long a terminal may be away before anybody is told.
inline constexpr std::chrono::seconds kGracePeriod{23};

/// What a terminal said about itself when it last logged in.
struct TerminalLogin {
    HardwareAddress address{};
    std::uint8_t timeoutSeconds = 0;  ///< Status reports keep it current.
    std::int32_t firmware = 0;
    std::int32_t firmwareMinor = 0;
    std::int32_t userCount = 0;
    std::int32_t userIdLength = 0;
    std::int32_t fingerCount = 0;
};

/// All that the server knows of one terminal number. `CUserCache` counts the terminal's users.
struct NodeState {
    bool registered = false;
    HardwareAddress registeredAddress{};  ///< As the database has it. Only an operator changes it, never a log-in.
    NodeStatus status = NodeStatus::None;
    std::uint32_t flags = 0;  ///< The `kNodeFlag` bits.
    TerminalLogin login;      ///< Until the first log-in it holds only the registered address.
    CTerminalModel model;
    std::string ipAddress;
    bool connected = false;
    int silentSeconds = 0;
    bool disconnectRequested = false;  ///< An operator drops the terminal, so it gets no period of grace.
    bool inGracePeriod = false;
    bool userCountDiffered = false;  ///< In the last status report.
    bool userListDiffers = false;    ///< It held other users than the server stores there when last compared.

    /// Whether the terminal is the one that an operator registered. Any other may only log in and report its status.
    bool IsTrusted() const { return registered && login.address == registeredAddress; }

    /// Whether its log-in showed that it does not fit the server or is not the registered terminal.
    bool IsMismatched() const {
        return status == NodeStatus::UserIdLengthDiffers || status == NodeStatus::FingerCountDiffers ||
               status == NodeStatus::HardwareAddressDiffers;
    }

    /// Whether it may be sent users now.
    bool TakesUsers() const { return connected && IsTrusted() && !IsMismatched(); }

    void SetFlag(std::uint32_t flag, bool set) { flags = set ? flags | flag : flags & ~flag; }
};

/// The state of every terminal number. Node ids must be valid.
///
/// The terminal link hears of every change of a registered address, so that the registered device can take its number
/// back from one that is not.
class CTerminalRegistry {
public:
    /// No number has a registered address yet, also for the link.
    CTerminalRegistry();

    NodeState Get(NodeId node) const GK_EXCLUDES(m_mutex);

    /// Calls `change` with the terminal's `NodeState&` and returns its result. It runs under the registry's lock, so it
    /// must neither wait nor call another component.
    template <class Change>
    auto Update(NodeId node, Change change) GK_EXCLUDES(m_mutex) {
        const CLock lock(m_mutex);
        const CRegistrationWatch watch(node, m_nodes[node]);
        return change(m_nodes[node]);
    }

    /// The same for every terminal number.
    template <class Change>
    void UpdateAll(Change change) GK_EXCLUDES(m_mutex) {
        const CLock lock(m_mutex);
        for (NodeId node = 1; node <= kMaxNodeId; ++node) {
            const CRegistrationWatch watch(node, m_nodes[node]);
            change(m_nodes[node]);
        }
    }

    std::vector<NodeId> Connected() const GK_EXCLUDES(m_mutex);

    /// Notes that the terminal has been heard, and says whether its request may be served.
    bool Admit(NodeId node);

private:
    /// Tells the link when a change has given the terminal another registered address, or taken it away.
    class CRegistrationWatch {
    public:
        CRegistrationWatch(NodeId node, const NodeState& state)
            : m_node(node), m_state(state), m_before(RegisteredAddressOf(state)) {}
        CRegistrationWatch(const CRegistrationWatch&) = delete;
        CRegistrationWatch& operator=(const CRegistrationWatch&) = delete;
        ~CRegistrationWatch();

    private:
        static std::optional<HardwareAddress> RegisteredAddressOf(const NodeState& state);

        const NodeId m_node;
        const NodeState& m_state;
        const std::optional<HardwareAddress> m_before;
    };

    mutable CMutex m_mutex;
    std::array<NodeState, kMaxNodeId + 1> m_nodes GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::server
