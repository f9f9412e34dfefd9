// The exports of the authentication log in each edition's form, against the real server and a virtual terminal.

#include <fmt/format.h>

#include <QMessageBox>

#include "testkit/base/manual_clock.h"
#include "testkit/client/site_client.h"
#include "tests/console/exports/export_test.h"

namespace gk::console {
namespace {

using namespace testkit;

constexpr std::uint8_t kFailed = 1;

/// The clock must outlive the site.
struct WithClock {
    explicit WithClock(OleDate now) : m_clock(now) {}
    CManualClock m_clock;
};

class LogExport : protected WithClock, public CExportTest {
protected:
    explicit LogExport(OleDate now, std::uint8_t idLength = 4, std::string_view managerId = CSite::kManagerId)
        : WithClock(now),
          CExportTest(
              {.clock = &m_clock, .options = [idLength](GKDB_SERVEROPTION& options) { options.useridlen = idLength; }},
              managerId),
          m_managerId(managerId),
          m_door(m_site.AddTerminal({.node = 3, .userIdLength = idLength, .clock = &m_clock})) {}

    void Press(std::string_view userId, std::uint8_t key, OleDate time, std::uint8_t result = 0) {
        ASSERT_EQ(m_door.UploadEvent({.type = TerminalEventType::Access,
                                      .code = static_cast<std::uint8_t>(AuthRequestKind::Password),
                                      .functionKey = key,
                                      .result = result,
                                      .userId = GKUserID(userId),
                                      .time = GKTerminalTime::From(time)}),
                  kOk);
    }

    void OpenLog(int edition, int days = 1) {
        Open("Authentication Log",
             {.edition = edition, .settings = CSettings().Set(GK_DEF_LOGRANGE, days), .clock = &m_clock}, m_managerId);
    }

    std::string m_managerId;
    CVirtualTerminal& m_door;
};

class RecordExport : public LogExport {
protected:
    RecordExport() : LogExport(At(2024, 3, 5, 18), 13, "0000000000001") {}
};

TEST_F(RecordExport, WritesTheSuccessfulClockingsOfTheLongIds) {
    m_site.AddUser({.id = "0000000123456", .name = "Ann"});
    Press("0000000123456", 2, At(2024, 3, 5, 17, 45));
    Press("0000000123456", 3, At(2024, 3, 5, 17, 46));
    Press("0000000123456", 1, At(2024, 3, 5, 17, 47), kFailed);
    Press("0001234567890", 1, At(2024, 3, 5, 17, 48));
    OpenLog(36);

    Export("Export Data", PathOf("pd240305.dat"));
    EXPECT_EQ(Bytes("pd240305.dat"), "012345602403051745020001\r\n");
}

// One export reads at most 30,000 records, oldest first, and says so when the search holds more.
TEST_F(RecordExport, ALongerSearchWritesTheFirst30000AndTellsHowManyAreLeft) {
    constexpr int kRecords = 30'002;
    m_site.ExecuteSql(fmt::format(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
        "INSERT INTO HVGK_LOG (nodeindex, logtime, userid, nodeid, authtype, authresult, openresult, functionno) "
        "SELECT i, '2024-03-05 17:45:00', '0000000123456', 3, 2, 0, 0, 2 FROM n",
        kRecords));
    OpenLog(36);
    // The view lists fewer than the export writes.
    EXPECT_EQ(Messages().Take().size(), 1);

    Export("Export Data", PathOf("pd240305.dat"));
    const std::string bytes = Bytes("pd240305.dat");
    EXPECT_EQ(bytes.size(), 30'000 * std::string_view("012345602403051745020001\r\n").size());
    EXPECT_THAT(Messages().Take(),
                testing::ElementsAre("Only the first 30000 of 30002 authentication logs have been "
                                     "exported.\n\nPlease narrow the date range to export the rest."));
}

TEST_F(RecordExport, ALogThatCannotBeReadLeavesTheOldFile) {
    Press("0000000123456", 2, At(2024, 3, 5, 17, 45));
    OpenLog(36);
    ReplaceFile(PathOf("pd240305.dat"), "old", kOrdinaryFile);
    m_site.ExecuteSql("ALTER TABLE HVGK_LOG RENAME TO away");
    const auto overwrite =
        WhenShown<QMessageBox>([](QMessageBox& question) { question.button(QMessageBox::Yes)->click(); });
    Export("Export Data", PathOf("pd240305.dat"));
    EXPECT_EQ(Messages().Take().size(), 1);
    EXPECT_EQ(Bytes("pd240305.dat"), "old");
}

class AttendanceExport : public LogExport {
protected:
    AttendanceExport() : LogExport(At(2024, 2, 1, 12)) {}
};

TEST_F(AttendanceExport, AShiftOverMidnightEndsAtTheNextDaysClockOut) {
    m_site.AddUser({.id = "0002", .name = "Lee, Ann"});
    Press("0002", 1, At(2024, 1, 31, 22));
    Press("0002", 2, At(2024, 2, 1, 6));
    OpenLog(27, 2);

    Export("Export Excel", PathOf("att.csv"));
    const std::string header =
        "\xb1\xd9\xc5\xc2\xb3\xe2\xbf\xf9\xc0\xcf,\xbb\xe7\xbf\xf8\xb9\xf8\xc8\xa3,\xbc\xba\xb8\xed,\xc3\xe2\xc0\xd4"
        "\xc4\xab\xb5\xe5\xb9\xf8\xc8\xa3,\xb1\xd9\xc5\xc2\xb1\xb8\xba\xd0,\xc3\xe2\xb1\xd9\xb3\xe2\xbf\xf9\xc0\xcf"
        "\xbd\xc3\xb0\xa3,\xc5\xf0\xb1\xd9\xb3\xe2\xbf\xf9\xc0\xcf\xbd\xc3\xb0\xa3,\xbf\xdc\xc3\xe2\xbd\xc3\xc0\xdb"
        "\xbd\xc3\xb0\xa3,\xbf\xdc\xc3\xe2\xc1\xbe\xb7\xe1\xbd\xc3\xb0\xa3";
    ASSERT_EQ(header.size(), 102);
    EXPECT_EQ(Bytes("att_20240131.csv"), header +
                                             "\r\n20240131,0001,Manager,,,,,,\r\n"
                                             "20240131,0002,\"Lee, Ann\",,,2024-01-31 22:00,2024-02-01 06:00,,\r\n");
    // The clock-out of the morning belongs to the day before.
    EXPECT_EQ(Bytes("att_20240201.csv"), header +
                                             "\r\n20240201,0001,Manager,,,,,,\r\n"
                                             "20240201,0002,\"Lee, Ann\",,,,,,\r\n");
    EXPECT_EQ(Bytes("att.csv"), "missing");
}

class DaybookExport : public LogExport {
protected:
    DaybookExport() : LogExport(At(2024, 3, 5, 20)) {}
};

TEST_F(DaybookExport, PairsTheInsAndOutsOfEachUser) {
    m_site.AddUser({.id = "0002", .name = "Ann"});
    m_site.AddUser({.id = "0003", .name = "Bob"});
    Press("0002", 1, At(2024, 3, 5, 9));
    Press("0002", 1, At(2024, 3, 5, 9, 30));
    Press("0002", 2, At(2024, 3, 5, 18));
    Press("0003", 4, At(2024, 3, 5, 12));
    OpenLog(32);

    Export("Export Daybook", PathOf("day.txt"));
    EXPECT_EQ(Bytes("day_20240305.txt"),
              "05/03/2024 0001\r\n"
              "05/03/2024 0002 IN 0900 OUT ---- IN 0930 IN ---- OUT 1800\tYES\r\n"
              "05/03/2024 0003\r\n");
}

TEST_F(DaybookExport, ADayThatCannotBeWrittenIsNamedAndTheNextIsWritten) {
    std::filesystem::create_directory(PathOf("day_20240304.txt"));
    OpenLog(32, 2);

    Export("Export Daybook", PathOf("day.txt"));
    EXPECT_THAT(Messages().Take(),
                testing::ElementsAre("Failed to write the files of these days:\n\n" +
                                     QString::fromStdString(PathOf("day_20240304.txt")) + ": Is a directory"));
    EXPECT_EQ(Bytes("day_20240305.txt"), "05/03/2024 0001\r\n");
}

class ListedLogExport : public LogExport {
protected:
    ListedLogExport() : LogExport(At(2024, 3, 5, 20)) {}
};

TEST_F(ListedLogExport, EditionsAddWhatTheServerKnows) {
    m_site.AddUser({.id = "0002", .name = "Ann"});
    CSiteClient manager(m_site);
    const auto user = manager->get_UserInfo();
    ASSERT_EQ(user->GetUserInfo("0002"), kOk);
    user->put_EmployeeNo("=E7");
    ASSERT_EQ(user->UpdateUserInfo("0002"), kOk);
    Press("0002", 1, At(2024, 3, 5, 9));
    Press("0099", 2, At(2024, 3, 5, 10));

    const std::string title = "\r\n\r\n\tAuthentication Log List\t\r\n\r\n\r\n";
    const std::string header =
        "Event Time\tUser ID\tUser Name\tDepartment\tTerminal ID\tTerminal Name\tAuthentication Type\tResult\tFunction "
        "Key";
    const std::pair<int, std::string> editions[] = {
        {0, title + header + "\r\n\r\n" +
                "2024-03-05 10:00:00\t'0099\t\t\t3\tDoor 3\tPassword\tSuccess\tF2\t\r\n"
                "2024-03-05 09:00:00\t'0002\tAnn\t\t3\tDoor 3\tPassword\tSuccess\tF1\t\r\n"},
        {2, title + header + "\r\n\r\n" +
                "2024-03-05 10:00:00\t****\t\t\t3\tDoor 3\tPassword\tSuccess\tF2\r\n"
                "2024-03-05 09:00:00\t****\tAnn\t\t3\tDoor 3\tPassword\tSuccess\tF1\r\n"},
        {5, title + header + "\tSocial ID\r\n\r\n" +
                "2024-03-05 10:00:00\t'0099\t\t\t3\tDoor 3\tPassword\tSuccess\tF2\t\r\n"
                "2024-03-05 09:00:00\t'0002\tAnn\t\t3\tDoor 3\tPassword\tSuccess\tF1\t'=E7\r\n"},
    };
    for (const auto& [edition, bytes] : editions) {
        OpenLog(edition);
        const std::string name = "log" + std::to_string(edition) + ".xls";
        Export("Export Excel", PathOf(name));
        EXPECT_EQ(Bytes(name), bytes) << "edition " << edition;
    }
}

TEST_F(ListedLogExport, ALostLinkEndsTheExportInsteadOfBlankingEveryRow) {
    Press("0002", 1, At(2024, 3, 5, 9));
    OpenLog(5);

    const auto save = WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        Find<QLineEdit>(dialog, "fileNameEdit").setText(QString::fromStdString(PathOf("log.xls")));
        Click(dialog, "Save");
    });
    const auto progress = WhenShown<CExportDlg>([&](CExportDlg& dialog) {
        m_site.Stop();
        Messages().WillAnswer(ui::Answer::No);
        EXPECT_TRUE(RunUntil([&] { return !dialog.isVisible(); }));
    });
    Trigger(Frame(), "Export Excel");
    // One question, not one for each row.
    EXPECT_THAT(Messages().Take(),
                testing::ElementsAre(
                    "Server connection has an error to send a message to server.\n\nDo you want to reconnect?"));
    EXPECT_TRUE(Bytes("log.xls").ends_with("\tSocial ID\r\n\r\n")) << Bytes("log.xls");
}

}  // namespace
}  // namespace gk::console
