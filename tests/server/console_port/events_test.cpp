#include <algorithm>

#include "msg/net_server.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

class EventsTest : public ConsolePortTest {
protected:
    void StoreAccesses(const std::vector<OleDate>& times) {
        CTransaction transaction(m_site.Database());
        GKDB_LOGINLOGINFO event{.userid = FixedText<16>("0001"), .nodeid = 1, .authtype = 2};
        for (const OleDate time : times) {
            ++event.nodeindex;
            event.logtime = event.slogtime = time;
            ASSERT_EQ(db::GKDB_WriteLoginEventLog(m_site.Handle(), &event, nullptr, db::kLeaveOpen), kOk);
        }
        ASSERT_EQ(transaction.Finish(kOk), kOk);
    }

    ResultCode Export(bool perDay) {
        return m_console.Ask(PVREQ_SAVE_TEXT_LOG, File("acc.txt").string(), EveryLoginEvent(), perDay).result;
    }

    Path File(std::string_view name) const { return m_site.Home().Folder("textlogs") / name; }
    auto LinesOf(std::string_view name) const { return std::ranges::count(ReadFile(File(name)).value(), '\n'); }

    CVirtualTerminal& m_door = m_site.AddTerminal();
};

TEST_F(EventsTest, AnExportGoesPageByPage) {
    EXPECT_EQ(Export(false), kOk);
    EXPECT_FALSE(ReadFile(File("acc.txt")));
    m_console.TakePushes(PVMSG_EXPORT_PROGRESS);

    StoreAccesses(std::vector(2500, At(2010, 1, 14, 8, 5)));
    ASSERT_EQ(Export(false), kOk);
    EXPECT_EQ(LinesOf("acc.txt"), 2500);
    EXPECT_THAT(ReadFile(File("acc.txt")).value(), testing::StartsWith("[2010/01/14-08:05:00]0001/1/2/0/0\r"));

    std::vector<std::uint32_t> progress;
    for (const std::vector<std::uint32_t>& notice : m_console.TakePushes(PVMSG_EXPORT_PROGRESS)) {
        EXPECT_THAT(notice, ElementsAre(10, testing::_, 5000, progress.empty()));
        progress.push_back(notice.at(1));
    }
    EXPECT_THAT(progress, ElementsAre(0, 1000, 2000, 3000, 4000, 4500, 4999));
}

TEST_F(EventsTest, EachDayReplacesItsFileOnceAndAFileThatCannotBeWrittenIsReported) {
    StoreAccesses({At(2010, 1, 14), At(2010, 1, 15), At(2010, 1, 14, 9)});
    ReplaceFile(File("acc_20100114.txt"), "old\nold\nold\n");
    ASSERT_EQ(Export(true), kOk);
    EXPECT_EQ(LinesOf("acc_20100114.txt"), 2);
    EXPECT_EQ(LinesOf("acc_20100115.txt"), 1);

    std::filesystem::remove(File("acc_20100115.txt"));
    std::filesystem::create_symlink(CSettings::File(m_site.Home()), File("acc_20100115.txt"));
    EXPECT_EQ(Export(true), GKSERVER_ERROR_INVALIDLOGTEXT);
}

TEST_F(EventsTest, OnlyTheEventsThatAConsoleIsGivenAreMarked) {
    StoreAccesses(std::vector(3, At(2010, 1, 14)));
    GKDB_LOGINLOGQUERY unseen = EveryLoginEvent();
    unseen.listtype = LoginLogListType::WithChecked;
    unseen.searchchecked = CheckedFilter::Unchecked;
    EXPECT_THAT(m_console.Ask(PVREQ_GET_LOGIN_LOG_LIST, unseen, 0, 2, 1).Numbers(), ElementsAre(kOk, 2));
    EXPECT_THAT(m_console.Ask(PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, unseen, 0, 2, 1).Numbers(), ElementsAre(kOk, 2));
    EXPECT_THAT(m_console.Ask(PVREQ_GET_LOGIN_LOG_COUNT, unseen, Bytes(4)).Numbers(), ElementsAre(kOk, 1));
}

TEST_F(EventsTest, AMonitorHearsEventsWhileItIsSubscribed) {
    EXPECT_EQ(m_console.Ask(PVREQ_STOP_REALTIME_EVENT).result, GKSERVER_ERROR_ALREADYSTOP);
    EXPECT_EQ(m_console.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
    EXPECT_EQ(m_console.Ask(PVREQ_START_REALTIME_EVENT).result, GKSERVER_ERROR_ALREADYSTART);
    ASSERT_EQ(m_door.UploadAccess("0001", AuthRequestKind::Password), kOk);

    const msg::CNetMessage push = m_console.Receive(PVMSG_REALTIME_EVENT).value();
    ASSERT_EQ(push.GetNbElements(), 2);
    EXPECT_EQ(push.Elements()[0], msg::CNetMessageData(msg::NetDataType::Long, 1));
    EXPECT_EQ(ReadRecord<LiveEventRecord>(push.Elements()[1].Buffer()).value().username, "Manager");

    EXPECT_EQ(m_console.Ask(PVREQ_STOP_REALTIME_EVENT).result, kOk);
    ASSERT_EQ(m_door.UploadAccess("0001", AuthRequestKind::Password), kOk);
    ASSERT_TRUE(m_console.Sync());
    EXPECT_THAT(m_console.TakePushes(PVMSG_REALTIME_EVENT), IsEmpty());
}

TEST_F(EventsTest, AMonitorThatStopsReadingDelaysNobodyAndIsDropped) {
    m_site.AddUser({.id = "0002", .card = 22, .links = {{1, kLinked}}});
    CRawConsole stalled = SecondManager();
    ASSERT_EQ(stalled.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
    const auto isDropped = [&] {
        return std::ranges::any_of(m_site.SystemLog(), [](const GKDB_SYSLOGLISTROW& row) {
            return static_cast<SystemAction>(row.logaction) == SystemAction::ConsoleDisconnected;
        });
    };

    // Its queue and the buffers of both sockets together hold far less than this.
    constexpr std::size_t kMostEvents = 4 * msg::NetLimits{}.maxQueuedBytes / sizeof(LiveEventRecord);
    for (std::size_t events = 0; events < kMostEvents && !isDropped();) {
        for (int burst = 0; burst < 10'000; ++burst, ++events) {
            m_site.Services().events.Publish(LiveEventKind::System, {});
        }
        ASSERT_EQ(m_door.PresentCard(22).value, "0002");
        ASSERT_EQ(m_door.UploadAccess("0002", AuthRequestKind::Card), kOk);
    }
    EXPECT_TRUE(Eventually(isDropped));
}

TEST_F(EventsTest, TheFilterKeepsAKindOutUnlessAllItsBitsAreSet) {
    GKDB_SERVEROPTION options = Options();
    options.slogfilter = 0x1004;
    ASSERT_EQ(m_console.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    const std::size_t entries = SystemLog().size();
    EXPECT_EQ(m_console.Ask(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, 3, 1).result, GKSERVER_ERROR_RESERVEDPRIVILEGE);
    EXPECT_EQ(m_console.Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, 3, 1).result, GKSERVER_ERROR_INVALID_NODEID);

    const std::vector<GKDB_SYSLOGINFO> log = SystemLog();
    ASSERT_EQ(log.size(), entries + 1);
    EXPECT_EQ(log.back().result, GKSERVER_ERROR_INVALID_NODEID);
    EXPECT_EQ(log.back().category, SystemCategory::User);
}

// The consoles that are there when the server stops leave as any other does: in the log, and with what they held.
TEST_F(ConsolePortTest, TheConsolesThatTheServerStopsForLeaveAsAnyOther) {
    const auto departures = [&] {
        return std::ranges::count_if(m_site.SystemLog(), [](const GKDB_SYSLOGLISTROW& row) {
            return row.logaction == SystemAction::ConsoleDisconnected && row.userid == CSite::kManagerId;
        });
    };
    CRawConsole second = SecondManager();
    ASSERT_EQ(departures(), 0);
    ASSERT_EQ(m_site.Stop(), EXIT_SUCCESS);
    EXPECT_EQ(departures(), 2);
}

}  // namespace
}  // namespace gk::server::console_port
