// Enrolment at a terminal's own menu, started from the terminal list, against the real server and a virtual terminal.

#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "console/users/register_user_dlg.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kEdition = 24;

class RegisterAtTerminal : public CScreenTest {
protected:
    RegisterAtTerminal() {
        m_site.AddUser({.id = "0002", .password = "4711"});
        m_door = &m_site.AddTerminal({.node = 3});
    }

    CVirtualTerminal* m_door;
};

TEST_F(RegisterAtTerminal, OnlyAFreeIdReachesTheTerminalAndAFailedRequestKeepsTheDialog) {
    ui::CReportListCtrl& terminals = Open("Terminal Management", {.edition = kEdition});
    ASSERT_TRUE(terminals.SelectId(3));
    const auto shown = WhenShown<CRegisterUserDlg>([&](CRegisterUserDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "User Registration (Terminal ID: 3)");
        Fill(dialog, "Input User ID:", "05");
        ExpectRefusal(dialog, "OK", "Please enter user id. (4 digits)");
        Fill(dialog, "Input User ID:", "0002");
        ExpectRefusal(dialog, "OK", "The user already exists. Please enter another user id.");
        SaveScreenshot(dialog, "register_user");

        m_door->Disconnect();
        Fill(dialog, "Input User ID:", "0005");
        Click(dialog, "OK");
        EXPECT_THAT(Messages().Take(),
                    ElementsAre("The terminal is not connected to server properly. (Terminal ID: 3)"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_THAT(m_door->State().enrolmentPrompts, IsEmpty());
        Click(dialog, "Cancel");
    });
    TriggerInMenu(terminals, "User Registration");
}

TEST_F(RegisterAtTerminal, AnIdThatCannotBeCheckedIsNotSent) {
    ui::CReportListCtrl& terminals = Open("Terminal Management", {.edition = kEdition});
    ASSERT_TRUE(terminals.SelectId(3));
    const auto shown = WhenShown<CRegisterUserDlg>([&](CRegisterUserDlg& dialog) {
        m_site.ExecuteSql("ALTER TABLE HVGK_USERINFO RENAME TO HVGK_USERINFO_AWAY");
        Fill(dialog, "Input User ID:", "0005");
        Click(dialog, "OK");
        // The failed read is not taken for a free ID.
        EXPECT_THAT(Messages().Take(), ElementsAre("The server is too busy on database operations."));
        EXPECT_TRUE(dialog.isVisible());
        Click(dialog, "Cancel");
    });
    TriggerInMenu(terminals, "User Registration");
    EXPECT_THAT(m_door->State().enrolmentPrompts, IsEmpty());
}

TEST_F(RegisterAtTerminal, AFreeIdSendsTheTerminalIntoItsEnrolmentMenu) {
    ui::CReportListCtrl& terminals = Open("Terminal Management", {.edition = kEdition});
    ASSERT_TRUE(terminals.SelectId(3));
    const auto shown = WhenShown<CRegisterUserDlg>([&](CRegisterUserDlg& dialog) {
        Fill(dialog, "Input User ID:", "0005");
        Click(dialog, "OK");
    });
    TriggerInMenu(terminals, "User Registration");
    EXPECT_THAT(Messages().Take(), IsEmpty());
    EXPECT_THAT(m_door->State().enrolmentPrompts, ElementsAre("0005"));
}

TEST_F(RegisterAtTerminal, TheFirstFreeIdIsProposedOnlyWhenTheSettingAsks) {
    for (const bool proposes : {false, true}) {
        SCOPED_TRACE(proposes);
        ui::CReportListCtrl& terminals =
            Open("Terminal Management", {.edition = kEdition, .settings = CSettings().Set(GK_AUTO_USERID, proposes)});
        const std::string free = m_console->Context().session.Portiva().get_UserInfo()->get_GetValidUserID("0");
        ASSERT_FALSE(free.empty());
        ASSERT_TRUE(terminals.SelectId(3));
        const auto shown = WhenShown<CRegisterUserDlg>([&](CRegisterUserDlg& dialog) {
            EXPECT_EQ(FieldText(dialog, "Input User ID:").toStdString(), proposes ? free : "");
            Click(dialog, "Cancel");
        });
        TriggerInMenu(terminals, "User Registration");
    }
}

}  // namespace
}  // namespace gk::console
