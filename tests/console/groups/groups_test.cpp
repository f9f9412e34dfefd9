// Deleting groups, against the real server.

#include <QProgressBar>

#include "console/groups/delete_groups.h"
#include "console/groups/group_jobs.h"
#include "console/shell/frame/views.h"
#include "console/shell/session/server_session.h"
#include "tests/console/shared/screen_test.h"

namespace gk::console {
namespace {

using namespace testkit;
using testing::ElementsAre;

/// What the batch dialog shows at each of the server's working notices.
class CNoticeWatch final : public sdk::CPortivaEvents {
public:
    void OnServerWorking(std::int32_t /*timeout*/) override {
        const auto* const dialog = FindWindow<CBatchJobDlg>();
        if (!dialog) return;
        const auto& bar = Find<QProgressBar>(*dialog);
        seen.push_back(QString("%1 bar %2/%3")
                           .arg(FieldText(*dialog, "Success / Total count"))
                           .arg(bar.value())
                           .arg(bar.maximum()));
        statuses.insert(Labels(*dialog).value(0));
    }

    QStringList seen;
    QSet<QString> statuses;
};

class Groups : public CScreenTest {
protected:
    /// Groups 10, 20, 30 and 40; users 0002 and 0003 in 10, 0004 in 30 and 0005 in 40.
    Groups() {
        for (const std::int32_t group : {10, 20, 30, 40}) {
            m_site.AddGroup(group, "Group");
        }
        m_site.AddUser({.id = "0002", .group = 10});
        m_site.AddUser({.id = "0003", .group = 10});
        m_site.AddUser({.id = "0004", .group = 30});
        m_site.AddUser({.id = "0005", .group = 40});
        // The view whose rows must follow the users out of their groups.
        Open("User Management");
    }

    /// Whether the job ran to its end.
    bool Delete(const QVariantList& ids) {
        const Context& context = m_console->Context();
        return CBatchJobDlg::Run(context,
                                 DeleteGroups(context, ids, [&](std::int32_t group) { m_deleted.push_back(group); }),
                                 &Frame())
            .has_value();
    }

    bool Exists(std::int32_t group) {
        return m_console->Context().session.Portiva().get_GroupInfo()->GetGroupInfo(group) == kOk;
    }

    std::int32_t GroupOf(const std::string& userId) {
        const auto user = m_console->Context().session.Portiva().get_UserInfo();
        EXPECT_EQ(user->GetUserInfo(userId), kOk);
        return user->get_GroupID();
    }

    std::int32_t ListedGroupOf(const QString& userId) {
        const auto* const users = m_console->Context().views.Users();
        return users->At(users->FindRow(userId)).groupId;
    }

    std::vector<std::int32_t> m_deleted;
};

TEST_F(Groups, NoLeavesTheGroupAndYesAllForcesTheRestWithoutAQuestion) {
    {
        const auto no = WillConfirm("will be lost. (Group ID: 40)\n\nDo you want to continue?", "No");
        const auto all = WillConfirm("will be lost. (Group ID: 30)", "Yes All");
        const auto end = WillEndWith("3 / 4");
        // Group 0 is no group, only the users who are in none.
        EXPECT_TRUE(Delete({0, 10, 20, 30, 40}));
    }

    EXPECT_THAT(m_deleted, ElementsAre(30, 20, 10));
    EXPECT_TRUE(Messages().Take().isEmpty());
    EXPECT_TRUE(Exists(40));
    EXPECT_FALSE(Exists(30) || Exists(20) || Exists(10));
    EXPECT_EQ(GroupOf("0005"), 40);
    EXPECT_EQ(GroupOf("0002"), 0);
    EXPECT_EQ(GroupOf("0004"), 0);
    EXPECT_EQ(ListedGroupOf("0002"), 0);
    EXPECT_EQ(ListedGroupOf("0004"), 0);
    EXPECT_EQ(ListedGroupOf("0005"), 40);
}

TEST_F(Groups, OneWithUsersIsCountedByItsUsersAsTheServerReportsThem) {
    m_site.AddUser({.id = "0006", .group = 10, .links = {{5, kSaved}}});
    m_site.AddUser({.id = "0007", .group = 10, .links = {{5, kSaved}}});
    CNoticeWatch watch;
    const sdk::CSubscription watching = m_console->Context().session.Portiva().Advise(watch);

    Messages().WillAnswer(ui::Answer::No);
    EXPECT_FALSE(Delete({10}));
    EXPECT_TRUE(Exists(10));

    Messages().WillAnswer(ui::Answer::Yes);
    {
        // Terminal 5 is not connected, so the server has to keep two users' changes for it.
        const auto end = WillEndWith("2 / 4", "2 / 2");
        EXPECT_TRUE(Delete({10}));
    }

    const QString question =
        "The selected group includes some user information.\nIf you continue, all user "
        "information in the group will be lost. (Group ID: 10)\n\nDo you want to continue?";
    EXPECT_THAT(Messages().Take(), ElementsAre(question, question));
    EXPECT_THAT(m_deleted, ElementsAre(10));
    EXPECT_FALSE(Exists(10));
    EXPECT_THAT(watch.seen, ElementsAre("1 / 4 bar 1/4", "2 / 4 bar 2/4", "3 / 4 bar 3/4", "4 / 4 bar 4/4"));
    EXPECT_THAT(watch.statuses, ElementsAre("Updating user information in the group. Please wait..."));
    EXPECT_EQ(ListedGroupOf("0002"), 0);
}

TEST_F(Groups, OneWithoutUsersIsOneItem) {
    CNoticeWatch watch;
    const sdk::CSubscription watching = m_console->Context().session.Portiva().Advise(watch);
    const auto end = WillEndWith("1 / 1");
    EXPECT_TRUE(Delete({20}));
    EXPECT_TRUE(Messages().Take().isEmpty());
    EXPECT_THAT(m_deleted, ElementsAre(20));
    EXPECT_TRUE(watch.seen.isEmpty());
}

TEST_F(Groups, AFailingLoneMemberAbandonsARemovalButNotAnAddition) {
    const Context& context = m_console->Context();
    const UserRow missing{.id = "0009"};

    EXPECT_FALSE(CBatchJobDlg::Run(context, ChangeGroupUsers(context, 10, {.removed = {missing}}), &Frame()));
    EXPECT_THAT(Messages().Take().value(0).toStdString(),
                testing::HasSubstr("Failed to delete user from group.\n\nUser ID: 0009 / Group ID: 10"));

    std::optional<BatchCounts> counts;
    {
        const auto end = WillEndWith("0 / 1", "1 / 0");
        counts = CBatchJobDlg::Run(context, ChangeGroupUsers(context, 10, {.added = {missing}}), &Frame());
    }
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->fail, 1);
    EXPECT_THAT(Messages().Take().value(0).toStdString(),
                testing::HasSubstr("Failed to add user into group.\n\nUser ID: 0009 / Group ID: 10"));

    // Removed members first, into no group; the user view follows both.
    {
        const auto end = WillEndWith("2 / 2");
        CBatchJobDlg::Run(
            context, ChangeGroupUsers(context, 10, {.removed = {{.id = "0002"}}, .added = {{.id = "0004"}}}), &Frame());
    }
    EXPECT_EQ(GroupOf("0002"), 0);
    EXPECT_EQ(GroupOf("0004"), 10);
    EXPECT_EQ(ListedGroupOf("0002"), 0);
    EXPECT_EQ(ListedGroupOf("0004"), 10);
}

}  // namespace
}  // namespace gk::console
