// Strangers and operators of few rights against the console port of a real server on loopback.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "protocol/version.h"
#include "testkit/console/raw_console.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

using namespace std::chrono_literals;
using testing::Each;

constexpr std::string_view kOperatorId = "0009";
constexpr std::string_view kOperatorPassword = "5555";
constexpr std::int32_t kOperatorPrivilege = 5;

/// A site whose server runs as a program, with the manager, an operator without any right, and a user with a card on
/// terminal 1.
class ConsoleIntruders : public testing::Test {
protected:
    ConsoleIntruders() {
        m_site.AddManager();
        m_site.AddUser({.id = "0002", .card = kCard, .links = {{1, kLinked}}});
        m_site.Start();
        CRawConsole manager = Manager();
        const GKDB_PRIVINFO none{.privid = kOperatorPrivilege, .privname = FixedText<20>("Nothing")};
        EXPECT_EQ(manager.Ask(PVREQ_REGISTER_PRIV_INFO, none).result, kOk);
        GKDB_USERINFO user = SampleUser(kOperatorId);
        user.password = kOperatorPassword;
        user.privilege = kOperatorPrivilege;
        EXPECT_EQ(manager.Ask(PVREQ_REGISTER_USER_INFO, 1, user, 0).result, kOk);
    }

    CRawConsole Manager() const {
        CRawConsole console(m_site.ConsolePort());
        EXPECT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
        return console;
    }

    bool ServerRuns() const { return RunningServer(m_site.Home()).has_value(); }

    static constexpr std::int32_t kCard = 4711;
    CSite m_site{{.server = SiteServer::Program,
                  .settings = CSettings().Set(GK_CONSOLE_SILENCE, 1).Set(GK_CONSOLE_LOGIN_WAIT, 3),
                  .start = false}};
};

TEST_F(ConsoleIntruders, AnOperatorWithoutRightsCannotEndTheServerWithAnUnknownSortOrderOrKey) {
    CRawConsole console(m_site.ConsolePort());
    ASSERT_TRUE(console.LogIn(kOperatorId, kOperatorPassword));
    const GKDB_GROUPQUERY badOrder{.sortorder = SortOrder{2}};
    const GKDB_GROUPQUERY badKey{.sortkey = GroupSortKey{7}};
    const GKDB_MESSAGEQUERY badMessageOrder{.sortorder = SortOrder{-1}};
    const GKDB_MESSAGEQUERY badMessageKey{.sortkey = MessageSortKey{2}};
    const msg::CNetMessage requests[] = {
        CRawConsole::Compose(PVREQ_GET_PRIV_COUNT, badOrder),
        CRawConsole::Compose(PVREQ_GET_PRIV_LIST, badOrder, 0, 10),
        CRawConsole::Compose(PVREQ_GET_GROUP_COUNT, badOrder),
        CRawConsole::Compose(PVREQ_GET_GROUP_COUNT, badKey),
        CRawConsole::Compose(PVREQ_GET_MESSAGE_COUNT, badMessageOrder),
        CRawConsole::Compose(PVREQ_GET_MESSAGE_LIST, badMessageKey, 0, 10),
    };
    for (const msg::CNetMessage& request : requests) {
        EXPECT_EQ(console.Ask(request).result, GKDBSVR_ERR_INVALID_PARAM) << request;
    }
    EXPECT_EQ(console.Ask(PVREQ_GET_PRIV_COUNT, GKDB_GROUPQUERY()).result, kOk);
    EXPECT_TRUE(ServerRuns());
    CVirtualTerminal& door = m_site.AddTerminal();
    EXPECT_EQ(door.PresentCard(kCard).value, "0002");
}

/// Whether the attempt is checked and verified, within the patience.
bool LogsIn(CRawConsole& console, std::string_view userId, std::string_view password, Duration patience) {
    console.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, userId, password, CredentialKind::Password));
    return console.Await(PVREQ_CHECK_ADMIN, patience).Numbers() == std::vector<std::uint32_t>{kOk, 1};
}

/// How the manager fared, trying to log in again once a second as an operator does by hand.
struct Retries {
    bool inside = false;
    int tries = 0;
    int unanswered = 0;  ///< Connected, but not logged in.
    int refused = 0;     ///< Not even connected.
    std::chrono::milliseconds waited{};

    std::string Said() const {
        return fmt::format("{} tries in {} ms: {} not logged in, {} refused", tries, waited.count(), unanswered,
                           refused);
    }
};

/// Tries `logIn` on a new connection each second until it succeeds or `within` has passed.
Retries RetryUntilInside(std::uint16_t port, Duration within, const std::function<bool(CRawConsole&)>& logIn) {
    Retries retries;
    const auto start = std::chrono::steady_clock::now();
    for (; !retries.inside && std::chrono::steady_clock::now() - start < within; ++retries.tries) {
        try {
            CRawConsole manager(port);
            retries.inside = logIn(manager);
            if (!retries.inside) ++retries.unanswered;
        } catch (const std::system_error&) {
            ++retries.refused;
        }
        if (!retries.inside) std::this_thread::sleep_for(1s);
    }
    retries.waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return retries;
}

/// Guesses at the manager's password on a few connections, the next guess 50 ms after each answer, and connects again
/// when the server hangs up. Counts the guesses that were checked.
class CGuesser {
public:
    CGuesser(std::uint16_t port, std::string address, int connections) {
        for (int connection = 0; connection < connections; ++connection) {
            m_threads.emplace_back([=, this](const std::stop_token& stop) { Guess(port, address, stop); });
        }
    }

    int Checked() const { return m_checked; }

private:
    void Guess(std::uint16_t port, const std::string& address, const std::stop_token& stop) {
        std::optional<CRawConsole> console;
        for (int guess = 0; !stop.stop_requested(); ++guess, std::this_thread::sleep_for(50ms)) {
            try {
                if (!console) console.emplace(ConnectFrom(address.c_str(), port));
            } catch (const std::system_error&) {
                continue;  // Refused: the port is full.
            }
            console->Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, CSite::kManagerId, std::to_string(guess),
                                                CredentialKind::Password));
            while (!stop.stop_requested()) {
                const ConsoleReply reply = console->Await(PVREQ_CHECK_ADMIN, 200ms);
                if (reply.result == kOk) ++m_checked;
                if (reply.result != GKPVAPI_ERROR_TIMEOUT) break;
                if (console->WaitUntilClosed(Duration::zero())) {
                    console.reset();
                    break;
                }
            }
        }
    }

    std::atomic<int> m_checked = 0;
    std::vector<std::jthread> m_threads;
};

/// A stranger at the operators' own address, such as the gateway that consoles come through, guesses the manager's
/// password as fast as he can: guesses at other ids from there slow nobody, and the manager, where he has logged in
/// before, gets in within the longest wait, however the stranger goes on.
void ExpectTheOperatorsGetInPastTheStranger(const CSite& site) {
    constexpr Duration kLongestWait = 30s;
    const CGuesser stranger(site.ConsolePort(), "127.0.0.1", 3);
    // Five at once, then a few after one second and after eight: from then on each turn is half a minute away.
    EXPECT_TRUE(Eventually([&] { return stranger.Checked() >= 9; }, 20s));

    CRawConsole colleague(site.ConsolePort());
    EXPECT_TRUE(LogsIn(colleague, kOperatorId, kOperatorPassword, 2s));

    CRawConsole manager(site.ConsolePort());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(LogsIn(manager, CSite::kManagerId, CSite::kManagerPassword, kLongestWait + 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLongestWait + 2s);
    // A turn checks at most one guess of each connection, and only a few turns come before the longest wait.
    EXPECT_LE(stranger.Checked(), 5 + 3 * 5);
}

TEST_F(ConsoleIntruders, AStrangerAtTheOperatorsAddressSlowsThemButNeverKeepsThemOut) {
    ExpectTheOperatorsGetInPastTheStranger(m_site);
}

// The server remembers where its operators have logged in, so after a restart the manager's attempts from his own
// address still wait only for their own turn, and not behind the guesses at his id from everywhere else.
TEST_F(ConsoleIntruders, AfterARestartTheStrangersStillNeverKeepTheOperatorsOut) {
    m_site.Stop();
    m_site.Start();
    std::vector<std::unique_ptr<CGuesser>> strangers;
    for (int address = 1; address <= 20; ++address) {
        const std::string from = fmt::format("127.0.3.{}", address);
        strangers.push_back(std::make_unique<CGuesser>(m_site.ConsolePort(), from, 1));
    }
    ExpectTheOperatorsGetInPastTheStranger(m_site);
}

// The manager's attempt waits for its turn while a stranger from the same address fills the room for connections that
// have not logged in with connections that come and go: the waiting attempt keeps its place, is checked in its turn and
// gets in.
TEST_F(ConsoleIntruders, AnAttemptThatWaitsForItsTurnKeepsItsPlace) {
    constexpr int kWaitingRoom = 2 * 8;
    {
        // Eight failures: the next turn of the manager's id from here is eight seconds away.
        CRawConsole guesser(m_site.ConsolePort());
        for (int failure = 0; failure < 8; ++failure) {
            ASSERT_FALSE(LogsIn(guesser, CSite::kManagerId, "0000", 10s));
        }
    }
    CRawConsole manager(m_site.ConsolePort());
    manager.Begin(
        CRawConsole::Compose(PVREQ_CHECK_ADMIN, CSite::kManagerId, CSite::kManagerPassword, CredentialKind::Password));
    ASSERT_TRUE(manager.Receive(PVMSG_BUSY_NOTICE).has_value());

    std::deque<CRawConsole> squatters;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 4s) {
        try {
            squatters.emplace_back(m_site.ConsolePort());
        } catch (const std::system_error&) {
            // Refused: the port is full.
        }
        if (squatters.size() > kWaitingRoom) squatters.pop_front();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_THAT(manager.Await(PVREQ_CHECK_ADMIN, 10s).Numbers(), testing::ElementsAre(kOk, 1));
    EXPECT_EQ(manager.Ask(PVREQ_GET_VALID_PRIV_ID).result, kOk);
}

// Operators without any right hold every place, while strangers at the manager's own address keep more connections
// than there are places, whose attempts at his id always wait for their turn: the manager still connects, waits at
// most the longest wait and gets in.
TEST_F(ConsoleIntruders, AttemptsThatAlwaysWaitForTheirTurnKeepNoManagerOut) {
    constexpr Duration kLongestWait = 30s;
    std::deque<CRawConsole> operators;
    for (int place = 0; place < 8; ++place) {
        ASSERT_TRUE(operators.emplace_back(m_site.ConsolePort()).LogIn(kOperatorId, kOperatorPassword));
    }
    const CGuesser stranger(m_site.ConsolePort(), "127.0.0.1", 9);
    ASSERT_TRUE(Eventually([&] { return stranger.Checked() >= 9; }, 20s));
    // Until every guess waits for a turn seconds away.
    std::this_thread::sleep_for(2s);

    const auto start = std::chrono::steady_clock::now();
    CRawConsole manager(m_site.ConsolePort());
    EXPECT_TRUE(LogsIn(manager, CSite::kManagerId, CSite::kManagerPassword, kLongestWait + 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLongestWait + 2s);
    EXPECT_EQ(manager.Ask(PVREQ_GET_VALID_PRIV_ID).result, kOk);
}

// Made-up ids have nothing to guess: each attempt is answered at once, and none waits for a turn.
TEST_F(ConsoleIntruders, AttemptsAtIdsThatNobodyHasNeverWait) {
    CRawConsole stranger(m_site.ConsolePort());
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < 20; ++attempt) {
        EXPECT_EQ(stranger.Ask(PVREQ_CHECK_ADMIN, "4242", "0000", CredentialKind::Password).result,
                  GKSERVER_ERROR_NOUSER);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
}

// Strangers at many addresses guess at the manager's password, each with the free guesses of his address: all
// together they get a few checks, however many addresses they have.
TEST_F(ConsoleIntruders, GuessesFromManyAddressesAtOneIdAreFewAltogether) {
    const auto checked = [&] {
        return std::ranges::count_if(m_site.SystemLog(), [](const GKDB_SYSLOGLISTROW& row) {
            return row.logaction == SystemAction::OperatorPasswordChecked && row.userid == CSite::kManagerId &&
                   row.result == GKSERVER_ERROR_AUTHFAIL;
        });
    };
    constexpr int kAddresses = 40;
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::unique_ptr<CGuesser>> strangers;
        for (int address = 1; address <= kAddresses; ++address) {
            const std::string from = fmt::format("127.0.2.{}", address);
            strangers.push_back(std::make_unique<CGuesser>(m_site.ConsolePort(), from, 1));
        }
        std::this_thread::sleep_for(5s);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    // Ten free, then one every fifteen seconds.
    EXPECT_LE(checked(), 10 + seconds.count() / 15 + 1) << seconds.count() << " s";

    // Where the manager has logged in, they do not slow him.
    CRawConsole manager(m_site.ConsolePort());
    EXPECT_TRUE(LogsIn(manager, CSite::kManagerId, CSite::kManagerPassword, 5s));
}

/// Counts the manager's wrong passwords that were checked, as the system log has them.
std::int64_t CheckedGuessesAtTheManager(const CSite& site) {
    return std::ranges::count_if(site.SystemLog(), [](const GKDB_SYSLOGLISTROW& row) {
        return row.logaction == SystemAction::OperatorPasswordChecked && row.userid == CSite::kManagerId &&
               row.result == GKSERVER_ERROR_AUTHFAIL;
    });
}

/// Holds the room for connections that have not logged in with attempts from the address at the manager's password,
/// each waiting for the turn of its address and id, and renews those that are answered. Meanwhile, when `silent`, it
/// connects every 20 ms without a word, so that the newest waiting attempt gives way.
class CRoomFiller {
public:
    CRoomFiller(std::uint16_t port, std::string address, bool silent) {
        m_thread = std::jthread([=, this](const std::stop_token& stop) {
            constexpr std::size_t kRoom = 2 * 8;
            std::deque<CRawConsole> attempts;
            std::optional<CRawConsole> bare;
            for (int guess = 0; !stop.stop_requested(); ++guess) {
                std::erase_if(attempts, [](CRawConsole& console) {
                    return console.Await(PVREQ_CHECK_ADMIN, Duration::zero()).result != GKPVAPI_ERROR_TIMEOUT ||
                           console.WaitUntilClosed(Duration::zero());
                });
                try {
                    if (attempts.size() < kRoom) {
                        CRawConsole& console = attempts.emplace_back(ConnectFrom(address.c_str(), port));
                        console.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, CSite::kManagerId,
                                                           "x" + std::to_string(guess), CredentialKind::Password));
                        continue;
                    }
                    if (silent) {
                        // Alone, so that no silent connection of his own gives way in place of an attempt.
                        bare.reset();
                        std::this_thread::sleep_for(5ms);
                        bare.emplace(ConnectFrom(address.c_str(), port));
                    }
                } catch (const std::system_error&) {
                    // Refused: the port is full.
                }
                std::this_thread::sleep_for(silent ? 20ms : 100ms);
            }
        });
    }

private:
    std::jthread m_thread;
};

// A stranger at the manager's own address and id keeps the room for connections that have not logged in full of
// attempts that wait for the pair's turn, and connects without a word every 20 ms. There the two cannot be told apart,
// and the newest attempt gives way, so the manager may not get in while the room is held; once the stranger lets go,
// the manager's next attempt waits for the pair's next turn, half a minute away at most, and is checked.
TEST_F(ConsoleIntruders, AStrangerWhoHoldsTheRoomAtTheManagersOwnAddressAndIdKeepsHimOutNoLongerThanHeHoldsIt) {
    {
        // Eight failures: the next turn of the manager's id from here is eight seconds away.
        CRawConsole guesser(m_site.ConsolePort());
        for (int failure = 0; failure < 8; ++failure) {
            ASSERT_FALSE(LogsIn(guesser, CSite::kManagerId, "0000", 10s));
        }
    }
    // Long enough for the pair's longest wait between turns.
    const auto logIn = [](CRawConsole& console) {
        return LogsIn(console, CSite::kManagerId, CSite::kManagerPassword, 40s);
    };
    Retries meanwhile;
    {
        const CRoomFiller stranger(m_site.ConsolePort(), "127.0.0.1", /*silent=*/true);
        std::this_thread::sleep_for(2s);
        meanwhile = RetryUntilInside(m_site.ConsolePort(), 20s, logIn);
    }
    if (meanwhile.inside) return;
    const Retries afterwards = RetryUntilInside(m_site.ConsolePort(), 40s, logIn);
    EXPECT_TRUE(afterwards.inside) << "while the room was held " << meanwhile.Said() << "; afterwards "
                                   << afterwards.Said();
    EXPECT_EQ(afterwards.tries, 1) << afterwards.Said();
}

// The same stranger, with the room for connections that have not logged in full of his attempts at the manager's own
// address and id, has each of them checked at the pair's turn, and no more: at most the room's size a turn.
TEST_F(ConsoleIntruders, AStrangerWhoHoldsTheRoomAtTheManagersOwnAddressAndIdHasAtMostTheRoomCheckedEachTurn) {
    const auto before = CheckedGuessesAtTheManager(m_site);
    const auto start = std::chrono::steady_clock::now();
    {
        const CRoomFiller stranger(m_site.ConsolePort(), "127.0.0.1", /*silent=*/false);
        std::this_thread::sleep_for(60s);
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const auto checked = CheckedGuessesAtTheManager(m_site) - before;
    // Five free, then the room at each turn: the first a second later, and once the room has failed together, each
    // half a minute after the last.
    constexpr std::int64_t kRoom = 2 * 8;
    EXPECT_LE(checked, 5 + kRoom * (2 + seconds.count() / 30)) << checked << " checked in " << seconds.count() << " s";
}

// A stranger at the manager's own address, guessing at another id, connects every millisecond and begins an attempt
// on each new connection. The manager, tens of milliseconds away behind the same gateway, asks the version before he
// logs in as every console does, and tries again each second: guesses at another id must not keep him out.
TEST_F(ConsoleIntruders, AFloodOfAttemptsAtAnotherIdFromTheManagersAddressDoesNotKeepHimOut) {
    {
        CRawConsole guesser(m_site.ConsolePort());
        for (int failure = 0; failure < 8; ++failure) {
            ASSERT_FALSE(LogsIn(guesser, kOperatorId, "0000", 10s));
        }
    }
    std::atomic<int> connected = 0;
    std::jthread stranger([port = m_site.ConsolePort(), &connected](const std::stop_token& stop) {
        std::deque<CRawConsole> attempts;
        for (int guess = 0; !stop.stop_requested(); ++guess) {
            try {
                if (attempts.size() >= 40) attempts.pop_front();
                CRawConsole& console = attempts.emplace_back(ConnectFrom("127.0.0.1", port));
                console.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, kOperatorId, "x" + std::to_string(guess),
                                                   CredentialKind::Password));
                ++connected;
            } catch (const std::system_error&) {
                // Refused: the port is full.
            }
            std::this_thread::sleep_for(1ms);
        }
    });
    std::this_thread::sleep_for(2s);

    const Retries manager = RetryUntilInside(m_site.ConsolePort(), 60s, [](CRawConsole& console) {
        std::this_thread::sleep_for(50ms);  // As far as a console behind a gateway is.
        return console.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result == kOk &&
               LogsIn(console, CSite::kManagerId, CSite::kManagerPassword, 35s);
    });
    EXPECT_TRUE(manager.inside) << manager.Said() << "; the stranger connected " << connected.load() << " times";
}

// Strangers at 200 addresses guess at the manager's password for a minute: all together they get no more than the ten
// free checks and four a minute, and the manager, at his own address, gets in while they go on.
TEST_F(ConsoleIntruders, StrangersAtTwoHundredAddressesGetFewGuessesAndTheManagerGetsInMeanwhile) {
    const auto before = CheckedGuessesAtTheManager(m_site);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<CGuesser>> strangers;
    for (int address = 1; address <= 200; ++address) {
        const std::string from = fmt::format("127.0.{}.{}", 10 + address / 100, 1 + address % 100);
        strangers.push_back(std::make_unique<CGuesser>(m_site.ConsolePort(), from, 1));
    }
    std::this_thread::sleep_for(20s);
    const Retries manager = RetryUntilInside(m_site.ConsolePort(), 30s, [](CRawConsole& console) {
        return LogsIn(console, CSite::kManagerId, CSite::kManagerPassword, 10s);
    });
    EXPECT_TRUE(manager.inside) << manager.Said();
    std::this_thread::sleep_for(60s - (std::chrono::steady_clock::now() - start));
    strangers.clear();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    const auto checked = CheckedGuessesAtTheManager(m_site) - before;
    EXPECT_LE(checked, 10 + seconds.count() / 15 + 1) << seconds.count() << " s";
    EXPECT_TRUE(ServerRuns());
}

// With every place held, an operator's right password does not get him in, and he must not be told that it was wrong:
// the server tells him that it is full, or hangs up as it does on a console beyond its places, and the system log does
// not record a log-in that did not happen.
TEST_F(ConsoleIntruders, AnOperatorBeyondThePlacesIsHungUpOnAndNotToldThatHisPasswordIsWrong) {
    constexpr int kPlaces = 8;
    std::deque<CRawConsole> operators;
    for (int place = 0; place < kPlaces; ++place) {
        ASSERT_TRUE(operators.emplace_back(m_site.ConsolePort()).LogIn(kOperatorId, kOperatorPassword));
    }
    const auto checks = [&](ResultCode result) {
        return std::ranges::count_if(m_site.SystemLog(), [&](const GKDB_SYSLOGLISTROW& row) {
            return row.logaction == SystemAction::OperatorPasswordChecked && row.userid == kOperatorId &&
                   row.result == result;
        });
    };
    ASSERT_TRUE(Eventually([&] { return checks(kOk) == kPlaces; }));

    CRawConsole another(m_site.ConsolePort());
    const ConsoleReply reply = another.Ask(PVREQ_CHECK_ADMIN, kOperatorId, kOperatorPassword, CredentialKind::Password);
    EXPECT_THAT(reply.Numbers(), testing::Not(testing::ElementsAre(kOk, 0)));
    EXPECT_TRUE(another.WaitUntilClosed(5s));
    EXPECT_TRUE(Eventually([&] { return checks(GKSERVER_ERROR_AUTHFAIL) == 1; }));
    EXPECT_EQ(checks(kOk), kPlaces) << "a log-in that took no place";
}

// An attempt that waits for its turn is checked against the operator as he is at its turn: a guess at a password that
// was changed meanwhile, or of one who was deleted or made an ordinary user, is no match.
TEST_F(ConsoleIntruders, AnAttemptThatWaitsIsCheckedAgainstTheOperatorAsHeIsAtItsTurn) {
    CRawConsole manager = Manager();
    const struct {
        const char* id;
        std::function<ResultCode(GKDB_USERINFO&)> change;
        std::vector<std::uint32_t> answer;
    } cases[] = {
        {"0011",
         [&](GKDB_USERINFO& user) {
             user.password = "6666";
             return manager.Ask(PVREQ_UPDATE_USER_INFO, user.userid.View(), user).result;
         },
         {kOk, 0}},
        {"0012",
         [&](GKDB_USERINFO& user) {
             user.privilege = kUserPrivilege;
             return manager.Ask(PVREQ_UPDATE_USER_INFO, user.userid.View(), user).result;
         },
         {kOk, 0}},
        {"0013",
         [&](const GKDB_USERINFO& user) { return manager.Ask(PVREQ_DELETE_USER_INFO, user.userid.View(), 1).result; },
         {GKSERVER_ERROR_NOUSER}},
    };
    for (const auto& each : cases) {
        GKDB_USERINFO user = SampleUser(each.id);
        user.password = kOperatorPassword;
        user.privilege = kOperatorPrivilege;
        ASSERT_EQ(manager.Ask(PVREQ_REGISTER_USER_INFO, 1, user, 0).result, kOk);
        CRawConsole guesser(m_site.ConsolePort());
        for (int failure = 0; failure < 5; ++failure)
            ASSERT_FALSE(LogsIn(guesser, each.id, "0000", 2s));

        // The sixth waits a second for its turn, with the password that holds when it comes.
        CRawConsole late(m_site.ConsolePort());
        late.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, each.id, kOperatorPassword, CredentialKind::Password));
        ASSERT_TRUE(late.Receive(PVMSG_BUSY_NOTICE).has_value()) << each.id;
        ASSERT_EQ(each.change(user), kOk) << each.id;
        const ConsoleReply reply = late.Await(PVREQ_CHECK_ADMIN, 5s);
        EXPECT_EQ(reply.Numbers(), each.answer) << each.id;
    }
}

TEST_F(ConsoleIntruders, AFailedLogInLearnsNoRights) {
    CRawConsole console(m_site.ConsolePort());
    const ConsoleReply reply = console.Ask(PVREQ_CHECK_ADMIN, CSite::kManagerId, "4321", 2);
    ASSERT_THAT(reply.Numbers(), testing::ElementsAre(kOk, 0));
    EXPECT_THAT(AsBytes(reply.First<GKDB_PRIVINFO>()), Each(0));
}

TEST_F(ConsoleIntruders, TheBulkDeletionOfAConsoleThatGoesEndsWithIt) {
    CVirtualTerminal& door = m_site.AddTerminal();
    {
        CRawConsole deleting = Manager();
        ASSERT_EQ(deleting.Ask(PVREQ_DELETE_USER_INFO_SE, true, 1).result, kOk);
        EXPECT_EQ(door.PresentCard(kCard).result, GKCOMSVR_ERR_SERVER_BUSY);
    }
    // The lock would lift by itself only after half a minute.
    EXPECT_TRUE(Eventually([&] { return door.PresentCard(kCard).value == "0002"; }, 10s));
}

// Anybody may connect and leave as fast as he can: the log takes the departures of those who never tried to log in once
// a minute, and every operator's.
TEST_F(ConsoleIntruders, StrangersWhoComeAndGoFillNoLog) {
    const auto departures = [&](std::string_view userId) {
        return std::ranges::count_if(m_site.SystemLog(), [&](const GKDB_SYSLOGLISTROW& row) {
            return row.logaction == SystemAction::ConsoleDisconnected && row.userid == userId;
        });
    };
    for (int visit = 0; visit < 30; ++visit) {
        CRawConsole stranger(m_site.ConsolePort());
        ASSERT_EQ(stranger.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, kOk);
    }
    for (int visit = 0; visit < 2; ++visit) {
        Manager();
    }
    EXPECT_TRUE(Eventually([&] { return departures(CSite::kManagerId) == 3; }));
    EXPECT_EQ(departures(""), 1);
}

// Squatters from two addresses fill the room for connections that have not logged in, silent or without a log-in: the
// manager gets in at once, in the place of the oldest squatter of the busier address, and the deadlines close the
// rest. Consoles that have logged in keep their places.
TEST_F(ConsoleIntruders, ConnectionsThatHoldThePlacesForNothingKeepNobodyOut) {
    constexpr int kPlaces = 8;
    constexpr int kWaitingRoom = 2 * kPlaces;
    const ConsoleRequestId connect = PVREQ_CONNECT_TO_SERVER;
    for (const bool speaks : {false, true}) {
        SCOPED_TRACE(speaks ? "without a log-in" : "silent");
        std::deque<CRawConsole> squatters;
        for (int place = 0; place < kWaitingRoom; ++place) {
            const char* address = place == 0 ? "127.0.0.3" : "127.0.0.2";
            CRawConsole& squatter = squatters.emplace_back(ConnectFrom(address, m_site.ConsolePort()));
            ASSERT_TRUE(squatter.Sync());
            if (speaks) {
                ASSERT_EQ(squatter.Ask(connect, kVersionNumber).result, kOk);
            }
        }
        CRawConsole manager = Manager();
        EXPECT_TRUE(squatters[1].WaitUntilClosed(1s));
        EXPECT_TRUE(squatters[0].Sync());
        for (CRawConsole& squatter : squatters) {
            EXPECT_TRUE(squatter.WaitUntilClosed(10s));
        }
    }

    std::deque<CRawConsole> consoles;
    for (int place = 0; place < kPlaces; ++place) {
        consoles.push_back(Manager());
    }
    EXPECT_TRUE(CRawConsole(m_site.ConsolePort()).WaitUntilClosed());
    for (CRawConsole& console : consoles) {
        EXPECT_TRUE(console.Sync());
    }
}

// Operators without any right hold every place with consoles that have logged in: no other operator gets in, but a
// manager does, in the place of the one that has been silent longest. Managers displace no manager.
TEST_F(ConsoleIntruders, OperatorsWhoHoldEveryPlaceKeepNoManagerOut) {
    constexpr int kPlaces = 8;
    constexpr int kSilentLongest = 2;
    std::deque<CRawConsole> operators;
    for (int place = 0; place < kPlaces; ++place) {
        ASSERT_TRUE(operators.emplace_back(m_site.ConsolePort()).LogIn(kOperatorId, kOperatorPassword));
    }
    for (int place = 0; place < kPlaces; ++place) {
        if (place != kSilentLongest) {
            EXPECT_EQ(operators[place].Ask(PVREQ_GET_SYSTEM_OPTION).result, kOk);
        }
    }

    CRawConsole another(m_site.ConsolePort());
    EXPECT_FALSE(another.LogIn(kOperatorId, kOperatorPassword));
    for (CRawConsole& console : operators) {
        EXPECT_TRUE(console.Sync());
    }

    std::deque<CRawConsole> managers;
    managers.push_back(Manager());
    EXPECT_TRUE(operators[kSilentLongest].WaitUntilClosed());
    for (int place = 0; place < kPlaces; ++place) {
        if (place != kSilentLongest) {
            EXPECT_TRUE(operators[place].Sync()) << place;
        }
    }
    EXPECT_EQ(managers.back().Ask(PVREQ_GET_VALID_PRIV_ID).result, kOk);

    for (int place = 1; place < kPlaces; ++place) {
        managers.push_back(Manager());
    }
    CRawConsole oneTooMany(m_site.ConsolePort());
    EXPECT_FALSE(oneTooMany.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    for (CRawConsole& manager : managers) {
        EXPECT_EQ(manager.Ask(PVREQ_GET_VALID_PRIV_ID).result, kOk);
    }
}

// A connection that has logged in and then fails a log-in has no log-in left, and so no place: else an operator could
// keep his places for good, and after his deletion too, by a wrong password on each.
TEST_F(ConsoleIntruders, AConnectionWhoseLogInFailsLeavesItsPlace) {
    constexpr int kPlaces = 8;
    std::deque<CRawConsole> operators;
    for (int place = 0; place < kPlaces; ++place) {
        CRawConsole& console = operators.emplace_back(m_site.ConsolePort());
        ASSERT_TRUE(console.LogIn(kOperatorId, kOperatorPassword));
        EXPECT_FALSE(console.LogIn(kOperatorId, "0000"));
    }
    for (CRawConsole& console : operators) {
        EXPECT_TRUE(console.WaitUntilClosed());
    }
    CRawConsole another(m_site.ConsolePort());
    EXPECT_TRUE(another.LogIn(kOperatorId, kOperatorPassword));
}

// Strangers from thousands of addresses try to log in as fast as they can, each with its free guesses: the connections
// that give their places to newcomers still work for a while, and the port takes no newcomer while a few times its
// places are at work, so the flood ties up no more threads than that. The manager gets in once it is over.
TEST_F(ConsoleIntruders, ALogInFloodFromManyAddressesTiesUpFewThreads) {
    constexpr int kAtWorkPerPlace = 4;
    constexpr int kPlaces = 8;
    constexpr int kFlooders = 8;
    const pid_t server = m_site.Process().Id();
    const int before = FiguresOf(server).value().threads;
    int most = before;
    {
        std::vector<std::jthread> flood;
        for (int flooder = 0; flooder < kFlooders; ++flooder) {
            flood.emplace_back([&, flooder](const std::stop_token& stop) {
                for (int attempt = 0; !stop.stop_requested(); ++attempt) {
                    const std::string from = fmt::format("127.0.{}.{}", 1 + flooder, 1 + attempt % 250);
                    try {
                        CRawConsole(ConnectFrom(from.c_str(), m_site.ConsolePort()))
                            .Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, CSite::kManagerId, "0000", 2));
                    } catch (const std::system_error&) {
                        // Refused at once: the flood goes on.
                    }
                }
            });
        }
        for (const auto start = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - start < 2s;) {
            most = std::max(most, FiguresOf(server).value().threads);
        }
    }
    EXPECT_LT(most, before + kAtWorkPerPlace * kPlaces + kFlooders) << "threads before: " << before;
    EXPECT_TRUE(Eventually([&] {
        CRawConsole manager(ConnectFrom("127.0.200.1", m_site.ConsolePort()));
        return manager.LogIn(CSite::kManagerId, CSite::kManagerPassword);
    }));
}

// While no administrator exists the consoles that set the server up take turns; a log-in that waits for its turn
// keeps none of them waiting.
TEST(ConsoleFirstRun, AGuesserWhoseAttemptWaitsHoldsUpNoWizard) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddUser({.id = "0002"});
    site.Start();
    CRawConsole installer(site.ConsolePort());
    ASSERT_EQ(installer.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_ADMINNOTFOUND);
    CRawConsole guesser(site.ConsolePort());
    ASSERT_EQ(guesser.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_ADMINNOTFOUND);
    // Seven failures at the only user: the next turn of that id from here is four seconds away.
    for (int failure = 0; failure < 7; ++failure) {
        guesser.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, "0002", "0000", CredentialKind::Password));
        ASSERT_THAT(guesser.Await(PVREQ_CHECK_ADMIN, 10s).Numbers(), testing::ElementsAre(kOk, 0));
    }
    guesser.Begin(CRawConsole::Compose(PVREQ_CHECK_ADMIN, "0002", "0000", CredentialKind::Password));
    ASSERT_TRUE(guesser.Receive(PVMSG_BUSY_NOTICE).has_value());

    GKDB_USERINFO manager = SampleUser("0001");
    manager.privilege = kAdminPrivilege;
    installer.Begin(CRawConsole::Compose(PVREQ_REGISTER_USER_INFO, 1, manager, 0));
    EXPECT_EQ(installer.Await(PVREQ_REGISTER_USER_INFO, 2s).result, kOk);
}

// Connections that waited for the first run hold their places by it alone: once it is over, they are no operator's,
// and a manager takes their places as he takes those of operators below him.
TEST(ConsoleFirstRun, ThoseWhoWaitedForItKeepNoManagerOutOnceItIsOver) {
    constexpr int kPlaces = 8;
    CSite site({.server = SiteServer::Program});
    std::deque<CRawConsole> consoles;
    for (int place = 0; place < kPlaces; ++place) {
        CRawConsole& console = consoles.emplace_back(site.ConsolePort());
        ASSERT_EQ(console.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_USERNOTFOUND);
    }
    GKDB_USERINFO manager = SampleUser("0001");
    manager.privilege = kAdminPrivilege;
    CRawConsole& installer = consoles.back();
    ASSERT_EQ(installer.Ask(PVREQ_REGISTER_USER_INFO, 1, manager, 0).result, kOk);

    CRawConsole newcomer(site.ConsolePort());
    EXPECT_TRUE(newcomer.LogIn("0001", manager.password.View()));
    EXPECT_TRUE(consoles.front().WaitUntilClosed());
    EXPECT_TRUE(installer.Sync());
}

TEST(ConsoleFirstRun, TheWizardIsNotCutOff) {
    CSite site({.server = SiteServer::Program,
                .settings = CSettings().Set(GK_CONSOLE_SILENCE, 1).Set(GK_CONSOLE_LOGIN_WAIT, 1)});
    CRawConsole installer(site.ConsolePort());
    ASSERT_EQ(installer.Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber).result, GKSERVER_ERROR_USERNOTFOUND);
    EXPECT_FALSE(installer.WaitUntilClosed(3s));

    GKDB_USERINFO manager = SampleUser("0001");
    manager.privilege = kAdminPrivilege;
    EXPECT_EQ(installer.Ask(PVREQ_REGISTER_USER_INFO, 1, manager, 0).result, kOk);
}

}  // namespace
}  // namespace gk::testkit
