#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "msg/des.h"
#include "testkit/terminal/virtual_terminal.h"
#include "testkit/terminals/people.h"
#include "testkit/terminals/terminal_store.h"

namespace gk::testkit {

enum class Factor { Finger, Card, Password };

struct BenchSetup {
    std::string host = CTerminalConnection::kThisMachine;
    std::uint16_t port = 7332;
    std::vector<NodeId> nodes;
    Path folder;
    std::uint8_t userIdLength = 4;
    std::uint8_t fingerCount = 2;
    msg::CDesKey key = DefaultLinkKey();
};

/// Virtual terminals on a server anywhere, as a person at each door would use them. Each member tells in one line
/// what came of it. The terminals keep their state in the folder between runs, and log in again whenever they have
/// lost the server.
class CTerminalBench {
public:
    /// Throws when the folder cannot be used, or another program runs one of the terminals from it.
    explicit CTerminalBench(const BenchSetup& setup);

    /// Saves every terminal.
    ~CTerminalBench();

    CTerminalBench(const CTerminalBench&) = delete;
    CTerminalBench& operator=(const CTerminalBench&) = delete;

    bool Has(NodeId node) const;

    /// The person enrols at the terminal: the server stores him with his finger and his card or password, and sends
    /// him back to the terminal.
    std::string Enrol(NodeId node, int person);

    /// The person presents a factor, the terminal acts on the answer and uploads the access, as at a real door.
    std::string Present(NodeId node, int person, Factor factor);

    /// Someone stored at a random terminal, or now and then a stranger, presents one of his factors.
    std::string Trickle();

    /// Logs lost terminals in again, keeps quiet ones known to the server, and saves them all. Tells what changed.
    std::vector<std::string> KeepUp();

    /// One line for each terminal: its address, its status and its users.
    std::vector<std::string> Describe() const;

    Person PersonNumber(int number) const { return testkit::PersonNumber(number, m_setup.userIdLength); }

private:
    struct Door {
        std::unique_ptr<CVirtualTerminal> terminal;
        HardwareAddress address{};
        std::optional<NodeStatus> reported;  // Nothing until the first attempt has been told, so a miss is told too.
        TimePoint lastHeard;
        TimePoint lastTry;
    };

    Door& At(NodeId node);
    bool Reach(Door& door);
    std::string Line(NodeId node, const std::string& text) const;
    void Save(const Door& door) const;

    const BenchSetup m_setup;
    const CTerminalStore m_store;
    std::vector<CInstanceLock> m_claims;  // Outlive the doors, which save into the folder until they end.
    std::vector<Door> m_doors;
    std::mt19937 m_random{std::random_device()()};
    int m_impression = kFreshImpression;
};

/// What a status means to the person who runs the terminals, and what to do about it.
std::string DescribeStatus(NodeStatus status, NodeId node);

}  // namespace gk::testkit
