// The authentication log, its search and its details, against the real server and a virtual terminal.

#include <QHelpEvent>
#include <QToolTip>

#include "console/logs/login_event_view.h"
#include "console/logs/login_info_sheet.h"
#include "protocol/setting_names.h"
#include "testkit/base/manual_clock.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr int kNameColumn = 2;
constexpr std::uint8_t kFailed = 1;
constexpr std::uint8_t kDenied = 2;
constexpr std::uint8_t kCaptureTimedOut = 5;
constexpr std::uint8_t kPassBack = 6;
constexpr std::uint8_t kSecurePassword = 8;

/// The clock must outlive the site.
struct WithClock {
    CManualClock m_clock{At(2024, 3, 4, 23, 59, 59)};
};

/// Ann came yesterday. Today Bob failed, and then Ann came again.
class AccessLog : protected WithClock, public CScreenTest {
protected:
    AccessLog() : CScreenTest({.clock = &m_clock}) {
        m_site.AddUser({.id = "0002",
                        .name = "Ann",
                        .card = 5,
                        .fingers = {7},
                        .authType = AuthType::FingerprintOrCard,
                        .validFrom = At(2004, 3, 5),
                        .validUntil = At(9999, 1, 1)});
        m_site.AddUser({.id = "0003", .name = "Bob"});
        CVirtualTerminal& door = *(m_door = &m_site.AddTerminal({.node = 3, .clock = &m_clock}));
        const std::pair<const char*, std::uint8_t> events[] = {
            {"0002", 0}, {"0003", kFailed}, {"0002", kSecurePassword}};
        for (const auto& [user, result] : events) {
            EXPECT_EQ(door.UploadAccess(user, AuthRequestKind::Password, result), kOk);
            m_clock.Advance(std::chrono::seconds(1));
        }
    }

    CVirtualTerminal* m_door = nullptr;

    ui::CReportListCtrl& OpenLog(int edition = 0, const CSettings& settings = {}) {
        return Open("Authentication Log", {.edition = edition, .settings = settings, .clock = &m_clock});
    }
};

TEST_F(AccessLog, ListsTodayNewestFirstAndFindsOtherDays) {
    const auto& list = OpenLog();
    EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("2024-03-05 00:00:01", "2024-03-05 00:00:00"));
    const auto icon = [&](int row) {
        return list.model()->index(row, 0).data(Qt::DecorationRole).value<QIcon>().name();
    };
    EXPECT_EQ(icon(0), "mark-good");
    EXPECT_EQ(icon(1), "mark-error");

    In<CLoginLogSearchDlg>("Search...", [&](CLoginLogSearchDlg& dialog) {
        Find<QDateEdit>(dialog, "from").setDate({2024, 3, 4});
        Choose(dialog, "Type", "Terminal ID");
        Fill(dialog, "Keyword", "3");
        Choose(dialog, "Result", "Success");
        SaveScreenshot(dialog, "log_search");
        Click(dialog, "OK");
    });
    EXPECT_THAT(ColumnTexts(list, kNameColumn), ElementsAre("Ann", "Ann"));
}

TEST_F(AccessLog, ListsNoMoreThanTheOperatorWants) {
    const auto& list = OpenLog(0, CSettings().Set(GK_LOG_MAXCOUNT, 2).Set(GK_DEF_LOGRANGE, 2));
    EXPECT_THAT(Messages().Take(), ElementsAre("Since the log count queried exceeds the \"max log list count\" option, "
                                               "it will display only 2 logs."));
    EXPECT_THAT(ColumnTexts(list, kNameColumn), ElementsAre("Ann", "Bob"));
}

TEST_F(AccessLog, EditionsShowTheUserAndTheMinutesTheirWay) {
    EXPECT_EQ(RowTexts(OpenLog(2), 0).at(1), "****");
    EXPECT_EQ(RowTexts(OpenLog(35), 0).at(1), "2");
    EXPECT_EQ(RowTexts(OpenLog(28), 0).last(), "30");
}

// The refusals that doors report most read whole at the column's first width; longer texts show when pointed at.
TEST_F(AccessLog, ShowsTheCommonRefusalsWhole) {
    constexpr int kResultColumn = 7;
    for (const std::uint8_t result : {kCaptureTimedOut, kDenied, kPassBack}) {
        EXPECT_EQ(m_door->UploadAccess("0003", AuthRequestKind::Password, result), kOk);
        m_clock.Advance(std::chrono::seconds(1));
    }
    auto& list = OpenLog();
    ASSERT_THAT(ColumnTexts(list, kResultColumn).first(3),
                ElementsAre("Pass back denied", "Access denied", "Time out - Fingerprint capture"));
    for (int row = 0; row < 2; ++row) {
        QStyleOptionViewItem option;
        option.initFrom(&list);
        const QModelIndex cell = list.model()->index(row, kResultColumn);
        EXPECT_GE(list.columnWidth(kResultColumn), list.itemDelegateForIndex(cell)->sizeHint(option, cell).width());
    }
    SaveScreenshot(*list.window(), "access_log_refusals");

    const QRect timedOut = list.visualRect(list.model()->index(2, kResultColumn));
    QHelpEvent pointed(QEvent::ToolTip, timedOut.center(), list.viewport()->mapToGlobal(timedOut.center()));
    QApplication::sendEvent(list.viewport(), &pointed);
    EXPECT_EQ(QToolTip::text(), "Time out - Fingerprint capture");
}

TEST_F(AccessLog, EnterOpensTheEventWithItsUser) {
    auto& list = OpenLog();
    ClickCell(list, 0);
    const auto details = WhenShown<CLoginInfoSheet>([](CLoginInfoSheet& sheet) {
        const std::pair<const char*, const char*> fields[] = {
            {"User ID", "0002"},        {"Result", "0x8"},
            {"User Name", "Ann"},       {"Authentication", "Fingerprint OR RF"},
            {"Registered", "2004-3-5"}, {"Expires", ""}};
        for (const auto& [label, text] : fields) {
            EXPECT_EQ(FieldText(sheet, label), text);
        }
        SaveScreenshot(sheet, "log_details");
        Click(sheet, "Close");
    });
    Press(list, Qt::Key_Return);
}

}  // namespace
}  // namespace gk::console
