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

}  // namespace
}  // namespace gk::server
