// Sending the server's timezones to terminals, against the real server and virtual terminals.

#include "console/operations/timezone_update_dlg.h"
#include "console/shell/session/timezone_cache.h"
#include "tests/console/operations/operation_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

class TimezoneUpdate : public COperationTest {
protected:
    TimezoneUpdate() : COperationTest({1, 2, 3, 7}) {}
};

TEST_F(TimezoneUpdate, OpensWithTheViewsSelectionAndSendsTheServersSetToIt) {
    ShowTerminals({2, 7});
    CTimezoneCache& cache = m_console->Context().timezones;
    ASSERT_EQ(cache.LoadTimezones(), kOk);
    cache.Set().timezones[0].name = FixedText<20>("Night shift");
    cache.Minutes().limits[0][1][8] = 15;
    ASSERT_EQ(cache.SaveTimezones(), kOk);
    // An edit that was never saved goes to no terminal.
    cache.Minutes().limits[0][1][8] = 30;

    In<CTimezoneUpdateDlg>("Update Timezone...", [&](CTimezoneUpdateDlg& dialog) {
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ]", "2 [x]", "3 [ ]", "7 [x]"));
        SaveScreenshot(dialog, "timezone_update");
        Click(dialog, "Apply");
        EXPECT_THAT(Rows(dialog.Runner()), ElementsAre("1 [ ]", "2 [ ] Success", "3 [ ]", "7 [ ] Success"));
        // Nor is the console's working copy replaced by the server's: the edit is still there to be saved.
        EXPECT_EQ(cache.Minutes().limits[0][1][8], 30);
        dialog.reject();
    });
    for (const NodeId node : {2, 7}) {
        EXPECT_EQ(Door(node).State().timezones.timezones[0].name.View(), "Night shift") << node;
        EXPECT_EQ(Door(node).State().minutes.limits[0][1][8], 15) << node;
    }
    EXPECT_NE(Door(1).State().timezones.timezones[0].name.View(), "Night shift");
}

}  // namespace
}  // namespace gk::console
