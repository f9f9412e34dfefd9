#include <deque>

#include <fmt/format.h>

#include "protocol/version.h"
#include "testkit/database/postgres_cluster.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

auto Entry(std::string_view userId, int action, ResultCode result) {
    return testing::Truly([=](const GKDB_SYSLOGLISTROW& row) {
        return row.userid == userId && static_cast<int>(row.logaction) == action && row.result == result;
    });
}

TEST_F(ConsolePortTest, OnlyAnOperatorsOwnCredentialLogsHimIn) {
    m_site.AddUser({.id = "0002", .password = "2222"});
    m_site.AddUser({.id = "0003", .fingers = {31, 32}, .privilege = kPowerUserPrivilege});
    const struct {
        std::string user;
        std::string credential;
        int kind;
        bool verified;
    } cases[] = {
        {"0001", "1234", 2, true}, {"0001", "12345", 2, false},         {"0001", "1234", 3, false},
        {"0001", "", 1, false},    {"0002", "2222", 2, false},          {"0003", "", 2, false},
        {"0003", "", 1, false},    {"0003", CapturedText(32), 1, true}, {"0003", CapturedText(33), 1, false},
    };
    // Each waits out the delay that failures earn.
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.user + " with " + attempt.credential.substr(0, 8));
        m_clock.Advance(30s);
        CRawConsole console = Connect();
        const ConsoleReply reply = console.Ask(PVREQ_CHECK_ADMIN, attempt.user, attempt.credential, attempt.kind);
        EXPECT_THAT(reply.Numbers(), ElementsAre(kOk, attempt.verified));
        // A failed attempt learns nothing of the user's rights.
        const GKDB_PRIVINFO rights = reply.First<GKDB_PRIVINFO>();
        EXPECT_EQ(rights.privid != 0, attempt.verified);
        if (!attempt.verified) {
            EXPECT_THAT(AsBytes(rights), testing::Each(0));
        }
        EXPECT_EQ(console.Ask(PVREQ_GET_VALID_PRIV_ID).result, attempt.verified ? kOk : GKSERVER_ERROR_AUTHFAIL);
    }
}

TEST_F(ConsolePortTest, LogInsAndTheLogOutAreRecorded) {
    const std::size_t before = SystemLog().size();
    {
        CRawConsole guesser = Connect();
        EXPECT_THAT(guesser.Ask(PVREQ_CHECK_ADMIN, "7777", "1", 2).Numbers(), ElementsAre(GKSERVER_ERROR_NOUSER));
        EXPECT_FALSE(guesser.LogIn("0001", "1"));
    }
    ASSERT_TRUE(Eventually([&] { return m_site.SystemLog().size() == before + 4; }));
    const std::vector<GKDB_SYSLOGLISTROW> log = m_site.SystemLog();
    EXPECT_THAT(std::vector(log.end() - 4, log.end()),
                ElementsAre(Entry("", 1002, GKSERVER_ERROR_AUTHFAIL), Entry("0001", 1000, kOk),
                            Entry("0001", 1004, GKSERVER_ERROR_AUTHFAIL), Entry("0001", 1001, kOk)));
}

/// Whether the attempt is still held until the clock has moved by that much, and then whether it was checked with that
/// outcome in its turn.
void ExpectTurnAfter(CManualClock& clock, CRawConsole& console, Duration wait, bool verified) {
    if (wait > Duration::zero()) {
        EXPECT_EQ(console.Await(PVREQ_CHECK_ADMIN, 100ms).result, GKPVAPI_ERROR_TIMEOUT) << "checked before its turn";
        clock.Advance(wait - 1ms);
        EXPECT_EQ(console.Await(PVREQ_CHECK_ADMIN, 100ms).result, GKPVAPI_ERROR_TIMEOUT) << "checked before its turn";
        clock.Advance(1ms);
    }
    EXPECT_THAT(console.Await(PVREQ_CHECK_ADMIN).Numbers(), ElementsAre(kOk, verified));
}

/// Waits until the server holds the attempt, which it says to the console.
void ExpectHeld(CRawConsole& console) {
    EXPECT_TRUE(console.Receive(PVMSG_BUSY_NOTICE).has_value());
}

void Attempt(CRawConsole& console, std::string_view userId, std::string_view password) {
    console.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, userId, password, CredentialKind::Password));
}

TEST_F(ConsolePortTest, FailuresOfAnAddressAndIdHoldItsAttemptsUntilTheirTurnAndAllAreChecked) {
    CRawConsole guesser = Connect();
    for (int failure = 0; failure < 5; ++failure) {
        Attempt(guesser, CSite::kManagerId, "0000");
        ExpectTurnAfter(m_clock, guesser, 0s, false);
    }
    // Guesses at other ids from the same address slow nobody.
    CRawConsole colleague = Connect();
    for (int other = 0; other < 8; ++other) {
        const std::string id = fmt::format("77{:02}", other);
        EXPECT_THAT(colleague.Ask(PVREQ_CHECK_ADMIN, id, "1", 2).Numbers(), ElementsAre(GKSERVER_ERROR_NOUSER));
    }

    // The wait doubles after each failure, up to half a minute, and the right password waits its turn and gets in.
    for (const int seconds : {1, 2, 4, 8, 16, 30, 30}) {
        SCOPED_TRACE(seconds);
        Attempt(guesser, CSite::kManagerId, "0000");
        ExpectTurnAfter(m_clock, guesser, std::chrono::seconds(seconds), false);
    }
    CRawConsole manager = Connect();
    Attempt(manager, CSite::kManagerId, CSite::kManagerPassword);
    ExpectHeld(manager);
    ExpectTurnAfter(m_clock, manager, 30s, true);

    // The success forgets the failures of the address and id.
    for (int failure = 0; failure < 5; ++failure) {
        Attempt(guesser, CSite::kManagerId, "0000");
        ExpectTurnAfter(m_clock, guesser, 0s, false);
    }
}

TEST_F(ConsolePortTest, GuessesAtOneIdFromManyAddressesAreFewAMinuteButNotWhereHeLoggedIn) {
    const auto from = [&](int address) {
        return CRawConsole(ConnectFrom(fmt::format("127.0.1.{}", address).c_str(), m_site.ConsolePort()));
    };
    for (int address = 1; address <= 10; ++address) {
        CRawConsole guesser = from(address);
        Attempt(guesser, CSite::kManagerId, "0000");
        ExpectTurnAfter(m_clock, guesser, 0s, false);
    }
    // In the order in which they came, one every fifteen seconds, however many addresses there are.
    std::deque<CRawConsole> guessers;
    Attempt(guessers.emplace_back(from(20)), CSite::kManagerId, "0000");
    ExpectTurnAfter(m_clock, guessers[0], 0s, false);
    for (int address = 21; address < 23; ++address) {
        Attempt(guessers.emplace_back(from(address)), CSite::kManagerId, "0000");
        ExpectHeld(guessers.back());
    }
    ExpectTurnAfter(m_clock, guessers[1], 15s, false);
    ExpectTurnAfter(m_clock, guessers[2], 15s, false);

    // Where he has logged in, he gets in at once.
    EXPECT_TRUE(SecondManager().Sync());
}

TEST_F(ConsolePortTest, BeforeALogInTheOptionsShowOnlyWhatALogInNeeds) {
    const GKDB_SERVEROPTION all = Options();
    ASSERT_NE(all.slogfilter, 0U);
    const GKDB_SERVEROPTION expected{.useridlen = 4, .fingercnt = 2, .userf = all.userf, .enctype = all.enctype};
    const auto shown = Connect().Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
    EXPECT_EQ(ToHex(AsBytes(shown)), ToHex(AsBytes(expected)));
}

TEST_F(ConsolePortTest, AnotherVersionIsTurnedAway) {
    EXPECT_EQ(m_console.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber + 1).result, GKSERVER_ERROR_INVALIDPVVERSION);
    m_console.Send(msg::CNetMessage(PVREQ_CONNECT_TO_SERVER).AddNumber(kVersionNumber));
    EXPECT_EQ(m_console.Await(PVREQ_CONNECT_TO_SERVER).result, GKSERVER_ERROR_INVALIDPVVERSION);
}

TEST(FirstRunTest, OnlyTheConsoleThatRegistersTheAdministratorKeepsItsRight) {
    const CSite site;
    CRawConsole installer(site.ConsolePort());
    CRawConsole lurker(site.ConsolePort());
    EXPECT_EQ(installer.Ask(PVREQ_GET_VALID_PRIV_ID).result, GKSERVER_ERROR_AUTHFAIL);
    EXPECT_EQ(installer.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_USERNOTFOUND);

    auto options = installer.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>();
    options.useridlen = 8;
    ASSERT_EQ(installer.Ask(PVREQ_SET_SYSTEM_OPTION, options).result, kOk);
    ASSERT_EQ(installer.Ask(PVREQ_REGISTER_USER_INFO, 1, SampleUser("00000002"), 0).result, kOk);
    EXPECT_EQ(lurker.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_ADMINNOTFOUND);
    EXPECT_EQ(lurker.Ask(PVREQ_START_REALTIME_EVENT).result, kOk);

    GKDB_USERINFO manager = SampleUser("00000001");
    manager.privilege = kAdminPrivilege;
    ASSERT_EQ(installer.Ask(PVREQ_REGISTER_USER_INFO, 1, manager, 0).result, kOk);
    EXPECT_EQ(installer.Ask(PVREQ_GET_USER_INFO, "00000001").result, kOk);
    site.Services().events.Publish(LiveEventKind::Login, {});
    EXPECT_EQ(lurker.Ask(PVREQ_GET_USER_INFO, "00000001").result, GKSERVER_ERROR_AUTHFAIL);
    EXPECT_THAT(lurker.TakePushes(PVMSG_REALTIME_EVENT), IsEmpty());
    EXPECT_EQ(lurker.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, kOk);
    EXPECT_TRUE(lurker.LogIn("00000001", manager.password));
}

TEST(FirstRunTest, OfConsolesThatRaceForTheFirstAdministratorOneWins) {
    const CSite site;
    std::deque<CRawConsole> consoles;
    for (int count = 0; count < 4; ++count) {
        consoles.emplace_back(site.ConsolePort()).Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber);
    }
    int number = 1000;
    for (CRawConsole& console : consoles) {
        GKDB_USERINFO manager = SampleUser(std::to_string(++number));
        manager.privilege = kAdminPrivilege;
        console.Begin(CRawConsole::Compose(PVREQ_REGISTER_USER_INFO, 1, manager, 0));
    }
    const auto won = [](CRawConsole& console) { return console.Await(PVREQ_REGISTER_USER_INFO).result == kOk; };
    EXPECT_EQ(std::ranges::count_if(consoles, won), 1);
}

TEST(ConnectionTest, TheEditionLimitsTheConsolesAndTheOptionsChooseTheirFraming) {
    for (const auto& [edition, limit] : {std::pair(0, 8), std::pair(33, 10)}) {
        const CSite site({.settings = CSettings().Set(GK_OEM_VALUE, edition),
                          .options = [](GKDB_SERVEROPTION& options) { options.enctype = 1; }});
        std::deque<CRawConsole> consoles;
        for (int count = 0; count < limit; ++count) {
            // Each sets the server up, and so keeps its place.
            const ConsoleReply connected =
                consoles.emplace_back(site.ConsolePort()).Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber);
            ASSERT_EQ(connected.result, GKSERVER_ERROR_USERNOTFOUND);
        }
        EXPECT_TRUE(CRawConsole(site.ConsolePort()).WaitUntilClosed());

        consoles.front().Begin(msg::CNetMessage(PVREQ_GET_SYSTEM_OPTION));
        EXPECT_EQ(consoles.front().PeekMode(), msg::NET_MODE_ENCRYPTED);
    }
}

// Eight places are soon taken by connections that keep them for nothing.
TEST(ConnectionTest, AConnectionThatStaysSilentOrOutWithoutALogInIsClosedButTheFirstRunIsNot) {
    CManualClock clock;
    CSite site({.clock = &clock});
    CRawConsole installer(site.ConsolePort());
    EXPECT_EQ(installer.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_USERNOTFOUND);
    site.AddManager();
    CRawConsole silent(site.ConsolePort());
    CRawConsole hesitant(site.ConsolePort());
    CRawConsole loggedIn(site.ConsolePort());
    ASSERT_EQ(hesitant.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, kOk);
    ASSERT_TRUE(loggedIn.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    // A connection's time runs from when the server takes it, which only an answer proves; a ping is no request.
    ASSERT_TRUE(silent.Sync());

    clock.Advance(std::chrono::seconds(GK_CONSOLE_SILENCE.fallback) - 1ms);
    EXPECT_TRUE(silent.Sync());
    clock.Advance(1ms);
    EXPECT_TRUE(silent.WaitUntilClosed());
    EXPECT_TRUE(hesitant.Sync());
    clock.Advance(std::chrono::seconds(GK_CONSOLE_LOGIN_WAIT.fallback - GK_CONSOLE_SILENCE.fallback));
    EXPECT_TRUE(hesitant.WaitUntilClosed());

    clock.Advance(10min);
    EXPECT_EQ(loggedIn.Ask(PVREQ_GET_VALID_PRIV_ID).result, kOk);
    EXPECT_EQ(installer.Ask(PVREQ_GET_SYSTEM_OPTION).result, kOk);
}

TEST(ConnectionTest, AConsoleLearnsThatTheDatabaseIsLostBeforeTheServerEnds) {
    CPostgresCluster cluster;
    CSite site({.settings = cluster.Settings(DatabaseKind::SqlServer)});
    site.AddManager();
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword) && console.Sync());

    cluster.Stop();
    EXPECT_EQ(console.Ask(PVREQ_GET_USER_COUNT, GKDB_USERQUERY()).result, GKDBSVR_ERR_CONNECTION_LOST);
    EXPECT_TRUE(site.WaitForExit());
}

}  // namespace
}  // namespace gk::server::console_port
