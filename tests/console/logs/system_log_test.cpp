// The system log, its search, its details and its export, against the real server and a virtual terminal.

#include "console/logs/event_texts.h"
#include "console/logs/sys_event_view.h"
#include "console/logs/sys_info_sheet.h"
#include "testkit/base/manual_clock.h"
#include "testkit/client/site_client.h"
#include "tests/console/exports/export_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kTypeColumn = 3;
const QString kUserUpdated = "PV - User updated";
const QString kConnected = "NOD - Connected / Terminal ID: 3";

/// The clock must outlive the site.
struct WithClock {
    CManualClock m_clock{At(2024, 3, 5, 10)};
};

/// An operator renamed a user, and then terminal 3 came on line.
class SystemLog : protected WithClock, public CExportTest {
protected:
    SystemLog() : CExportTest({.clock = &m_clock}) {
        m_site.AddUser({.id = "0002", .name = "Ann"});
        CSiteClient manager(m_site);
        const auto user = manager->get_UserInfo();
        EXPECT_EQ(user->GetUserInfo("0002"), kOk);
        user->put_UserName("Anne");
        EXPECT_EQ(user->UpdateUserInfo("0002"), kOk);
        m_clock.Advance(std::chrono::seconds(1));
        m_site.AddTerminal({.node = 3, .clock = &m_clock});
        m_clock.Advance(std::chrono::seconds(1));
    }

    ui::CReportListCtrl& OpenLog(int edition = 0) {
        return Open("System Log", {.edition = edition, .clock = &m_clock});
    }

    /// The types that the list shows, without the consoles' own comings and goings.
    static QStringList Types(const QAbstractItemView& list) {
        QStringList types = ColumnTexts(list, kTypeColumn);
        types.removeIf([](const QString& type) { return type.startsWith("PV - ") && type != kUserUpdated; });
        return types;
    }

    int RowOf(const QAbstractItemView& list, const QString& type) {
        return static_cast<int>(ColumnTexts(list, kTypeColumn).indexOf(type));
    }
};

TEST_F(SystemLog, ListsNewestFirstAndSearchesByCategory) {
    const auto& list = OpenLog();
    EXPECT_THAT(Types(list), ElementsAre(kConnected, kUserUpdated));
    EXPECT_EQ(RowTexts(list, RowOf(list, kConnected)).at(4), "Success");

    In<CSysLogSearchDlg>("Search...", [&](CSysLogSearchDlg& dialog) {
        EXPECT_FALSE(Labels(dialog).contains("Keyword: "));
        Choose(dialog, "Type", "Terminal");
        SaveScreenshot(dialog, "system_log_search");
        Click(dialog, "OK");
    });
    EXPECT_THAT(ColumnTexts(list, kTypeColumn), ElementsAre(kConnected));
    SaveScreenshot(Frame(), "system_log");
}

TEST_F(SystemLog, PropertiesShowTheEntryInFull) {
    auto& list = OpenLog();
    ClickCell(list, RowOf(list, kConnected));
    const auto details = WhenShown<CSysInfoSheet>([](CSysInfoSheet& sheet) {
        EXPECT_EQ(FieldText(sheet, "Location"), "Terminal ID: 3");
        EXPECT_EQ(FieldText(sheet, "Category"), "Terminal");
        EXPECT_EQ(FieldText(sheet, "Type"), "NOD - Connected");
        EXPECT_EQ(FieldText(sheet, "Error code"), "0x0");
        SaveScreenshot(sheet, "system_log_details");
        Click(sheet, "Close");
    });
    Press(list, Qt::Key_Return);
}

TEST_F(SystemLog, ExportWritesTheListedRowsWithTheRealIds) {
    for (const int edition : {0, 2}) {
        auto& list = OpenLog(edition);
        In<CSysLogSearchDlg>("Search...", [&](CSysLogSearchDlg& dialog) {
            Choose(dialog, "Type", "User");
            Click(dialog, "OK");
        });
        ASSERT_EQ(ColumnTexts(list, kTypeColumn), QStringList{kUserUpdated});
        // The server may write the entry after the clock has moved.
        const std::string time = RowTexts(list, 0).at(0).toStdString();
        const std::string name = "log" + std::to_string(edition) + ".xls";
        Export("Export Excel", PathOf(name));
        std::string bytes =
            "\r\n\r\nSystem Log List\t\r\n\r\nEvent Time\tAdmin. ID\tAdmin. Name\tEvent\tResult\r\n\r\n";
        bytes += time + (edition == 2 ? "\t****" : "\t'0001") + "\tManager\tPV - User updated\tSuccess\t\r\n";
        EXPECT_EQ(Bytes(name), bytes) << "edition " << edition;
    }
}

TEST(EventTexts, NameTheActionsAndCategoriesThatHaveText) {
    EXPECT_EQ(GetEventText(SystemAction::UserUpdated), "PV - User updated");
    EXPECT_EQ(GetEventText(SystemAction::UserReenrolled), GetEventText(SystemAction::TerminalUserUpdated));
    EXPECT_EQ(GetEventText(static_cast<SystemAction>(1503)), "SYS -Failed to save log text file  ");
    EXPECT_EQ(GetEventText(static_cast<SystemAction>(408)), "");
    EXPECT_EQ(GetEventText(static_cast<SystemAction>(2000)), "");
    EXPECT_EQ(GetCategoryText(SystemCategory::System), "System");
    EXPECT_EQ(GetCategoryText(static_cast<SystemCategory>(5)), "");
    EXPECT_EQ(GetCategoryText(static_cast<SystemCategory>(-1)), "");
}

}  // namespace
}  // namespace gk::console
