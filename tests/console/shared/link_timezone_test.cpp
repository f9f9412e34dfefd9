// The link-timezone editor over the users of a terminal, against the real server and a virtual terminal.

#include <QComboBox>

#include "console/shared/link_timezone_editor.h"
#include "console/shared/user_columns.h"
#include "console/shell/session/server_session.h"
#include "console/shell/session/timezone_cache.h"
#include "testkit/client/site_client.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

constexpr NodeId kDoor = 3;
constexpr int kCodeColumn = 2;

/// Each code as it is, and the user's own one for 0.
BatchJob TimezoneJob(const Context& context, const std::vector<UserRow>& links) {
    BatchPhase phase{.status = "Setting of the user Timezone (User  ID: %s)", .policy = {.onlyCounts = true}};
    for (const UserRow& link : links) {
        phase.items.push_back({.user = link.id, .node = kDoor, .value = link.timezoneCode});
    }
    phase.call = [users = context.session.Portiva().get_UserInfo()](const BatchItem& item, bool) {
        const std::string user = item.user.toStdString();
        std::int32_t code = item.value;
        if (code == 0) {
            if (const ResultCode read = users->GetUserInfo(user); read != kOk) return BatchReply{.code = read};
            code = users->get_TimezoneCode();
        }
        return BatchReply{.code = users->UpdateUserTimezoneCode(item.node, user, code, item.value == 0)};
    };
    return {.phases = {std::move(phase)}};
}

LinkTimezoneSetup<UserRow> UsersOfTheDoor(const Context& context) {
    const UserListQuery query{
        .search = UserSearch::Node, .keyword = QString::number(kDoor), .listType = UserListType::LinksWithTimezone};
    return {.title = "User Timezone",
            .caption = "User list",
            .layout = {.id = &UserRow::id, .columns = {UserIdColumn(context), UserNameColumn()}},
            .code = &UserRow::timezoneCode,
            .load = [&context, query] { return CUserListLoader(context).Start(query); },
            .job = [&context](const std::vector<UserRow>& links) { return TimezoneJob(context, links); },
            .reloadsAfterJob = true};
}

class LinkTimezones : public CScreenTest {
protected:
    LinkTimezones() {
        m_site.AddUser({.id = "0002", .name = "Zoe", .timezone = 1, .links = {{kDoor, kSaved}}});
        m_site.AddUser({.id = "0005", .name = "Al", .timezone = 4, .links = {{kDoor, kSaved}}});
        m_door = &m_site.AddTerminal({.node = kDoor});
        Open("Terminal Management");
        NameTimezones({"Day", "Night", "", "Late"});
    }

    void NameTimezones(const std::vector<std::string>& names) {
        CTimezoneCache& cache = m_console->Context().timezones;
        ASSERT_EQ(cache.LoadTimezones(), kOk);
        for (std::size_t place = 0; place < names.size(); ++place) {
            cache.Set().timezones.at(place).name = names[place];
        }
        ASSERT_EQ(cache.SaveTimezones(), kOk);
    }

    CVirtualTerminal* m_door = nullptr;
};

TEST_F(LinkTimezones, ApplySendsTheLastChoiceForEachLinkAndShowsWhatTheServerHolds) {
    CLinkTimezoneEditor<UserRow> editor(m_console->Context(), UsersOfTheDoor(m_console->Context()), &Frame());
    const auto shown = WhenShown<CLinkTimezoneEditor<UserRow>>([&](CLinkTimezoneEditor<UserRow>& dialog) {
        auto& list = Find<ui::CReportListCtrl>(dialog);
        EXPECT_THAT(ColumnTexts(list, kCodeColumn), ElementsAre("Default(0)", "Default(0)"));
        EXPECT_FALSE(Button(dialog, "Apply").isEnabled());

        ClickCell(list, 0, kCodeColumn);
        EXPECT_THAT(Find<QComboBox>(list).model()->rowCount(), 4);  // Without the timezone that has no name.
        ChooseInCell(list, 0, kCodeColumn, "2 - Night");
        ChooseInCell(list, 1, kCodeColumn, "1 - Day");
        ChooseInCell(list, 0, kCodeColumn, "4 - Late");
        EXPECT_THAT(ColumnTexts(list, kCodeColumn), ElementsAre("4 - Late", "1 - Day"));
        ASSERT_EQ(dialog.Pending().size(), 2);
        EXPECT_EQ(dialog.Pending().front().id, "0005");
        SaveScreenshot(dialog, "link_timezones");

        // A link that has gone meanwhile is counted as failed, and leaves the list.
        ASSERT_EQ(CSiteClient(m_site)->get_UserInfo()->DeleteUserInfo("0005", /*force=*/true), kOk);
        const auto end = WillEndWith("1 / 2", "1 / 0");
        Click(dialog, "Apply");
        EXPECT_THAT(ColumnTexts(list, kCodeColumn), ElementsAre("4 - Late"));
        EXPECT_FALSE(Button(dialog, "Apply").isEnabled());
        EXPECT_EQ(m_door->User("0002").value().property.timezoneCode, 4);

        ChooseInCell(list, 0, kCodeColumn, "Default(0)");
        const auto again = WillEndWith("1 / 1");
        Click(dialog, "Apply");
        Click(dialog, "Close");
    });
    editor.exec();

    EXPECT_THAT(Messages().Take(), testing::IsEmpty());
    EXPECT_EQ(m_door->User("0002").value().property.timezoneCode, 1);  // His own.
}

}  // namespace
}  // namespace gk::console
