#include "server/console_port/console.h"
#include "server/console_port/login_throttle.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

/// A port that never listens: the consoles below have no connection, only their standing.
class CIdlePort final : public msg::CNetServer {
public:
    explicit CIdlePort(const CClock& clock) : CNetServer(clock, msg::CDesKey({})) {}
    ~CIdlePort() override { Stop(); }

private:
    bool OnIsConnectionAccepted(const std::string&) override { return false; }
    void OnConnect(msg::ConnectionId, const std::string&) override {}
    void OnMessage(msg::ConnectionId, msg::CNetMessage&) override {}
    void OnDisconnect(msg::ConnectionId, msg::NetDisconnectReason) override {}
};

// A newcomer to a full port claims a connection's place while that connection may be logging in on its own thread:
// whichever comes first has the place, and the other fails.
TEST(ConsoleStanding, APlaceGoesToTheLogInOrToTheNewcomerNeverToBoth) {
    const CSite site;
    CIdlePort port(site.Services().clock);
    const PvSession verified{.userid = std::string(CSite::kManagerId), .verified = true};

    CConsole claimed(1000, port, site.Services());
    claimed.NoteRequest();
    EXPECT_TRUE(claimed.Yield());
    EXPECT_FALSE(claimed.Yield()) << "it is claimed once";
    EXPECT_FALSE(claimed.SetSession(verified));
    claimed.SetFirstRun(FirstRun::Waiting);
    EXPECT_EQ(claimed.FirstRunState(), FirstRun::No);
    EXPECT_FALSE(claimed.IsAdmitted());
    EXPECT_EQ(claimed.Check(kManagerOnly), GKSERVER_ERROR_AUTHFAIL);

    CConsole loggedIn(1001, port, site.Services());
    EXPECT_TRUE(loggedIn.SetSession(verified));
    EXPECT_FALSE(loggedIn.Yield());
    EXPECT_FALSE(loggedIn.IsYielding());

    CConsole installer(1002, port, site.Services());
    installer.SetFirstRun(FirstRun::Waiting);
    EXPECT_FALSE(installer.Yield());
    EXPECT_EQ(installer.Check(kManagerOnly), kOk);
}

// An attempt that waits for its turn stretches the log-in deadline by the longest wait, and no further, so that a
// connection whose attempts always wait leaves like any other that does not log in.
TEST(ConsoleStanding, AWaitingAttemptStretchesTheLogInDeadlineByTheLongestWaitOnly) {
    const CSite site;
    CIdlePort port(site.Services().clock);
    const ConsoleDeadlines deadlines{.silence = 1, .logIn = 3};
    for (const Attempt kind : {Attempt::KeepsPlace, Attempt::Queued}) {
        CConsole console(1000, port, site.Services());
        console.NoteRequest();
        console.NoteAttempt({.kind = kind});
        const TimePoint deadline = console.ConnectedAt() + std::chrono::seconds(deadlines.logIn);
        EXPECT_FALSE(console.HasOutstayed(deadline, deadlines));
        EXPECT_FALSE(
            console.HasOutstayed(deadline + CLoginThrottle::kLongestWait - std::chrono::seconds(1), deadlines));
        EXPECT_TRUE(console.HasOutstayed(deadline + CLoginThrottle::kLongestWait, deadlines));
        console.NoteAttempt({});
        EXPECT_TRUE(console.HasOutstayed(deadline, deadlines));
    }
}

}  // namespace
}  // namespace gk::server::console_port
