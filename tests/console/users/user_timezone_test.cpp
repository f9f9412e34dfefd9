// The timezone codes of one user on his terminals, against the real server and virtual terminals.

#include "console/shared/link_timezone_editor.h"
#include "console/shell/frame/views.h"
#include "console/shell/lists/node_list.h"
#include "console/shell/session/timezone_cache.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using Editor = CLinkTimezoneEditor<NodeRow>;

constexpr int kCodeColumn = 3;
constexpr int kEdition = 23;

class UserTimezones : public CScreenTest {
protected:
    UserTimezones() {
        m_site.RegisterTerminal({.node = 6});
        m_site.AddUser({.id = "0002", .timezone = 1, .links = {{3, kSaved}, {4, kLinked}, {6, kSaved}}});
        m_site.AddUser({.id = "0003", .validFrom = At(2998, 1, 1), .links = {{3, kSaved}}});
        for (NodeId node : {3, 4}) {
            m_doors[node] = &m_site.AddTerminal({.node = node});
        }
        Open("User Management", {.edition = kEdition});
        CTimezoneCache& cache = m_console->Context().timezones;
        EXPECT_EQ(cache.LoadTimezones(), kOk);
        cache.Set().timezones.at(0).name = "Day";
        cache.Set().timezones.at(1).name = "Night";
        EXPECT_EQ(cache.SaveTimezones(), kOk);
    }

    void InDialog(const QString& user, const std::function<void(Editor&)>& script) {
        ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId(user));
        const auto shown = WhenShown<Editor>(script);
        TriggerInMenu(m_console->Context().views.Current()->List(), "Setting of the user time Zone code");
    }

    std::map<NodeId, CVirtualTerminal*> m_doors;
};

TEST_F(UserTimezones, ApplySendsEachChosenCodeOrTheUsersOwnAndShowsWhatTheServerHolds) {
    InDialog("0002", [&](Editor& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Setting of the user Timezone (User  ID: 0002)");
        auto& list = Find<ui::CReportListCtrl>(dialog);
        // The terminal that is not connected is not offered.
        EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("3", "4"));
        ChooseInCell(list, 0, kCodeColumn, "2 - Night");
        ChooseInCell(list, 1, kCodeColumn, "1 - Day");
        ChooseInCell(list, 1, kCodeColumn, "Default(0)");
        SaveScreenshot(dialog, "user_timezones");
        // The user's line is the result line as well.
        const CDialogScript end(
            [](QDialog& shown) { return dynamic_cast<CBatchJobDlg*>(&shown) && Button(shown, "OK").isEnabled(); },
            [](QDialog& job) {
                QStringList lines;
                for (const QLabel* label : job.findChildren<QLabel*>()) {
                    lines << label->text();
                }
                EXPECT_THAT(lines, testing::Contains("Setting of the user Timezone (User  ID: 0002)"));
                EXPECT_EQ(FieldText(job, "Success / Total count"), "2 / 2");
                Click(job, "OK");
            });
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(list, kCodeColumn), ElementsAre("2 - Night", "Default(0)"));
        Click(dialog, "Close");
    });
    EXPECT_EQ(m_doors[3]->User("0002").value().property.timezoneCode, 2);
    EXPECT_THAT(Messages().Take(), testing::IsEmpty());
}

// What the operator chose stays on show after Apply, also for a link that another console has removed meanwhile.
TEST_F(UserTimezones, ApplyKeepsTheChosenTextsWhateverTheJobsOutcome) {
    InDialog("0002", [&](Editor& dialog) {
        auto& list = Find<ui::CReportListCtrl>(dialog);
        ChooseInCell(list, 0, kCodeColumn, "2 - Night");
        ChooseInCell(list, 1, kCodeColumn, "1 - Day");
        ASSERT_EQ(CSiteClient(m_site)->get_NodeInfo()->RemoveUserFromNode(4, "0002"), kOk);
        const auto end = WillEndWith("1 / 2", "1 / 0");
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(list, 0), ElementsAre("3", "4"));
        EXPECT_THAT(ColumnTexts(list, kCodeColumn), ElementsAre("2 - Night", "1 - Day"));
        Click(dialog, "Close");
    });
}

TEST_F(UserTimezones, AUserWhoseValidityHasNotBegunIsRefused) {
    ASSERT_TRUE(m_console->Context().views.Current()->List().SelectId("0003"));
    TriggerInMenu(m_console->Context().views.Current()->List(), "Setting of the user time Zone code");
    EXPECT_THAT(Messages().Take(), ElementsAre(" You can't modify the user timezone code of the reserved user."));
}

}  // namespace
}  // namespace gk::console
