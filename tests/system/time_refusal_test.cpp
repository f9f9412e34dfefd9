// A door refuses a user at an hour that his timezone forbids, against a real server on loopback.

#include <gmock/gmock.h>

#include "db/api/options.h"
#include "platform/file.h"
#include "testkit/base/wait.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

constexpr NodeId kDoor = 1;
constexpr std::int32_t kCard = 4711;
constexpr std::int16_t kNever = 3;

// The door learns whom it refused, so its log, the access log, its exports and the text log name him as they do a
// refusal of his finger.
TEST(TimeRefusal, NamesWhomItRefuses) {
    CSite site({.server = SiteServer::Program,
                .options =
                    [](GKDB_SERVEROPTION& options) {
                        options.use_autologtext = LogTextMode::OneFile;
                        options.logtext_path = "textlogs/access.txt";
                    },
                .start = false});
    GKTimezoneTable2 timezones = DefaultTimezoneTable();
    timezones.version = 1;
    timezones.timezones[kNever - 1].rows = {};
    ASSERT_EQ(db::GKDB_SetTimezone2(site.Handle(), &timezones, nullptr, db::kCommit), kOk);
    site.AddUsers(std::vector<UserSeed>{
        {.id = "0002", .card = kCard, .timezone = kNever, .links = {{kDoor, kLinked}}},
        {.id = "0003", .card = kCard + 1, .links = {{kDoor, kLinked}}},
    });
    site.Start();
    CVirtualTerminal& door = site.AddTerminal({.node = kDoor});

    const AuthAnswer refused = door.PresentCard(kCard);
    EXPECT_EQ(refused, (AuthAnswer{GKCOMSVR_ERR_AUTHENTICATE_FAIL, "0002"}));
    EXPECT_EQ(door.PresentCard(kCard + 1), (AuthAnswer{kOk, "0003"}));
    EXPECT_EQ(door.PresentCard(kCard + 2), (AuthAnswer{GKCOMSVR_ERR_AUTHENTICATE_FAIL, ""}));

    constexpr std::uint8_t kDenied = 2;
    ASSERT_EQ(door.UploadAccess(refused.value, AuthRequestKind::Card, kDenied), kOk);
    ASSERT_TRUE(Eventually([&] { return !site.AccessLog().empty(); }));
    EXPECT_EQ(site.AccessLog().back().userid, "0002");
    EXPECT_EQ(site.AccessLog().back().username, "User 0002");
    const auto textLog = [&] { return ReadFile(site.Home().File("textlogs/access.txt")).value_or(""); };
    EXPECT_TRUE(Eventually([&] { return textLog().find("]0002/1/") != std::string::npos; })) << textLog();
}

}  // namespace
}  // namespace gk::testkit
