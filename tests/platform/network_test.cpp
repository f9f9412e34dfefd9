#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

#include "platform/icmp.h"
#include "platform/tcp.h"
#include "testkit/base/reserved_port.h"
#include "testkit/base/wait.h"

namespace gk {
namespace {

using testkit::kPatience;

TEST(Tcp, TellsNoDataFromTheEndOfTheConnection) {
    const testkit::CReservedPort port;
    EXPECT_FALSE(ConnectTcp("localhost", port.Number(), kPatience));
    const CDescriptor listener = ListenTcp(port.Number());
    ASSERT_TRUE(listener);
    EXPECT_FALSE(ListenTcp(port.Number()));
    EXPECT_EQ(errno, EADDRINUSE);

    CDescriptor client = ConnectTcp("localhost", port.Number(), kPatience);
    ASSERT_TRUE(WaitForDescriptor(listener.Get(), POLLIN, kPatience));
    const CDescriptor server = AcceptTcp(listener);
    EXPECT_EQ(PeerAddress(server), "127.0.0.1");

    Bytes buffer(8);
    EXPECT_EQ(ReceiveSome(server, buffer), 0);
    EXPECT_FALSE(SendAll(server, Bytes(64 << 20), Duration(10))) << "nobody reads";
    client.Close();
    EXPECT_TRUE(testkit::Eventually([&] { return !ReceiveSome(server, buffer); }));
}

TEST(Descriptor, AWaitWorksAndCanBeStoppedWhenNoDescriptorIsLeft) {
    const CWakeEvent ready;
    const CWakeEvent silent;
    ready.Signal();
    const std::stop_source unused;
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(WaitForDescriptor(ready.Descriptor(), POLLIN, kForever, unused.get_token()));

    rlimit usual{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &usual), 0);
    const rlimit exhausted{.rlim_cur = static_cast<rlim_t>(silent.Descriptor()), .rlim_max = usual.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    const bool sawReady = WaitForDescriptor(ready.Descriptor(), POLLIN, kForever, unused.get_token());
    const bool sawSilent = WaitForDescriptor(silent.Descriptor(), POLLIN, kForever, stop.get_token());
    setrlimit(RLIMIT_NOFILE, &usual);
    EXPECT_TRUE(sawReady);
    EXPECT_FALSE(sawSilent);
}

TEST(Icmp, ThePacketCarriesTheInternetChecksum) {
    EXPECT_EQ(ToHex(BuildEchoPacket({.identifier = 1, .sequence = 2, .data = {0xFF, 0xFF, 0xAA}})),
              "08004aff01000200ffffaa");
}

TEST(Icmp, TheOwnMachineAnswers) {
    EXPECT_EQ(SendEcho("", {}, kPatience).outcome, EchoOutcome::UnknownHost);
    const EchoOutcome outcome = SendEcho("127.0.0.1", {.identifier = 7, .sequence = 9}, kPatience).outcome;
    if (outcome == EchoOutcome::NotPermitted) GTEST_SKIP() << "this user may not send echo requests";
    EXPECT_EQ(outcome, EchoOutcome::Answered);
}

}  // namespace
}  // namespace gk
