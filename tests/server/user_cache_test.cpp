#include "tests/server/support.h"

namespace gk::server {
namespace {

TEST(UserCache, NeverReusesAPositionAndKeepsItsCounts) {
    fingerprint::CEngine engine;
    CUserCache users(engine);
    auto editor = users.Edit();
    const auto add = [&](std::string_view id, std::int32_t privilege, FingerNumber finger) {
        EXPECT_EQ(editor.Add({.userid = GKUserID(id), .privilege = privilege, .rfid = 7}, EnrolledText({finger})), kOk);
        editor.SetLink(id, 1, kSaved);
        return users.Find(id).value().indexPosition.value();
    };
    add("AAAA", kUserPrivilege, 1);
    const std::uint32_t freed = add("BBBB", kAdminPrivilege, 2);
    editor.SetRecord(users.Find("AAAA").value().record);
    EXPECT_EQ(users.FindByCard(7).value().record.userid, "AAAA") << "an edit keeps his place";
    EXPECT_EQ(users.Counts().administrators, 1);

    EXPECT_EQ(editor.Remove("bbbb"), kOk);
    EXPECT_GT(add("CCCC", kUserPrivilege, 3), freed);
    EXPECT_FALSE(users.FindByPosition(freed));
    editor.SetRecord({.userid = GKUserID("AAAA"), .rfid = 8});
    EXPECT_EQ(users.FindByCard(7).value().record.userid, "CCCC");
    EXPECT_EQ(editor.SetFingerprint("AAAA", ""), kOk);
    editor.SetLink("CCCC", 1, TerminalLink{.reserved = true, .saved = true});

    const UserCounts counts = users.Counts();
    EXPECT_EQ(std::tuple(counts.users, counts.administrators, counts.withFingerprint, counts.links),
              std::tuple(2, 0, 1, 2));
    EXPECT_EQ(std::pair(users.CountsOf(1).saved, users.CountsOf(1).expected), std::pair(2, 1));
    std::uint32_t indexed = 0;
    EXPECT_EQ(engine.CountIndexedUsers(indexed), kOk);
    EXPECT_EQ(indexed, 1);
}

// A terminal's list holds the users stored there when it names each of them once, in any order; a user who is
// only linked, whose link waits for his validity, or who is not stored there at all makes it another list.
TEST(UserCache, TellsWhetherAListNamesExactlyTheUsersStoredOnATerminal) {
    fingerprint::CEngine engine;
    CUserCache users(engine);
    {
        auto editor = users.Edit();
        const std::pair<const char*, std::optional<TerminalLink>> seeds[] = {
            {"0001", kSaved},       {"0002", kSaved},
            {"0003", kLinked},      {"0004", TerminalLink{.reserved = true, .saved = true}},
            {"0005", std::nullopt},
        };
        for (const auto& [id, link] : seeds) {
            ASSERT_EQ(editor.Add({.userid = GKUserID(id)}, ""), kOk);
            editor.SetLink(id, 1, link);
        }
    }
    const struct {
        std::vector<std::string_view> ids;
        std::optional<bool> exactly;
    } cases[] = {
        {{"0001", "0002"}, true},  {{"0002", "0001"}, true},  {{"0001"}, std::nullopt},  {{"0001", "0001"}, false},
        {{"0001", "0003"}, false}, {{"0001", "0004"}, false}, {{"0001", "0005"}, false}, {{"0001", "0009"}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(users.StoresExactly(1, each.ids), each.exactly) << testing::PrintToString(each.ids);
    }
    EXPECT_EQ(users.StoresExactly(2, {}), true);
}

}  // namespace
}  // namespace gk::server
