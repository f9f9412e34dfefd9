#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include <gmock/gmock.h>

#include "db/database.h"
#include "protocol/console_requests.h"
#include "protocol/node_flags.h"
#include "testkit/base/wait.h"
#include "testkit/console/raw_console.h"
#include "testkit/site/site.h"

namespace gk::testkit {
namespace {

using testing::ElementsAre;

constexpr NodeId kDoor = 1;

/// A door's status and flags as a console reads them.
using Standing = std::pair<NodeStatus, std::uint32_t>;
constexpr Standing kInStep{NodeStatus::Normal, 0u};
constexpr Standing kOutOfStep{NodeStatus::UserCountDiffers, kNodeFlagUserCountDiffers};

/// A server program that has the door store 0021 and 0022, a console of its manager, and the door.
class OutOfStep : public testing::Test {
protected:
    OutOfStep() {
        m_site.AddManager();
        for (const char* id : {"0021", "0022"}) {
            m_site.AddUser({.id = id, .links = {{kDoor, kSaved}}});
        }
    }

    void Start() {
        m_site.Start();
        m_door = &m_site.AddTerminal({.node = kDoor});
        m_console.emplace(m_site.ConsolePort());
        EXPECT_TRUE(m_console->LogIn(CSite::kManagerId, CSite::kManagerPassword));
    }

    /// The door holds 0023 in the place of 0022, and logs in again; before that the server notes that it owes the door
    /// the `owed` users.
    void Swap(std::initializer_list<const char*> owed = {}) {
        m_door->Disconnect();
        m_door->Edit([](TerminalState& state) {
            state.users.erase("0022");
            state.users["0023"].property.userId = GKUserID("0023");
        });
        for (const char* id : owed) {
            ASSERT_EQ(db::GKDB_AddNodeSync(m_site.Handle(), kDoor, id, nullptr, db::kCommit), kOk);
        }
        ASSERT_EQ(m_door->LogIn(m_site.TerminalPort()), NodeStatus::Normal);
    }

    Standing Status() {
        const GKDB_NODEINFO record = m_console->Ask(PVREQ_GET_NODE_INFO, kDoor).First<GKDB_NODEINFO>();
        return {record.status, record.status_ext};
    }

    bool ComesToRead(Standing standing) {
        return Eventually([&] { return Status() == standing; });
    }

    /// The door keeps its standing through `reports` status reports of its own.
    void KeepsReading(Standing standing, int reports) {
        for (int report = 0; report < reports; ++report) {
            ASSERT_TRUE(m_door->ReportStatus());
            EXPECT_EQ(Status(), standing);
        }
    }

    std::vector<std::string> Held() const {
        std::vector<std::string> ids;
        for (const auto& [id, user] : m_door->State().users) {
            ids.push_back(id);
        }
        return ids;
    }

    std::size_t ListReads() const { return m_door->Commands(TerminalCommand::GetUserList).size(); }

    CSite m_site{{.server = SiteServer::Program, .start = false}};
    std::optional<CRawConsole> m_console;
    CVirtualTerminal* m_door = nullptr;
};

// As many users on the door as the server stores there, but one in the place of another: the consoles read it out of
// step from its log-in on, whatever it reports, until the operator's synchronisation has made the users alike.
TEST_F(OutOfStep, ASwapOfOneUserForAnotherShowsUntilASynchronizationMendsIt) {
    const struct {
        const char* name;
        std::vector<msg::CNetMessage> mend;
    } cases[] = {
        {"the two users",
         {CRawConsole::Compose(PVREQ_SYNCHRONIZE_USER_INFO, kDoor, std::string_view("0022")),
          CRawConsole::Compose(PVREQ_SYNCHRONIZE_USER_INFO, kDoor, std::string_view("0023"))}},
        {"the whole terminal", {CRawConsole::Compose(PVREQ_SYNCHRONIZE_DATABASE, kDoor)}},
    };
    Start();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::size_t readsBefore = ListReads();
        Swap();
        ASSERT_TRUE(Eventually([&] { return ListReads() == readsBefore + 1; }));
        ASSERT_TRUE(ComesToRead(kOutOfStep));
        KeepsReading(kOutOfStep, 2);

        for (const msg::CNetMessage& request : each.mend) {
            EXPECT_EQ(m_console->Ask(request).result, kOk);
        }
        EXPECT_THAT(Held(), ElementsAre("0021", "0022"));
        EXPECT_TRUE(ComesToRead(kInStep));
        KeepsReading(kInStep, 1);
    }
}

// The door is out of step when it leaves, and is owed the users that put it right: it logs in with a count that
// differs, and once their delivery has made its users alike it reads in step again.
TEST_F(OutOfStep, TheDeliveryAtALogInEndsADifferenceThatItMends) {
    Start();
    Swap();
    ASSERT_TRUE(ComesToRead(kOutOfStep));

    m_door->Disconnect();
    m_door->Edit([](TerminalState& state) { state.users["0024"].property.userId = GKUserID("0024"); });
    for (const char* id : {"0022", "0023", "0024"}) {
        ASSERT_EQ(db::GKDB_AddNodeSync(m_site.Handle(), kDoor, id, nullptr, db::kCommit), kOk);
    }
    ASSERT_EQ(m_door->LogIn(m_site.TerminalPort()), NodeStatus::UserCountDiffers);
    ASSERT_TRUE(Eventually([&] { return Held() == std::vector<std::string>{"0021", "0022"}; }));
    EXPECT_TRUE(ComesToRead(kInStep));
    KeepsReading(kInStep, 2);
}

// A console that reads the door's whole list, as the synchronisation dialog does, has the door's standing follow what
// it was shown: the door put right by other means reads in step at once.
TEST_F(OutOfStep, AConsolesReadingOfTheWholeListDecidesTheStanding) {
    Start();
    Swap();
    ASSERT_TRUE(ComesToRead(kOutOfStep));
    m_door->Edit([](TerminalState& state) {
        state.users.erase("0023");
        state.users["0022"].property.userId = GKUserID("0022");
    });
    const ConsoleReply list = m_console->Ask(PVREQ_GET_NODE_USER_LIST, kDoor, 0, GKTerminalListQuery{});
    ASSERT_EQ(list.result, kOk);
    EXPECT_THAT(list.Rows<GKTerminalUserRow>(), testing::SizeIs(2));
    EXPECT_EQ(Status(), kInStep);
}

// The operator makes the server store what the door holds: the users are alike once the links are delivered, and the
// door reads in step, whatever it reports.
TEST_F(OutOfStep, LinksThatMakeTheServerStoreWhatTheDoorHoldsEndTheDifference) {
    m_site.AddUser({.id = "0023"});
    Start();
    Swap();
    ASSERT_TRUE(ComesToRead(kOutOfStep));

    ASSERT_EQ(m_console->Ask(PVREQ_ADD_USER_TO_NODE2, kDoor, "0023", /*master=*/false, /*saved=*/true).result, kOk);
    ASSERT_EQ(m_console->Ask(PVREQ_REMOVE_USER_FROM_NODE, kDoor, "0022").result, kOk);
    EXPECT_THAT(Held(), ElementsAre("0021", "0023"));
    EXPECT_TRUE(ComesToRead(kInStep));
    KeepsReading(kInStep, 3);
}

// A door deleted while out of step starts afresh: registered anew with no users on either side, it reads in step.
TEST_F(OutOfStep, ADoorRegisteredAnewAfterItsDeletionStartsInStep) {
    Start();
    Swap();
    ASSERT_TRUE(ComesToRead(kOutOfStep));

    ASSERT_EQ(m_console->Ask(PVREQ_DELETE_NODE_INFO, kDoor, true).result, kOk);
    ASSERT_TRUE(Eventually([&] { return m_door->GotDropNotice(); }));
    m_door->Disconnect();
    m_door->Edit([](TerminalState& state) { state.users.clear(); });
    ASSERT_EQ(m_door->LogIn(m_site.TerminalPort()), NodeStatus::NotRegistered);
    ASSERT_EQ(m_console->Ask(PVREQ_REGISTER_NODE_INFO, 1, GKDB_NODEINFO{.nodeid = kDoor}).result, kOk);
    KeepsReading(kInStep, 3);
}

}  // namespace
}  // namespace gk::testkit
