#include <filesystem>
#include <future>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "platform/file.h"
#include "protocol/local_messages.h"
#include "protocol/node_flags.h"
#include "tests/server/support.h"

namespace gk::server {
namespace {

const OleDate kEventTime = At(2010, 1, 13, 8, 5, 9);

GKTerminalEvent Access(std::string_view userId = "0120", std::uint8_t result = 0) {
    return {.index = 41,
            .type = TerminalEventType::Access,
            .code = 4,
            .functionKey = 1,
            .result = result,
            .userId = GKUserID(userId),
            .time = GKTerminalTime::From(kEventTime)};
}

auto TextLog(LogTextMode mode, std::string_view path = "textlogs/day.csv") {
    return [mode, path](GKDB_SERVEROPTION& options) {
        options.use_autologtext = mode;
        options.logtext_path = path;
    };
}

std::string Content(const CSite& site, const Path& name) {
    return ReadFile(site.Home().File(name)).value_or("(missing)");
}

TEST(LogIntake, AcknowledgesARepeatedUploadAndKeepsItOnce) {
    CSite site({.options = TextLog(LogTextMode::OneFile)});
    site.AddUser({.id = "0120", .name = "Ada"});
    CVirtualTerminal& door = site.AddTerminal({.node = 3});
    CLiveEvents live(site);

    EXPECT_EQ(door.SendEvent(Access()), kOk);
    EXPECT_EQ(door.SendEvent(Access()), kOk);

    const auto rows = site.AccessLog();
    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0].logtime, kEventTime);
    EXPECT_EQ(rows[0].nodeid, 3);
    EXPECT_EQ(Content(site, "textlogs/day.csv"), "[2010/01/13-08:05:09]0120/3/4/0/1\r\r\n");
    const auto events = live.Take();
    ASSERT_THAT(events, SizeIs(1));
    EXPECT_EQ(events[0].logindex, 41);
    EXPECT_EQ(events[0].username, "Ada");
}

// A second name of a file may lie anywhere, so a text log that has one is not written.
TEST(LogIntake, LeavesATextLogWithASecondHardLinkAsItIs) {
    CSite site({.options = TextLog(LogTextMode::OneFile)});
    CVirtualTerminal& door = site.AddTerminal({.node = 3});
    std::filesystem::create_directories(site.Home().File("textlogs"));
    ReplaceFile(site.Home().File("kept.txt"), "kept\n");
    std::filesystem::create_hard_link(site.Home().File("kept.txt"), site.Home().File("textlogs/day.csv"));

    door.SendEvent(Access());
    EXPECT_THAT(site.AccessLog(), SizeIs(1));
    EXPECT_EQ(Content(site, "kept.txt"), "kept\n");
    EXPECT_EQ(site.SystemLog().back().logaction, SystemAction::TextLogFailed);
}

TEST(LogIntake, AnswersEachOfTheUploadsThatShareACommitByItself) {
    CSite site;
    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= 6; ++node) {
        doors.push_back(&site.AddTerminal({.node = node}));
    }
    ASSERT_EQ(doors[3]->SendEvent(Access()), kOk);
    RefuseWrites(site, "INSERT", "HVGK_LOG WHEN NEW.nodeid = 5");

    // The uploads pile up behind another writer. The fourth is a repeat and the fifth is refused.
    CTransaction otherWriter(site.Database());
    ASSERT_EQ(db::GKDB_UpdateNodeStatus(site.Handle(), 9, NodeStatus::None, nullptr, db::kLeaveOpen), kOk);
    CListener echo(site.Home(), kEchoMailbox);
    std::vector<std::jthread> uploads;
    uploads.reserve(doors.size());
    for (CVirtualTerminal* door : doors) {
        uploads.emplace_back([door] { EXPECT_EQ(door->SendEvent(Access()) == kOk, door->Node() != 5); });
    }
    echo.Take(doors.size());
    EXPECT_EQ(otherWriter.Finish(kOk), kOk);
    uploads.clear();
    EXPECT_THAT(site.AccessLog(), SizeIs(5));
}

// A writer that comes while a batch of uploads is being written, such as a change of users, is let in after the first
// rows of the batch instead of after all of them.
TEST(LogIntake, LetsAWriterInBeforeABatchOfUploadsEnds) {
    constexpr NodeId kDoors = 40;
    CSite site;
    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= kDoors; ++node) {
        doors.push_back(&site.AddTerminal({.node = node}));
    }
    site.ExecuteSql("CREATE TRIGGER slow AFTER INSERT ON HVGK_LOG BEGIN SELECT length(hex(randomblob(1000000))); END");

    // The uploads pile up behind another writer; the first goes alone, then the others as one batch.
    std::optional<CTransaction> holder(std::in_place, site.Database());
    ASSERT_EQ(db::GKDB_UpdateNodeStatus(site.Handle(), 99, NodeStatus::None, nullptr, db::kLeaveOpen), kOk);
    CListener echo(site.Home(), kEchoMailbox);
    std::vector<std::jthread> uploads;
    uploads.reserve(doors.size());
    for (CVirtualTerminal* door : doors) {
        uploads.emplace_back([door] { EXPECT_EQ(door->SendEvent(Access()), kOk); });
    }
    // Each upload is echoed as it comes, but a listener that falls behind forty at once, as on a busy machine, may
    // lose some echoes: so they are awaited for a while, well short of the terminals' own patience.
    std::size_t echoed = 0;
    (void)Eventually([&] { return (echoed += echo.Take().size()) >= doors.size(); }, 3s);
    ASSERT_EQ(holder->Finish(kOk), kOk);
    holder.reset();
    ASSERT_TRUE(Eventually([&] { return !site.AccessLog().empty(); }));

    auto change = std::async(std::launch::async, [&] {
        return db::GKDB_UpdateNodeStatus(site.Handle(), 99, NodeStatus::None, nullptr, db::kCommit);
    });
    EXPECT_EQ(change.get(), kOk);
    EXPECT_LT(site.AccessLog().size(), kDoors);
    uploads.clear();
    EXPECT_THAT(site.AccessLog(), SizeIs(kDoors));
}

TEST(LogIntake, StoresEachTypeOfAccessInItsOwnWay) {
    CManualClock clock;
    CSite site({.clock = &clock});
    CVirtualTerminal& door = site.AddTerminal();
    EXPECT_EQ(door.UploadEvent({.type = TerminalEventType::ExitAccess, .functionKey = 4, .result = 1}), kOk);
    EXPECT_EQ(door.UploadEvent({.type = TerminalEventType::MenuAccess, .functionKey = 9}), kOk);
    EXPECT_EQ(door.UploadEvent({.type = TerminalEventType::Access, .time = {.year = 2010, .month = 13}}), kOk);
    EXPECT_EQ(door.UploadEvent({.type = TerminalEventType{7}}), kOk);

    const auto rows = site.AccessLog();
    ASSERT_THAT(rows, SizeIs(3));
    EXPECT_EQ(rows[0].authresult, 257);
    EXPECT_EQ(rows[0].functionno, 4);
    EXPECT_EQ(rows[1].functionno, 2);
    EXPECT_EQ(rows[2].logtime, clock.LocalNow());
}

TEST(LogIntake, WritesTheLinesOfEachEdition) {
    const struct {
        std::int32_t edition;
        GKTerminalEvent event;
        std::string_view content;
        std::string_view file = "textlogs/day20100113.csv";
    } cases[] = {
        {0, Access("1\r\n[2010"), "[2010/01/13-08:05:09]1[2010/3/4/0/1\r\r\n"},
        {35, Access(), "[2010/01/13-08:05:09]120/3/4/0/1\r\r\n"},
        {35, Access("0000"), "[2010/01/13-08:05:09]0000/3/4/0/1\r\r\n"},
        {22, Access(), "13/01/2010,08:05,0120,Ada,IN\r\r\n"},
        {22, Access("0120", 1), "(missing)"},
        {25, Access("a');--"),
         "INSERT INTO Corvo_table VALUES ('2010/01/13','08:05:09','a'');--','3','4','0','1');\r\n"},
        {34, Access("1234"), "0331032010011308051234\r\n", "DoorwiseLog/20100113.txt"},
        {34, Access("1234", 1), "(missing)", "DoorwiseLog/20100113.txt"},
    };
    for (const auto& each : cases) {
        CSite site({.settings = Edition(each.edition), .options = TextLog(LogTextMode::DailyFiles)});
        site.AddUser({.id = "0120", .name = "Ada"});
        EXPECT_EQ(site.AddTerminal({.node = 3}).SendEvent(each.event), kOk);
        EXPECT_EQ(Content(site, each.file), each.content) << "edition " << each.edition;
    }
}

TEST(LogIntake, AnswersWithTheFailureWhenTheDatabaseRefusesTheEvent) {
    CSite site({.options = TextLog(LogTextMode::DailyFiles)});
    CVirtualTerminal& door = site.AddTerminal({.node = 3});
    CLiveEvents live(site);

    RefuseWrites(site, "INSERT", "HVGK_LOG");
    EXPECT_NE(door.SendEvent(Access()), kOk);
    EXPECT_EQ(Content(site, "textlogs/day20100113.log"), "[2010/01/13-08:05:09]0120/3/4/0/1\r\r\n");
    EXPECT_THAT(live.Take(), IsEmpty());

    // The entry about a text file that fails too must not turn the answer into a success.
    std::filesystem::remove_all(site.Home().File("textlogs"));
    ReplaceFile(site.Home().File("textlogs"), "no folder");
    EXPECT_NE(door.SendEvent(Access()), kOk);
    AllowWrites(site);
    EXPECT_EQ(door.SendEvent(Access()), kOk);
    EXPECT_THAT(site.AccessLog(), SizeIs(1));
    EXPECT_EQ(site.SystemLog().back().logaction, SystemAction::TextLogFailed);
}

TEST(LogIntake, MakesUpForAFailedCopyWhenTheEventIsRepeated) {
    CSite site({.settings = Edition(3), .options = TextLog(LogTextMode::LogDatabase), .start = false});
    CSettings().Set(GK_DB_ATTENDANCE_SOURCE, site.Home().File(GK_DB_LOG_FILE.fallback).string()).MergeInto(site.Home());
    site.Database().Close();
    site.Start();
    ASSERT_EQ(site.Database().Open(SystemClock()), kOk);
    CVirtualTerminal& door = site.AddTerminal();

    site.ExecuteSql("ALTER TABLE HVGK_LOG RENAME TO away", GK_DB_LOG_FILE);
    EXPECT_NE(door.SendEvent(Access()), kOk);
    site.ExecuteSql("ALTER TABLE away RENAME TO HVGK_LOG", GK_DB_LOG_FILE);
    EXPECT_NE(door.SendEvent(Access()), kOk) << "the attendance table is still missing";
    site.ExecuteSql("CREATE TABLE pa180s (cmp, emp, idtype, idtime, idday)", GK_DB_LOG_FILE);
    EXPECT_EQ(door.SendEvent(Access()), kOk);

    CDatabase copy;
    ASSERT_EQ(copy.Open(SystemClock(), CDatabase::Source::AccessLog), kOk);
    GKDB_LOGINLOGINFO row;
    EXPECT_EQ(db::GKDB_GetLoginEventLog(copy.Handle(), 1, &row, nullptr), kOk);
    EXPECT_EQ(row.userid, "0120");
    EXPECT_THAT(site.AccessLog(), SizeIs(1));
}

TEST(LogIntake, FollowsDoorsAndAlarmsAndEchoesThem) {
    CSite site({.options = [](GKDB_SERVEROPTION& options) { options.slogfilter = 0; }});
    CVirtualTerminal& door = site.AddTerminal({.node = 3});
    CListener echo(site.Home(), kEchoMailbox);
    CLiveEvents live(site);

    EXPECT_EQ(door.UploadDoor(GKTerminalEvent::kDoorOpened), kOk);
    EXPECT_EQ(door.UploadAlarm(GKTerminalEvent::kAlarmRaised), kOk);
    EXPECT_EQ(site.Services().terminals.Get(3).flags, kNodeFlagDoorOpen | kNodeFlagAlarm);
    EXPECT_EQ(door.UploadAlarm('S'), kOk);
    EXPECT_EQ(door.UploadDoor('2'), kOk);
    EXPECT_EQ(door.SendEvent(Access()), kOk);

    using testing::Field;
    const auto pushed = [](int action) { return Field(&LiveEventRecord::actionOrAuthResult, action); };
    const auto stored = [](int action) { return Field(&GKDB_SYSLOGLISTROW::logaction, SystemAction{action}); };
    EXPECT_THAT(live.Take(), ElementsAre(pushed(404), pushed('V'), pushed('S'), pushed(0)));
    EXPECT_THAT(site.SystemLog(), ElementsAre(stored('V'), stored('S'), stored('2')));

    const auto echoes = echo.Take(3);
    ASSERT_THAT(echoes, SizeIs(3));
    EXPECT_EQ(std::tuple(echoes[0].id, echoes[0].wParam, echoes[0].lParam), std::tuple(1225, 3, 1));
    EXPECT_EQ(echoes[1].id, 1227);
    EXPECT_EQ(ReadPaddedRecord<EchoAccess>(echoes[2].data).userId, "0120");
}

TEST(LogIntake, RefusesEventsUnderLoadInTheEditionThatDoes) {
    CManualClock clock;
    CSite site({.clock = &clock, .settings = Edition(30)});
    CVirtualTerminal& door = site.AddTerminal();
    const auto sample = [&](int busyTicks, int idleTicks) {
        ReplaceFile(site.Home().File("stat"), fmt::format("cpu  {} 0 0 {} 0 0 0 0 0 0\n", busyTicks, idleTicks));
        PassSeconds(clock, site, 1);
    };

    sample(1000, 0);
    sample(1090, 10);
    EXPECT_EQ(door.SendEvent(Access()), GKCOMSVR_ERR_CALLBACK_FAIL);
    EXPECT_THAT(site.AccessLog(), IsEmpty());
    sample(1179, 21);
    EXPECT_EQ(door.SendEvent(Access()), kOk);
}

TEST(ImageDumps, StayInTheirFolder) {
    CSite site;
    CVirtualTerminal& door = site.AddTerminal();
    const auto dump = std::make_unique<GKAuthImageDump>();
    for (const std::string_view userId : {"0001", "../../x", "0001"}) {
        dump->userId = userId;
        ASSERT_TRUE(door.Send(msg::CNetMessage(TerminalRequest::AuthImageDump).AddRecord(*dump)));
    }
    ASSERT_TRUE(door.Sync());

    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(site.Home().File("actest/isp_debug"))) {
        names.push_back(file.path().filename());
    }
    EXPECT_THAT(names,
                testing::UnorderedElementsAre("Auth_0001.raw", "Auth_0001.min", "0001.000", "0001.001",
                                              "Auth_IdentifyData.raw", "Auth_IdentifyData.min", "IdentifyData.000"));
}

// Each dump adds its record and, the first time for a user, his latest image and template: the folder stops at a
// thousand files, and the system log says so, once an hour while it stays full.
TEST(ImageDumps, StopWhenTheirFolderIsFull) {
    CManualClock clock;
    CSite site({.clock = &clock});
    CVirtualTerminal& door = site.AddTerminal({.node = 4});
    const Path folder = site.Home().File("actest/isp_debug");
    std::filesystem::create_directories(folder);
    for (int dumped = 0; dumped < 997; ++dumped) {
        ReplaceFile(folder / fmt::format("left{:03}", dumped), "");
    }
    const auto notes = [&] {
        std::vector<std::pair<std::int32_t, std::uint32_t>> found;
        for (const GKDB_SYSLOGLISTROW& row : site.SystemLog()) {
            if (row.logaction == SystemAction::TextLogFailed) found.emplace_back(row.source, row.result);
        }
        return found;
    };
    const auto dumpOf = [&](std::string_view userId) {
        const auto dump = std::make_unique<GKAuthImageDump>();
        dump->userId = userId;
        ASSERT_TRUE(door.Send(msg::CNetMessage(TerminalRequest::AuthImageDump).AddRecord(*dump)));
        ASSERT_TRUE(door.Sync());
    };
    const auto files = [&] {
        const std::filesystem::directory_iterator all(folder);
        return std::distance(begin(all), end(all));
    };

    dumpOf("0001");
    EXPECT_EQ(files(), 1000);
    EXPECT_THAT(notes(), IsEmpty());
    dumpOf("0001");
    dumpOf("0002");
    EXPECT_EQ(files(), 1000);
    EXPECT_FALSE(std::filesystem::exists(folder / "0001.001"));
    EXPECT_THAT(notes(), ElementsAre(std::pair(4, 23u)));

    clock.Advance(1h);
    dumpOf("0001");
    EXPECT_THAT(notes(), SizeIs(2));
}

}  // namespace
}  // namespace gk::server
