#include <cstdio>
#include <deque>
#include <random>
#include <thread>

#include <gmock/gmock.h>
#include <sys/socket.h>

#include "msg/net_codec.h"
#include "platform/tcp.h"
#include "testkit/console/raw_console.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kCard = 4711;
constexpr std::string_view kUser = "0002";
constexpr int kAttackersPerPort = 2;
constexpr std::size_t kSilentPeers = 16;  ///< Per attacker, which holds them open until it ends.

/// Ids that the server knows on one port or the other, and one that nobody knows.
constexpr std::uint32_t kKnownIds[] = {static_cast<std::uint32_t>(TerminalRequest::Login2),
                                       static_cast<std::uint32_t>(TerminalRequest::Log),
                                       static_cast<std::uint32_t>(TerminalRequest::Authenticate),
                                       static_cast<std::uint32_t>(TerminalRequest::UserEnrolled),
                                       PVREQ_CONNECT_TO_SERVER,
                                       PVREQ_CHECK_ADMIN,
                                       PVREQ_REGISTER_USER_INFO,
                                       PVREQ_DELETE_USER_INFO,
                                       PVREQ_MANUAL_BACKUP,
                                       0x7A7A7A7A};

Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

/// A well-framed message whose elements are nonsense for its id.
Bytes GarbageFrame(std::mt19937& random) {
    msg::CNetMessage message(kKnownIds[random() % std::size(kKnownIds)]);
    for (unsigned element = random() % 6; element > 0; --element) {
        if (random() % 2 == 0) {
            message.AddNumber(random());
        } else {
            message.Add(RandomBytes(random, random() % 300));
        }
    }
    const auto mode = random() % 2 == 0 ? msg::NET_MODE_PACKED : msg::NET_MODE_ENCRYPTED;
    Bytes frame;
    msg::SerializeMessage(frame, message, mode, DefaultLinkKey());
    return frame;
}

Bytes HugeLengthPrefix(std::mt19937& random) {
    Bytes frame = {msg::NET_MODE_PACKED, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F};
    const Bytes rest = RandomBytes(random, random() % 64);
    frame.insert(frame.end(), rest.begin(), rest.end());
    return frame;
}

/// Makes the close a reset, which the other side sees as an error rather than an end.
void Reset(const CDescriptor& socket) {
    const linger now{.l_onoff = 1, .l_linger = 0};
    setsockopt(socket.Get(), SOL_SOCKET, SO_LINGER, &now, sizeof(now));
}

/// Opens connection after connection to the port and misbehaves on each.
void Attack(const std::stop_token& stop, std::uint16_t port, std::uint32_t seed, std::atomic<int>& attacks) {
    std::mt19937 random(seed);
    std::deque<CDescriptor> silent;
    while (!stop.stop_requested()) {
        CDescriptor socket = ConnectTcp("127.0.0.1", port, 1s);
        if (!socket) continue;
        Bytes bytes;
        switch (random() % 6) {
            case 0: bytes = RandomBytes(random, 1 + random() % 4096); break;
            case 1: bytes = GarbageFrame(random); break;
            case 2: {
                bytes = GarbageFrame(random);
                bytes.resize(bytes.size() / 2);
                break;
            }
            case 3: bytes = HugeLengthPrefix(random); break;
            case 4: break;  // Connects and goes at once.
            default: {
                SendAll(socket, GarbageFrame(random), 1s);
                silent.push_back(std::move(socket));
                if (silent.size() > kSilentPeers) silent.pop_front();
                ++attacks;
                continue;
            }
        }
        SendAll(socket, bytes, 1s);
        if (random() % 2 == 0) Reset(socket);
        ++attacks;
    }
}

/// Whether every connection that the server took for the attackers has ended, with its thread.
bool Settles(pid_t server, const ProcessFigures& before) {
    constexpr int kTimerThreads = 2;  // That come and go with their work.
    return Eventually([&] {
        const std::optional<ProcessFigures> now = FiguresOf(server);
        return now && now->threads <= before.threads + kTimerThreads;
    });
}

/// A connection that ends clears away those that ended before it, so the last of them wait for one more. Two short
/// ones on each port, one after the other, leave only the second.
void ClearAwayEndedConnections(const CSite& site, pid_t server, const ProcessFigures& before) {
    for (int round = 0; round < 2; ++round) {
        for (const std::uint16_t port : {site.TerminalPort(), site.ConsolePort()}) {
            EXPECT_TRUE(ConnectTcp("127.0.0.1", port, 1s));
            EXPECT_TRUE(Settles(server, before));
        }
    }
}

void Print(const char* when, const ProcessFigures& figures) {
    std::printf("%s: VmRSS %ld KiB, %d threads, %d descriptors\n", when, figures.residentKiB, figures.threads,
                figures.descriptors);
}

/// Garbage, half frames, huge lengths and abrupt closes on both ports, while a real terminal and a real console work
/// on. GK_HOSTILE_SECONDS sets the length of the run (3).
TEST(HostilePeers, HarmNoOtherConnectionAndLeaveNothingBehind) {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("GK_HOSTILE_SEED", std::random_device()() >> 1));
    const auto duration = std::chrono::seconds(EnvironmentNumber("GK_HOSTILE_SECONDS", 3));
    std::printf("GK_HOSTILE_SEED=%u GK_HOSTILE_SECONDS=%lld\n", seed, static_cast<long long>(duration.count()));
    std::mt19937 random(seed);

    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.AddUser({.id = std::string(kUser), .card = kCard, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    ASSERT_EQ(console.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
    const pid_t server = site.Process().Id();
    const ProcessFigures baseline = FiguresOf(server).value();
    Print("before", baseline);

    // Two equal halves: whatever the second leaves behind beyond the first is what the attacks cost for good.
    std::vector<ProcessFigures> afterHalf;
    for (int half = 0; half < 2; ++half) {
        std::atomic<int> attacks = 0;
        std::vector<std::jthread> attackers;
        for (const std::uint16_t port : {site.TerminalPort(), site.ConsolePort()}) {
            for (int attacker = 0; attacker < kAttackersPerPort; ++attacker) {
                attackers.emplace_back(Attack, port, random(), std::ref(attacks));
            }
        }
        int rounds = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto nextSample = start; std::chrono::steady_clock::now() - start < duration / 2; ++rounds) {
            ASSERT_EQ(door.PresentCard(kCard).value, kUser) << "round " << rounds;
            ASSERT_EQ(door.UploadAccess(kUser, AuthRequestKind::Card), kOk) << "round " << rounds;
            ASSERT_TRUE(console.Receive(PVMSG_REALTIME_EVENT)) << "round " << rounds;
            ASSERT_EQ(console.Ask(PVREQ_GET_SYSTEM_OPTION).result, kOk) << "round " << rounds;
            if (std::chrono::steady_clock::now() >= nextSample) {
                Print("during", FiguresOf(server).value());
                nextSample += std::max<Duration>(duration / 10, 1s);
            }
        }
        attackers.clear();
        std::printf("%d rounds against %d hostile connections\n", rounds, attacks.load());
        EXPECT_GT(attacks, 0);
        EXPECT_TRUE(Settles(server, baseline));
        ClearAwayEndedConnections(site, server, baseline);
        afterHalf.push_back(FiguresOf(server).value());
        Print("settled", afterHalf.back());
    }

    // Memory is allowed what the allocator keeps for threads that come and go. The address sanitizer holds freed
    // memory back for a while, so under it the figure says nothing.
    constexpr long kMemoryGrowthKiB = 16 * 1024;
#ifdef __SANITIZE_ADDRESS__
    constexpr bool kMemoryTells = false;
#else
    constexpr bool kMemoryTells = true;
#endif
    // The database driver keeps the descriptors of closed connections for reuse while the server's own is open.
    constexpr int kDescriptorSlack = 4;
    if (kMemoryTells) {
        EXPECT_LE(afterHalf[1].residentKiB, afterHalf[0].residentKiB + kMemoryGrowthKiB);
    }
    // A slow machine can still be ending connections when the last figures are read; what stays is what no later
    // connection clears away.
    const bool flat = afterHalf[1].descriptors <= afterHalf[0].descriptors + kDescriptorSlack || Eventually([&] {
                          ClearAwayEndedConnections(site, server, baseline);
                          return FiguresOf(server).value().descriptors <= afterHalf[0].descriptors + kDescriptorSlack;
                      });
    EXPECT_TRUE(flat) << "descriptors after the second half: " << FiguresOf(server).value().descriptors;
    EXPECT_EQ(door.PresentCard(kCard).value, kUser);
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace gk::testkit
