// What a membership list has gained, lost and changed, and the job that sends it.

#include "console/shared/change_list.h"

#include <gmock/gmock.h>

#include "console/shell/lists/user_list_loader.h"

namespace gk::console {
namespace {

using testing::ElementsAre;

std::vector<QString> IdsOf(const std::vector<UserRow>& rows) {
    std::vector<QString> ids;
    ids.reserve(rows.size());
    for (const UserRow& row : rows) {
        ids.push_back(row.id);
    }
    return ids;
}

UserRow User(const QString& id, bool master = false) {
    return {.id = id, .name = "Name of " + id, .master = master};
}

const auto kMaster = [](const UserRow& row) { return QVariant(row.master); };

TEST(ChangeList, IsASetDifferenceOnTheIdsWhateverTheirOrder) {
    CMembershipSnapshot<UserRow> snapshot(kMaster);
    snapshot.Take(std::vector{User("0005"), User("0002", true), User("0003")});

    // Shown masked or sorted by name, the same members are no change at all.
    EXPECT_TRUE(snapshot.Compare(std::vector{User("0003"), User("0005"), User("0002", true)}).IsEmpty());

    const ChangeList<UserRow> changes =
        snapshot.Compare(std::vector{User("0004"), User("0003", true), User("0005"), User("0001")});
    EXPECT_THAT(IdsOf(changes.removed), ElementsAre("0002"));
    EXPECT_TRUE(changes.removed.front().master);  // As it was loaded.
    EXPECT_THAT(IdsOf(changes.changed), ElementsAre("0003"));
    EXPECT_THAT(IdsOf(changes.added), ElementsAre("0001", "0004"));

    // Where only membership counts, a new master mark is no change.
    CMembershipSnapshot<UserRow> members;
    members.Take(std::vector{User("0002")});
    EXPECT_TRUE(members.Compare(std::vector{User("0002", true)}).IsEmpty());
    EXPECT_TRUE(members.Contains("0002"));
    EXPECT_FALSE(members.Contains("0003"));
}

TEST(ChangeList, TheJobHasThePhasesInTheOrderGivenAndLeavesOutEmptyOnes) {
    const ChangeList<UserRow> changes{
        .removed = {User("0002")}, .changed = {User("0003", true), User("0004"), User("0005", true)}, .added = {}};
    const auto item = [](const UserRow& row) { return BatchItem{.user = row.id, .node = 3, .value = row.master}; };
    const auto phase = [](const QString& status) { return BatchPhase{.status = status}; };
    const BatchJob job =
        ChangeListJob<UserRow>(changes, item,
                               {{.kind = ChangeKind::Removed, .phase = phase("removed")},
                                {.kind = ChangeKind::Added, .phase = phase("added")},
                                {.kind = ChangeKind::Changed,
                                 .phase = phase("revoked"),
                                 .takes = [](const UserRow& row) { return !row.master; }},
                                {.kind = ChangeKind::Changed, .phase = phase("granted"), .takes = &UserRow::master}});

    std::vector<std::pair<QString, QString>> requests;
    for (const BatchPhase& each : job.phases) {
        for (const BatchItem& request : each.items) {
            requests.emplace_back(each.status, request.user);
            EXPECT_EQ(request.node, 3);
        }
    }
    EXPECT_THAT(
        requests,
        ElementsAre(std::pair<QString, QString>("removed", "0002"), std::pair<QString, QString>("revoked", "0004"),
                    std::pair<QString, QString>("granted", "0003"), std::pair<QString, QString>("granted", "0005")));
    EXPECT_EQ(job.phases.back().items.back().value, 1);
}

}  // namespace
}  // namespace gk::console
