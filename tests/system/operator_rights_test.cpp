#include <functional>

#include <fmt/format.h>

#include "protocol/version.h"
#include "testkit/console/sample_requests.h"
#include "testkit/fingers/fingers.h"
#include "tests/system/operator_site.h"

namespace gk::testkit {
namespace {

using testing::ElementsAre;

constexpr std::string_view kClerk = "0005";
constexpr NodeId kDoor = 1;
constexpr std::int32_t kCard = 4711;

GKDB_USERINFO UserOf(CRawConsole& console, std::string_view id) {
    return console.Ask(PVREQ_GET_USER_INFO, id).First<GKDB_USERINFO>();
}

/// A log-in by fingerprint stands on his stored template as one by password stands on his password: replacing it, or
/// deleting it, ends the log-in and a monitor's at once, and leaves one by password as it was.
TEST(OperatorRights, ALogInByFingerprintEndsWhenHisTemplateIsReplacedOrDeleted) {
    constexpr std::string_view kFingered = "0006";
    constexpr std::string_view kPassword = "6666";
    for (const std::string& replacement : {EnrolledText({22}), std::string()}) {
        SCOPED_TRACE(replacement.empty() ? "deleted" : "replaced");
        COperatorSite site;
        site.AddUser({.id = std::string(kFingered),
                      .password = std::string(kPassword),
                      .fingers = {21},
                      .privilege = kAdminPrivilege});
        site.Start();
        CRawConsole manager = site.LogInAsManager();
        const auto byFinger = [&] {
            CRawConsole console(site.ConsolePort());
            EXPECT_THAT(
                console.Ask(PVREQ_CHECK_ADMIN, kFingered, CapturedText(21), CredentialKind::Fingerprint).Numbers(),
                testing::ElementsAre(kOk, 1));
            return console;
        };
        CRawConsole console = byFinger();
        CRawConsole monitor = byFinger();
        ASSERT_EQ(monitor.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
        CRawConsole byPassword = site.LogIn(kFingered, kPassword);

        const ByteSpan text = TextAsBytes(replacement);
        ASSERT_EQ(manager.Ask(PVREQ_UPDATE_USER_FP_DATA, kFingered, text.size(), text).result, kOk);
        EXPECT_TRUE(console.WaitUntilClosed());
        EXPECT_TRUE(monitor.WaitUntilClosed());
        EXPECT_EQ(byPassword.Ask(PVREQ_GET_USER_INFO, CSite::kManagerId).result, kOk);
    }
}

/// Without a manager the server would take the next console that connects for the first run, and let it make one.
TEST(OperatorRights, TheLastManagerStaysAManager) {
    COperatorSite site;
    site.Start();
    CRawConsole manager = site.LogInAsManager();
    GKDB_USERINFO demoted = UserOf(manager, CSite::kManagerId);
    demoted.privilege = kUserPrivilege;

    EXPECT_EQ(manager.Ask(PVREQ_DELETE_USER_INFO, CSite::kManagerId, true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(manager.Ask(PVREQ_UPDATE_USER_INFO, CSite::kManagerId, demoted).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(CRawConsole(site.ConsolePort()).Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, kOk);

    // With a second one, either may go, but not both.
    GKDB_USERINFO second = SampleUser("0002");
    second.privilege = kAdminPrivilege;
    ASSERT_EQ(manager.Ask(PVREQ_REGISTER_USER_INFO, kAdminPrivilege, second, 0).result, kOk);
    CRawConsole successor = site.LogIn("0002", second.password.View());
    EXPECT_EQ(successor.Ask(PVREQ_UPDATE_USER_INFO, CSite::kManagerId, demoted).result, kOk);
    EXPECT_EQ(successor.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(successor.Ask(PVREQ_DELETE_USER_INFO, CSite::kManagerId, true).result, kOk);
    EXPECT_EQ(successor.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, GKSERVER_ERROR_USERNOTADMIN);
    EXPECT_EQ(CRawConsole(site.ConsolePort()).Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, kOk);
}

/// Deleting an operator shuts him out as demoting him does: a clerk who may delete users deletes none of his peers or
/// of those of another privilege, but ordinary users and himself.
TEST(OperatorRights, AnOperatorIsDeletedOnlyByAManagerOrByHimself) {
    COperatorSite site;
    const std::int32_t clerks = site.AddOperator(kClerk, {.user_function = kAllFunctions});
    site.AddOperator("0006", {.user_function = kAllFunctions, .node_function = kAllFunctions});
    site.AddUser({.id = "0007", .password = "7777", .privilege = clerks});
    site.AddUser({.id = "0002", .password = "2222"});
    site.AddToScope(clerks, {"0002", "0006", "0007", CSite::kManagerId});
    site.Start();
    CRawConsole clerk = site.LogIn(kClerk);

    for (const std::string_view other : {std::string_view("0006"), std::string_view("0007"), CSite::kManagerId}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO, other, true).result, GKSERVER_ERROR_USERNOTADMIN);
        EXPECT_EQ(clerk.Ask(PVREQ_CHECK_USER_EXIST, other).Numbers(), (std::vector<std::uint32_t>{kOk, 1}));
    }
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO, "0002", true).result, kOk);
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO, kClerk, true).result, kOk);
}

/// Whatever a log-in stood on ends it and its connection as soon as the change is stored, as a deletion does: a monitor
/// that only listens gets no further event. Rights that are added leave it as it was.
TEST(OperatorRights, AChangedStandingEndsTheSession) {
    using Change = std::function<ResultCode(CRawConsole & manager)>;
    const auto changeUser = [](std::function<void(GKDB_USERINFO&)> change) -> Change {
        return [change](CRawConsole& manager) {
            GKDB_USERINFO user = UserOf(manager, kClerk);
            change(user);
            return manager.Ask(PVREQ_UPDATE_USER_INFO, kClerk, user).result;
        };
    };
    const OleDate now = SystemClock().LocalNow();
    std::int32_t privilege = 0;
    const std::pair<const char*, Change> cases[] = {
        {"masks",
         [&privilege](CRawConsole& manager) {
             auto rights = manager.Ask(PVREQ_GET_PRIV_INFO, privilege).First<GKDB_PRIVINFO>();
             rights.user_function = static_cast<std::uint32_t>(Right::Edit);
             return manager.Ask(PVREQ_UPDATE_PRIV_INFO, rights).result;
         }},
        {"masks through the request for a user's privilege",
         [&privilege](CRawConsole& manager) {
             auto rights = manager.Ask(PVREQ_GET_PRIV_INFO, privilege).First<GKDB_PRIVINFO>();
             rights.user_function = static_cast<std::uint32_t>(Right::Edit);
             return manager.Ask(PVREQ_UPDATE_USER_PRIVILEGE, privilege, rights).result;
         }},
        {"privilege deleted",
         [&privilege](CRawConsole& manager) { return manager.Ask(PVREQ_DELETE_PRIV_INFO, privilege, true).result; }},
        {"deleted", [](CRawConsole& manager) { return manager.Ask(PVREQ_DELETE_USER_INFO, kClerk, true).result; }},
        {"password", changeUser([](GKDB_USERINFO& user) { user.password = "6666"; })},
        {"validity ends", changeUser([now](GKDB_USERINFO& user) { user.expdate = now - std::chrono::hours(24); })},
        {"validity prolonged", changeUser([](GKDB_USERINFO& user) { user.expdate = At(3000, 1, 1); })},
    };

    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        COperatorSite site;
        privilege = site.AddOperator(kClerk, {.user_function = static_cast<std::uint32_t>(Right::View)});
        site.AddUser({.id = "0002", .card = kCard, .links = {{kDoor, kLinked}}});
        site.Start();
        CVirtualTerminal& door = site.AddTerminal({.node = kDoor});
        CRawConsole manager = site.LogInAsManager();
        CRawConsole clerk = site.LogIn(kClerk);
        CRawConsole monitor = site.LogIn(kClerk);
        ASSERT_EQ(monitor.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
        ASSERT_EQ(clerk.Ask(PVREQ_GET_USER_INFO, CSite::kManagerId).result, kOk);

        ASSERT_EQ(change(manager), kOk);
        ASSERT_EQ(door.PresentCard(kCard).value, "0002");
        ASSERT_EQ(door.UploadAccess("0002", AuthRequestKind::Card), kOk);
        EXPECT_TRUE(monitor.WaitUntilClosed());
        EXPECT_THAT(monitor.TakePushes(PVMSG_REALTIME_EVENT), testing::IsEmpty());
        EXPECT_TRUE(clerk.WaitUntilClosed());
        EXPECT_TRUE(manager.Sync());
    }

    COperatorSite site;
    privilege = site.AddOperator(kClerk, {.user_function = static_cast<std::uint32_t>(Right::View)});
    site.Start();
    CRawConsole manager = site.LogInAsManager();
    CRawConsole clerk = site.LogIn(kClerk);
    auto rights = manager.Ask(PVREQ_GET_PRIV_INFO, privilege).First<GKDB_PRIVINFO>();
    rights.user_function = kAllFunctions;
    ASSERT_EQ(manager.Ask(PVREQ_UPDATE_PRIV_INFO, rights).result, kOk);
    EXPECT_EQ(clerk.Ask(PVREQ_GET_USER_INFO, CSite::kManagerId).result, kOk);
    EXPECT_EQ(clerk.Ask(PVREQ_DELETE_USER_INFO, "0007", true).result, GKSERVER_ERROR_USERNOTADMIN)
        << "until he logs in again, he has the rights that he had";
}

TEST(OperatorRights, HisOwnNewPasswordEndsOnlyHisOtherSessions) {
    COperatorSite site;
    site.AddOperator(kClerk, {.user_function = static_cast<std::uint32_t>(Right::Edit | Right::View)});
    site.Start();
    CRawConsole here = site.LogIn(kClerk);
    CRawConsole elsewhere = site.LogIn(kClerk);

    GKDB_USERINFO own = UserOf(here, kClerk);
    own.password = "6666";
    ASSERT_EQ(here.Ask(PVREQ_UPDATE_USER_INFO, kClerk, own).result, kOk);
    EXPECT_EQ(here.Ask(PVREQ_GET_USER_INFO, kClerk).result, kOk);
    EXPECT_TRUE(elsewhere.WaitUntilClosed());
    EXPECT_TRUE(site.LogIn(kClerk, "6666").Sync());
}

TEST(OperatorRights, NobodyLogsInOutsideHisValidity) {
    COperatorSite site;
    site.AddUser({.id = "0006", .password = "6666", .privilege = kPowerUserPrivilege, .validUntil = At(2020, 1, 1)});
    site.AddUser({.id = "0007", .password = "7777", .privilege = kPowerUserPrivilege, .validFrom = At(2990, 1, 1)});
    site.AddUser({.id = "0008", .password = "8888", .privilege = kPowerUserPrivilege});
    site.Start();

    CRawConsole console(site.ConsolePort());
    EXPECT_THAT(console.Ask(PVREQ_CHECK_ADMIN, "0006", "6666", CredentialKind::Password).Numbers(),
                ElementsAre(GKSERVER_ERROR_USEREXPIRED));
    EXPECT_EQ(console.Ask(PVREQ_GET_USER_INFO, "0008").result, GKSERVER_ERROR_AUTHFAIL);
    EXPECT_THAT(console.Ask(PVREQ_CHECK_ADMIN, "0007", "7777", CredentialKind::Password).Numbers(),
                ElementsAre(GKSERVER_ERROR_USEREXPIRED));
    // A wrong password learns nothing of the validity.
    EXPECT_THAT(console.Ask(PVREQ_CHECK_ADMIN, "0006", "0000", CredentialKind::Password).Numbers(),
                ElementsAre(kOk, 0));
    EXPECT_TRUE(console.LogIn("0008", "8888"));
}

/// A door's connection, its sensor, users' fingerprint images and other users' messages are not for any operator.
TEST(OperatorRights, EachRequestNeedsItsRight) {
    GKDB_CUSTOMMESSAGE othersMessage{.userid = FixedText<16>("0002"), .targetdate = At(2030, 1, 1)};
    othersMessage.lines[0] = {.number = 1, .text = FixedText<16>("Hello")};
    GKDB_CUSTOMMESSAGE ownMessage = othersMessage;
    ownMessage.userid = kClerk;
    const msg::CNetMessage deleteOthers = CRawConsole::Compose(PVREQ_DELETE_MESSAGE_INFO, "0002", "");

    const struct {
        msg::CNetMessage request;
        GKDB_PRIVINFO rights;  ///< Of an operator to whom it is allowed.
    } cases[] = {
        {CRawConsole::Compose(PVREQ_CAPTURE_FP_IMAGE, kDoor),
         {.user_function = static_cast<std::uint32_t>(Right::Register)}},
        {CRawConsole::Compose(PVREQ_CAPTURE_FP_IMAGE, kDoor),
         {.user_function = static_cast<std::uint32_t>(Right::Edit)}},
        {CRawConsole::Compose(PVREQ_GET_USER_FP_IMAGE, "0002", 1),
         {.user_function = static_cast<std::uint32_t>(Right::View)}},
        {CRawConsole::Compose(PVREQ_REGISTER_CUSTOM_MESSAGE, othersMessage),
         {.user_function = static_cast<std::uint32_t>(Right::Edit)}},
        {CRawConsole::Compose(PVREQ_UPDATE_CUSTOM_MESSAGE, othersMessage),
         {.user_function = static_cast<std::uint32_t>(Right::Edit)}},
        {deleteOthers, {.user_function = static_cast<std::uint32_t>(Right::Edit)}},
        // Last, as the door goes with it.
        {CRawConsole::Compose(PVREQ_DISCONNECT_NODE, kDoor),
         {.node_function = static_cast<std::uint32_t>(Right::Edit)}},
    };

    COperatorSite site;
    site.AddUser({.id = "0002", .password = "2222"});
    site.AddOperator("0005", {});
    site.RegisterTerminal({.node = kDoor});
    for (std::size_t entitled = 0; entitled < std::size(cases); ++entitled) {
        site.AddToScope(site.AddOperator(fmt::format("{:04}", 10 + entitled), cases[entitled].rights), {"0002"},
                        {kDoor});
    }
    site.Start();
    const CVirtualTerminal& door = site.AddTerminal({.node = kDoor});
    CRawConsole manager = site.LogInAsManager();
    ASSERT_EQ(manager.Ask(PVREQ_SET_USER_FP_IMAGE, "0002", 1, 2, 2, Bytes(4)).result, kOk);
    ASSERT_EQ(manager.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, othersMessage).result, kOk);

    CRawConsole nobody = site.LogIn("0005");
    for (std::size_t entitled = 0; entitled < std::size(cases); ++entitled) {
        SCOPED_TRACE(fmt::format("{:#x}", cases[entitled].request.GetId()));
        EXPECT_EQ(nobody.Ask(cases[entitled].request).result, GKSERVER_ERROR_USERNOTADMIN);
        EXPECT_TRUE(door.IsConnected());
        const ResultCode allowed = site.LogIn(fmt::format("{:04}", 10 + entitled)).Ask(cases[entitled].request).result;
        EXPECT_NE(allowed, GKSERVER_ERROR_USERNOTADMIN);
        EXPECT_NE(allowed, GKSERVER_ERROR_AUTHFAIL);
    }

    // His own messages, and the live events for the monitor, are any operator's.
    EXPECT_EQ(nobody.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, ownMessage).result, kOk);
    EXPECT_EQ(nobody.Ask(PVREQ_UPDATE_CUSTOM_MESSAGE, ownMessage).result, kOk);
    EXPECT_EQ(nobody.Ask(PVREQ_DELETE_MESSAGE_INFO, kClerk, "").result, kOk);
    EXPECT_EQ(nobody.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);
}

}  // namespace
}  // namespace gk::testkit
