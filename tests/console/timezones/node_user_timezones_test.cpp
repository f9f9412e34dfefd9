// The timezone codes of a terminal's users, against the real server and a virtual terminal.

#include "console/timezones/node_user_timezones.h"

#include <QComboBox>

#include "console/shared/link_timezone_editor.h"
#include "console/shell/session/timezone_cache.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr NodeId kDoor = 3;
constexpr int kCodeColumn = 2;
constexpr int kTimezonePerTerminal = 23;

void ChooseInCell(ui::CReportListCtrl& list, int row, const QString& choice) {
    testkit::ChooseInCell(list, row, kCodeColumn, choice);
}

class NodeUserTimezones : public CScreenTest {};

TEST_F(NodeUserTimezones, ApplySendsTheChosenCodesAndTheUsersOwnForDefault) {
    m_site.AddUser({.id = "0005", .timezone = 1, .links = {{kDoor, kSaved}}});
    m_site.AddUser({.id = "0006", .timezone = 2, .links = {{kDoor, {.saved = true, .timezoneCode = 4}}}});
    m_site.AddUser({.id = "0007", .links = {{kDoor, {.reserved = true, .saved = true}}}});
    CVirtualTerminal& door = m_site.AddTerminal({.node = kDoor});
    Open("Terminal Management", {.edition = kTimezonePerTerminal});
    CTimezoneCache& cache = m_console->Context().timezones;
    ASSERT_EQ(cache.LoadTimezones(), kOk);
    cache.Set().timezones.at(2).name = "Late";
    ASSERT_EQ(cache.SaveTimezones(), kOk);

    const auto shown = WhenShown<CLinkTimezoneEditor<UserRow>>([&](CLinkTimezoneEditor<UserRow>& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Setting of the user Timezone (Terminal  ID: 3)");
        auto& list = Find<ui::CReportListCtrl>(dialog);
        EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("0005", "0006"));
        ChooseInCell(list, 0, "3 - Late");
        ChooseInCell(list, 1, "Default(0)");
        SaveScreenshot(dialog, "node_user_timezones");
        const auto end = WillEndWith("2 / 2");
        Click(dialog, "Apply");
        Click(dialog, "Close");
    });
    RunNodeUserTimezoneDlg(m_console->Context(), kDoor, &Frame());
    EXPECT_EQ(door.User("0005").value().property.timezoneCode, 3);
    EXPECT_EQ(door.User("0006").value().property.timezoneCode, 2);
}

}  // namespace
}  // namespace gk::console
