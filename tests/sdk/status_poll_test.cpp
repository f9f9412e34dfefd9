#include "protocol/node_flags.h"
#include "scripted_server.h"

namespace gk::sdk {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

class StatusPoll : public ScriptedServer {
protected:
    /// Terminal, status and flags.
    using Change = std::tuple<NodeId, ResultCode, std::int32_t>;

    void SetUp() override {
        ScriptedServer::SetUp();
        LogIn();
        ASSERT_EQ(client->StartGetNodeStatusEx(3), kOk);
    }

    /// Lets one interval pass, after which the server would give these rows.
    std::vector<Change> Round(const std::vector<NodeStateRow>& rows) {
        peer.Always(PVREQ_GET_NODE_COUNT, CPeerScript().Reply(ReplyTo(PVREQ_GET_NODE_COUNT).AddNumber(rows.size())));
        peer.Always(PVREQ_GET_NODE_LIST,
                    CPeerScript().Reply(ReplyTo(PVREQ_GET_NODE_LIST).AddNumber(rows.size()).AddRecords(rows)));
        client.Events().system.clear();
        clock.Advance(3s);
        client.RunOnce();

        std::vector<Change> changes;
        for (const SystemEvent& event : client.Events().system) {
            EXPECT_EQ(event.category, SystemCategory::Terminal);
            EXPECT_EQ(event.action, SystemAction::TerminalStatusChanged);
            EXPECT_EQ(event.time, clock.LocalNow());
            changes.emplace_back(event.source, event.result, event.index);
        }
        return changes;
    }

    static constexpr NodeStateRow kInOrder{.nodeid = 2};
    static constexpr NodeStateRow kOffline{.nodeid = 5, .status = NodeStatus::NotConnected};
};

TEST_F(StatusPoll, ReportsEachChangeOfStatusOrFlagsOnceWhereverTheTerminalStands) {
    EXPECT_THAT(Round({kInOrder, kOffline}), ElementsAre(FieldsAre(5, 1, 0)));
    EXPECT_THAT(Round({{.nodeid = 1}, kInOrder, kOffline}), IsEmpty());
    EXPECT_THAT(Round({{.nodeid = 2, .status_ext = kNodeFlagDoorOpen}, {.nodeid = 5}}),
                ElementsAre(FieldsAre(2, 0, kNodeFlagDoorOpen), FieldsAre(5, 0, 0)));
    EXPECT_THAT(Round({}), IsEmpty());
}

TEST_F(StatusPoll, AFailedRoundEndsItAndANewStartMissesNoChange) {
    Round({kOffline});
    Answer(PVREQ_GET_NODE_COUNT, ReplyTo(PVREQ_GET_NODE_COUNT, GKDBSVR_ERR_SQLFETCH));
    EXPECT_THAT(Round({{.nodeid = 5}}), IsEmpty());
    EXPECT_THAT(Round({{.nodeid = 5}}), IsEmpty());

    ASSERT_EQ(client->StartGetNodeStatusEx(3), kOk);
    EXPECT_THAT(Round({{.nodeid = 5}}), ElementsAre(FieldsAre(5, 0, 0)));
}

TEST_F(StatusPoll, EndsWithTheLiveEventsAndStartsAfresh) {
    Round({kOffline});
    Answer(PVREQ_STOP_REALTIME_EVENT, ReplyTo(PVREQ_STOP_REALTIME_EVENT, GKSERVER_ERROR_ALREADYSTOP));
    EXPECT_EQ(client->StopRealtimeEvent(), GKSERVER_ERROR_ALREADYSTOP);
    EXPECT_THAT(Round({{.nodeid = 5}}), IsEmpty());

    ASSERT_EQ(client->StartGetNodeStatusEx(3), kOk);
    client.Events().then = [&] { client->StopGetNodeStatusEx(); };
    EXPECT_THAT(Round({kOffline, {.nodeid = 6, .status_ext = 1}}), ElementsAre(FieldsAre(5, 1, 0)));
}

TEST_F(StatusPoll, LeavesOutARoundThatFallsIntoACall) {
    peer.Expect(PVREQ_MANUAL_BACKUP,
                CPeerScript().Push(CNetMessage(PVMSG_BUSY_NOTICE)).Reply(ReplyTo(PVREQ_MANUAL_BACKUP)));
    client.Events().then = [&] { EXPECT_THAT(Round({kOffline}), IsEmpty()); };
    EXPECT_EQ(client->ManualBackup("/backup"), kOk);

    client.Events().then = [] {};
    EXPECT_THAT(Round({kOffline}), ElementsAre(FieldsAre(5, 1, 0)));
}

TEST_F(StatusPoll, LeavesOutARoundThatFallsIntoAnother) {
    Round({kOffline});
    ASSERT_EQ(client->StartGetNodeStatusEx(3), kOk);
    const auto passInterval = [&] {
        clock.Advance(3s);
        client.RunOnce();
    };
    client.Events().then = passInterval;
    passInterval();
    EXPECT_THAT(client.Events().system, testing::SizeIs(2));
    EXPECT_THAT(peer.Received(PVREQ_GET_NODE_COUNT), testing::SizeIs(2));
}

}  // namespace
}  // namespace gk::sdk
