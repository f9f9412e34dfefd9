#include "testkit/peer/scripted_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace gk::testkit {
namespace {

using msg::CNetMessage;

TEST(ScriptedPeer, UsesExpectationsInOrderBeforeTheStandingScript) {
    CScriptedPeer peer;
    peer.Always(1, CPeerScript().Drop(msg::DropNotice::Send));
    peer.Expect(1);
    peer.Expect(1, CPeerScript().Push(CNetMessage(8)).Reply(CNetMessage(2).Add("second")));
    CMessageClient client(peer.Port());

    client.Send(CNetMessage(1));
    EXPECT_EQ(client.Call(CNetMessage(1), 2), CNetMessage(2).Add("second"));
    EXPECT_EQ(client.Receive(), CNetMessage(8));
    EXPECT_TRUE(peer.IsDone());

    EXPECT_EQ(client.Call(CNetMessage(1), 2), std::nullopt);
    EXPECT_EQ(client.Receive(), CNetMessage(msg::NETMSG_SERVER_DROP));
    EXPECT_THAT(peer.Received(1), testing::SizeIs(3));
}

}  // namespace
}  // namespace gk::testkit
