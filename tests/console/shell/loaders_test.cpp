// The loaders and the timezone cache, against the real server.

#include <gmock/gmock.h>

#include "console/shell/forms/power_user_priv_dlg.h"
#include "console/shell/lists/message_list.h"
#include "console/shell/lists/server_reads.h"
#include "testkit/client/site_client.h"
#include "testkit/gui/console/test_console.h"
#include "ui/report_list.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;
using testing::StartsWith;

constexpr std::uint32_t kCardTerminal = 5;

class Loaders : public testing::Test {
protected:
    Loaders() { m_site.AddManager(); }

    const Context& LogIn(std::string_view operatorId = CSite::kManagerId, int edition = 0) {
        m_console.reset();
        m_console.emplace(m_site, ConsoleSetup{.edition = edition});
        m_console->LogIn(operatorId);
        return m_console->Context();
    }

    std::vector<NodeId> Terminals(NodeLayout layout, const NodeListRequest& request = {}) {
        std::vector<NodeId> ids;
        for (const NodeRow& row :
             LoadNodeList(m_console->Context(), layout, request).value_or(std::vector<NodeRow>())) {
            ids.push_back(row.id);
        }
        return ids;
    }

    std::string TakeMessages() { return m_console->Messages().Take().join('|').toStdString(); }

    CSite m_site;
    std::optional<CTestConsole> m_console;
};

TEST_F(Loaders, EachLayoutKeepsItsTerminals) {
    m_site.AddTerminal({.node = 1});
    m_site.RegisterTerminal({.node = 2});
    m_site.AddTerminal({.node = 3, .hardwareType = kCardTerminal});
    m_site.AddTerminal({.node = 4, .hardwareType = 4});
    m_site.AddUser({.id = "0002", .links = {{1, kSaved}, {3, kLinked}}});
    CSiteClient manager(m_site);
    const std::int32_t guards = manager.AddPrivilege({.terminal = kAllFunctions});
    manager.AddUser({.id = "0009", .password = "1234", .privilege = guards});
    for (const NodeId node : {1, 2, 3}) {
        manager->get_PrivInfo()->AddNodeToPrivNode(guards, node);
    }

    struct Case {
        NodeLayout layout;
        NodeListRequest request;
        std::vector<NodeId> forManager;
        std::vector<NodeId> forGuard;
    };
    const Case cases[] = {
        {NodeLayout::Overview, {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {NodeLayout::Operation, {}, {1, 3, 4}, {1, 3}},
        {NodeLayout::SensorSettings, {}, {1, 4}, {1, 3}},
        {NodeLayout::AttendanceMenu, {}, {1}, {1}},
        {NodeLayout::FingerprintCandidates, {}, {1, 4}, {1}},
        {NodeLayout::Candidates, {.excluded = {4}, .excludedLinks = UserLinks{"0002", true}}, {3}, {3}},
        {NodeLayout::Candidates, {.excludedLinks = UserLinks{"0002", false}}, {1, 4}, {1}},
    };
    for (const char* operatorId : {"0001", "0009"}) {
        const bool superManager = LogIn(operatorId).session.IsSuperManager();
        for (const Case& each : cases) {
            EXPECT_EQ(Terminals(each.layout, each.request), superManager ? each.forManager : each.forGuard)
                << operatorId << ", case " << &each - cases;
        }
    }
    EXPECT_EQ(m_console->Context().session.GetPrivilegeText(guards), "Operator");
    EXPECT_FALSE(CUserListLoader(m_console->Context()).Start({}));
    EXPECT_THAT(TakeMessages(), StartsWith("User view privilege is not exist"));
}

TEST_F(Loaders, UsersAreExcludedButStillCounted) {
    m_site.AddUser({.id = "0002", .links = {{3, {.master = true, .saved = true}}}});
    m_site.AddUser({.id = "0003", .links = {{3, kLinked}}});
    CUserListLoader loader(LogIn());

    const auto others = loader.Start({.excluded = {"0001", "0003", "000"}}).value();
    ASSERT_EQ(others.size(), 1);
    EXPECT_EQ(others[0].name, "User 0002");
    const auto stored = loader.Start({.search = UserSearch::NodeSaved, .keyword = "3"}).value();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].master);
    EXPECT_TRUE(loader.Start({.search = UserSearch::GroupId, .keyword = "7"}).value().empty());
    EXPECT_EQ(loader.TotalCount(), 3);
}

TEST_F(Loaders, MessagesComeByDateInTheEditionsFormat) {
    CSiteClient manager(m_site);
    manager.AddMessage("0001", At(2124, 3, 5), "Later");
    manager.AddMessage("0001", At(2123, 12, 24), "Sooner");
    const Context& context = LogIn("0001", 20);
    ui::CReportList<MessageRow> list(MessageColumns(context.edition));
    ASSERT_TRUE(FillMessageList(context, list.Model(), {.keyword = "0001"}));
    EXPECT_THAT(RowTexts(list, 0), ElementsAre("24/12/2123", "Sooner", "", "", "", ""));
    EXPECT_THAT(ColumnTexts(list, 1), ElementsAre("Sooner", "Later"));

    context.session.Disconnect();
    m_console->Messages().WillAnswer(ui::Answer::No);
    EXPECT_FALSE(FillMessageList(context, list.Model(), {.keyword = "0001"}));
    EXPECT_EQ(list.Model().rowCount(), 0);
    EXPECT_NE(TakeMessages(), "");
}

TEST_F(Loaders, TimezonesReachATerminalOnlyThroughTheServer) {
    CVirtualTerminal& door = m_site.AddTerminal({.node = 3});
    m_site.AddUser({.id = "0002", .timezone = 2, .links = {{3, kLinked}}});
    const Context& context = LogIn();
    CTimezoneCache& cache = context.timezones;
    ASSERT_EQ(cache.LoadTimezones(), kOk);
    GKTimezone2& night = cache.Set().timezones[1];
    night.name = "Night";
    night.holidayCode = 4;
    night.rows[TimezoneRowOfDay(0)] = {0x3F, 0x20};
    cache.Set().holidays[3].dates[0] = 1225;
    cache.Minutes().limits[1][MinuteRowOfDay(0)][5] = 30;
    const GKTimezoneTable2 edited = cache.Set();

    ASSERT_EQ(cache.SaveTimezones(), kOk);
    night.name = "Unsaved";
    ASSERT_EQ(cache.SaveTimezones(3), kOk);
    EXPECT_TRUE(door.State().timezones.timezones == edited.timezones);
    cache.Minutes() = {};
    ASSERT_EQ(cache.LoadTimezones(), kOk);
    EXPECT_TRUE(cache.Set().timezones == edited.timezones && cache.Set().holidays == edited.holidays);
    EXPECT_EQ(cache.Minutes().limits[1][MinuteRowOfDay(0)][5], 30);

    ASSERT_EQ(context.session.Portiva().get_UserInfo()->UpdateUserTimezoneCode(3, "0002", 2, false), kOk);
    ui::CReportList<NodeRow> links(NodeColumns(NodeLayout::UserTimezone));
    FillNodeList(
        context, links.Model(), NodeLayout::UserTimezone,
        {.query = {.listType = NodeListType::LinksWithTimezone, .search = NodeSearch::User, .keyword = "0002"}});
    EXPECT_THAT(ColumnTexts(links, 3), ElementsAre("2 - Night"));

    door.Disconnect();
    EXPECT_NE(cache.SaveTimezones(3), kOk);
    EXPECT_THAT(TakeMessages(), StartsWith("Failed to Set Timezone to node. (Terminal ID:3)\nCode: "));
    EXPECT_NE(cache.LoadTimezones(3), kOk);
    EXPECT_THAT(TakeMessages(), StartsWith("Failed to Get Timezone from node (Terminal ID:3)\nCode: "));
    EXPECT_EQ(cache.Set().timezoneCount, 0);
}

TEST_F(Loaders, FailedStatusReadIsReported) {
    EXPECT_FALSE(ReadNode(LogIn(), 300));
    EXPECT_THAT(TakeMessages(), StartsWith("Failed to retrieve terminal information. (Terminal ID: 300)"));
}

TEST_F(Loaders, PowerUserRightsKeepWhatTheyNeed) {
    const Context& context = LogIn();
    sdk::CPortiva& portiva = context.session.Portiva();
    ASSERT_EQ(portiva.GetUserPrivilege(kPowerUserPrivilege), kOk);
    portiva.put_nUserPrivilege(0x101);
    portiva.put_nGroupPrivilege(0);
    portiva.put_nNodePrivilege(0);
    ASSERT_EQ(portiva.UpdateUserPrivilege(kPowerUserPrivilege), kOk);

    const auto script = WhenShown<CPowerUserPrivDlg>([](CPowerUserPrivDlg& dialog) {
        EXPECT_FALSE(Button(dialog, "Get User Information").isChecked());
        for (const char* box : {"Register Group", "Update User", "Control the Gate", "Get Terminal Information"}) {
            Click(dialog, box);
        }
        SaveScreenshot(dialog, "power-user");
        Click(dialog, "Apply");
    });
    ASSERT_EQ(CPowerUserPrivDlg(context).exec(), QDialog::Accepted);
    ASSERT_EQ(portiva.GetUserPrivilege(kPowerUserPrivilege), kOk);
    EXPECT_EQ(portiva.get_nUserPrivilege(), 0xB);
    EXPECT_EQ(portiva.get_nGroupPrivilege(), 0x9);
    EXPECT_EQ(portiva.get_nNodePrivilege(), 0x28);
}

}  // namespace
}  // namespace gk::console
