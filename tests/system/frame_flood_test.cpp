// Peers that announce huge frames and never finish them, against a real server on loopback.

#include <cstdio>
#include <vector>

#include <gmock/gmock.h>
#include <poll.h>
#include <sys/socket.h>

#include "msg/net_codec.h"
#include "platform/tcp.h"
#include "protocol/terminal_messages.h"
#include "testkit/console/raw_console.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kCard = 4711;
constexpr std::size_t kMebibyte = 1024 * 1024;

/// A packed frame that states a length just within the largest that the ports ever took.
Bytes HugeFrameHeader() {
    const auto length = static_cast<std::uint32_t>(msg::kDefaultMaxFrameSize - 64);
    Bytes header;
    Append(header, AsBytes(static_cast<std::uint32_t>(msg::NET_MODE_PACKED)));
    Append(header, AsBytes(length));
    return header;
}

/// Connects, states the frame and sends up to `body` bytes of it, as far as the server takes them.
CDescriptor BeginHugeFrame(std::uint16_t port, std::size_t body) {
    CDescriptor socket = ConnectTcp("127.0.0.1", port, 1s);
    if (!socket || !SendAll(socket, HugeFrameHeader(), 1s)) return socket;
    const Bytes chunk(64 * 1024, 0x5A);
    for (std::size_t sent = 0; sent < body && SendAll(socket, chunk, 1s); sent += chunk.size()) {
    }
    return socket;
}

/// Whether the server has ended the connection: its end or a reset has arrived.
bool IsClosedByServer(const CDescriptor& socket) {
    std::uint8_t byte = 0;
    const ssize_t read = recv(socket.Get(), &byte, 1, MSG_DONTWAIT);
    return read == 0 || (read < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

#ifdef __SANITIZE_ADDRESS__
constexpr bool kMemoryTells = false;  // The address sanitizer holds freed memory back for a while.
#else
constexpr bool kMemoryTells = true;
#endif

/// What the allocator keeps for threads that came and went.
constexpr long kAllowanceKiB = 24 * 1024;

void Print(const char* when, const ProcessFigures& figures) {
    std::printf("%s: VmRSS %ld KiB, %d threads, %d descriptors\n", when, figures.residentKiB, figures.threads,
                figures.descriptors);
}

/// GK_FLOOD_PEERS peers on the terminal port (64) and a few on the console port each send GK_FLOOD_MIB mebibytes (2)
/// of a frame that they never finish.
TEST(FrameFlood, UnfinishedHugeFramesBeforeALogInAreRefusedAtOnceAndCostNoMemory) {
    const auto peers = static_cast<std::size_t>(EnvironmentNumber("GK_FLOOD_PEERS", 64));
    const auto body = static_cast<std::size_t>(EnvironmentNumber("GK_FLOOD_MIB", 2)) * kMebibyte;
    std::printf("GK_FLOOD_PEERS=%zu GK_FLOOD_MIB=%zu\n", peers, body / kMebibyte);

    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.AddUser({.id = "0002", .card = kCard, .links = {{1, kLinked}}});
    site.Start();
    CVirtualTerminal& door = site.AddTerminal();
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    const pid_t server = site.Process().Id();
    const ProcessFigures before = FiguresOf(server).value();
    Print("before", before);

    std::vector<CDescriptor> flood;
    for (std::size_t peer = 0; peer < peers; ++peer) {
        flood.push_back(BeginHugeFrame(site.TerminalPort(), body));
    }
    for (int peer = 0; peer < 4; ++peer) {
        flood.push_back(BeginHugeFrame(site.ConsolePort(), body));
    }
    const ProcessFigures during = FiguresOf(server).value();
    Print("during", during);
    std::vector<bool> closed(flood.size());
    const auto allClosed = [&] {
        for (std::size_t peer = 0; peer < flood.size(); ++peer) {
            closed[peer] = closed[peer] || IsClosedByServer(flood[peer]);
        }
        return std::ranges::count(closed, true) == std::ssize(closed);
    };
    EXPECT_TRUE(Eventually(allClosed, 10s)) << std::ranges::count(closed, true) << " of " << closed.size() << " closed";

    // The real door and console work on, and a logged-in console may still send a large request.
    EXPECT_EQ(door.PresentCard(kCard).value, "0002");
    EXPECT_NE(console.Ask(PVREQ_GET_USER_INFO, std::string(100 * 1024, '7')).result, GKPVAPI_ERROR_TIMEOUT);
    EXPECT_EQ(console.Ask(PVREQ_GET_SYSTEM_OPTION).result, kOk);

    flood.clear();
    const ProcessFigures after = FiguresOf(server).value();
    Print("after", after);
    if (kMemoryTells) {
        EXPECT_LE(during.residentKiB, before.residentKiB + kAllowanceKiB);
        EXPECT_LE(after.residentKiB, before.residentKiB + kAllowanceKiB);
    }
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

// Strangers log in under numbers that are not registered, which lets them report their status and nothing more, and
// then begin frames of almost a mebibyte: each is refused as soon as its length is known.
TEST(FrameFlood, StrangersWhoLoggedInSendNoLargerFramesThanBefore) {
    constexpr std::size_t kStrangers = 200;
    CSite site({.server = SiteServer::Program});
    const pid_t server = site.Process().Id();
    const ProcessFigures before = FiguresOf(server).value();
    Print("before", before);

    std::vector<CMessageClient> strangers;
    for (std::size_t stranger = 0; stranger < kStrangers; ++stranger) {
        const CTerminalDevice device({.node = static_cast<NodeId>(2 + stranger)});
        CMessageClient& client = strangers.emplace_back(site.TerminalPort());
        ASSERT_TRUE(client.Call(device.LoginMessage(), AnswerId(TerminalRequest::Login2)));
        Bytes frame;
        Append(frame, AsBytes(static_cast<std::uint32_t>(msg::NET_MODE_PACKED)));
        Append(frame, AsBytes(static_cast<std::uint32_t>(kMebibyte - 64)));
        frame.resize(kMebibyte - 64 - 4 * 1024, 0x5A);
        client.SendRaw(frame);
    }
    const ProcessFigures during = FiguresOf(server).value();
    Print("during", during);
    for (CMessageClient& stranger : strangers) {
        EXPECT_TRUE(stranger.WaitUntilClosed(1s));
    }
    if (kMemoryTells) {
        EXPECT_LE(during.residentKiB, before.residentKiB + kAllowanceKiB);
    }
}

// A console that has logged in may send large frames; what its unfinished one took goes when it goes.
TEST(FrameFlood, WhatALoggedInPeersUnfinishedFrameTookIsGivenBackWhenItGoes) {
    constexpr int kConsoles = 6;
    constexpr std::size_t kBody = 8 * kMebibyte;
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    site.Start();
    std::vector<CRawConsole> consoles;
    for (int console = 0; console < kConsoles; ++console) {
        ASSERT_TRUE(consoles.emplace_back(site.ConsolePort()).LogIn(CSite::kManagerId, CSite::kManagerPassword));
    }
    const pid_t server = site.Process().Id();
    const ProcessFigures before = FiguresOf(server).value();
    Print("before", before);

    const Bytes chunk(64 * 1024, 0x5A);
    for (CRawConsole& console : consoles) {
        ASSERT_TRUE(console.SendRaw(HugeFrameHeader()));
        for (std::size_t sent = 0; sent < kBody; sent += chunk.size()) {
            ASSERT_TRUE(console.SendRaw(chunk));
        }
    }
    const long received = static_cast<long>(kConsoles * kBody / 1024);
    const auto holds = [&] { return FiguresOf(server).value().residentKiB >= before.residentKiB + received / 2; };
    EXPECT_TRUE(Eventually(holds, 10s));
    Print("during", FiguresOf(server).value());

    consoles.clear();
    constexpr long kKeptKiB = 8 * 1024;
    const auto gaveBack = [&] { return FiguresOf(server).value().residentKiB <= before.residentKiB + kKeptKiB; };
    EXPECT_TRUE(!kMemoryTells || Eventually(gaveBack, 10s));
    Print("after", FiguresOf(server).value());
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS) << site.Output();
}

}  // namespace
}  // namespace gk::testkit
