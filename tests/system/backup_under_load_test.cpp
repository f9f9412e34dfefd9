#include <mutex>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "testkit/console/raw_console.h"
#include "testkit/site/running_server.h"

namespace gk::testkit {
namespace {

constexpr int kTerminals = 8;
constexpr int kBackups = 3;
constexpr std::int32_t kCard = 4711;
constexpr std::string_view kUser = "0002";

/// The events that the server has acknowledged so far. Any thread may call any member.
class CAcknowledged {
public:
    void Add(TerminalEventKey event) {
        const std::lock_guard lock(m_mutex);
        m_events.insert(event);
    }

    std::set<TerminalEventKey> Copy() const {
        const std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    mutable std::mutex m_mutex;
    std::set<TerminalEventKey> m_events;
};

void Upload(const std::stop_token& stop, CVirtualTerminal& door, CAcknowledged& acknowledged) {
    while (!stop.stop_requested()) {
        const GKTerminalEvent event = door.RecordEvent({.type = TerminalEventType::Access,
                                                        .code = static_cast<std::uint8_t>(AuthRequestKind::Card),
                                                        .userId = GKUserID(kUser)});
        if (door.SendEvent(event) == kOk) acknowledged.Add({door.Node(), event.index});
    }
}

void ExpectEachOnce(const std::set<TerminalEventKey>& events, const std::map<TerminalEventKey, int>& stored) {
    for (const TerminalEventKey& event : events) {
        EXPECT_EQ(stored.contains(event) ? stored.at(event) : 0, 1)
            << "terminal " << event.first << " event " << event.second;
    }
}

TEST(BackupUnderLoad, HoldsWhatWasAcknowledgedBeforeItAndServesWhenRestored) {
    CSite site({.server = SiteServer::Program, .start = false});
    site.AddManager();
    std::map<NodeId, server::TerminalLink> everywhere;
    for (NodeId node = 1; node <= kTerminals; ++node) {
        everywhere[node] = kLinked;
    }
    site.AddUser({.id = std::string(kUser), .card = kCard, .links = everywhere});
    site.Start();
    std::vector<CVirtualTerminal*> doors;
    for (NodeId node = 1; node <= kTerminals; ++node) {
        doors.push_back(&site.AddTerminal({.node = node}));
    }

    CAcknowledged acknowledged;
    std::vector<std::jthread> load;
    load.reserve(doors.size());
    for (CVirtualTerminal* door : doors) {
        load.emplace_back(Upload, std::ref(*door), std::ref(acknowledged));
    }
    CRawConsole console(site.ConsolePort());
    ASSERT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    Path copy;
    std::set<TerminalEventKey> before;
    for (int backup = 1; backup <= kBackups; ++backup) {
        const std::size_t earlier = before.size();
        ASSERT_TRUE(Eventually([&] { return acknowledged.Copy().size() >= earlier + 100; }));
        before = acknowledged.Copy();
        copy = site.Home().Folder("backups") / fmt::format("backup-{}.db", backup);
        ASSERT_EQ(console.Ask(PVREQ_MANUAL_BACKUP, copy.string()).result, kOk);
        ExpectEachOnce(before, StoredEvents(copy));
    }
    load.clear();
    const std::map<TerminalEventKey, int> inCopy = StoredEvents(copy);

    // Restored, the copy is the database of a server that serves the doors and takes their events.
    ASSERT_EQ(site.Stop(), EXIT_SUCCESS);
    CSettings().Set(GK_DB_FILE, copy.string()).MergeInto(site.Home());
    site.Start();
    CVirtualTerminal& door = *doors.front();
    ASSERT_EQ(door.LogIn(site.TerminalPort()), NodeStatus::Normal);
    EXPECT_EQ(door.PresentCard(kCard).value, kUser);
    EXPECT_EQ(StoredEvents(site), inCopy);
    const GKTerminalEvent event = door.RecordEvent({.type = TerminalEventType::Access, .userId = GKUserID(kUser)});
    EXPECT_EQ(door.SendEvent(event), kOk);
    EXPECT_EQ(StoredEvents(site).size(), inCopy.size() + 1);
    EXPECT_EQ(site.Stop(), EXIT_SUCCESS);
}

}  // namespace
}  // namespace gk::testkit
