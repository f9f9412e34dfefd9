#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/instance_lock.h"
#include "protocol/login_log_lists.h"
#include "server/services.h"
#include "testkit/base/manual_clock.h"
#include "testkit/base/reserved_port.h"
#include "testkit/database/installed_home.h"
#include "testkit/fingers/fingers.h"
#include "testkit/site/server_runner.h"
#include "testkit/terminal/virtual_terminal.h"

namespace gk::testkit {

enum class SiteServer {
    InProcess,
    Program,              ///< The real GKServer, without a display. The tests need `PROGRAMS GKServer`.
    ProgramWithWatchdog,  ///< The same, and it starts GKSvrChk.
};

struct SiteSetup {
    SiteServer server = SiteServer::InProcess;
    const CClock* clock = nullptr;  ///< Of a server in this process; the machine's when null. It outlives the site.
    CSettings settings;             ///< Besides the two ports.

    /// Changes the options of a fresh installation: ids of 4 characters, two fingers, links not enciphered.
    std::function<void(GKDB_SERVEROPTION&)> options;

    bool start = true;
};

/// The two usual links. The server decides for the first, and the terminal stores the user of the second.
inline constexpr server::TerminalLink kLinked{};
inline constexpr server::TerminalLink kSaved{.saved = true};

struct UserSeed {
    std::string id;
    std::string name;  ///< "User <id>" when empty.
    std::string password;
    std::int32_t card = 0;
    std::vector<FingerNumber> fingers;
    AuthType authType = AuthType::None;  ///< By default every factor that he has; a password if he has none.
    std::int32_t privilege = kUserPrivilege;
    std::uint16_t group = 0;
    std::int16_t timezone = 0;
    OleDate validFrom = At(2000, 1, 1);
    OleDate validUntil = At(2999, 1, 1);
    std::map<NodeId, server::TerminalLink> links;  ///< A terminal that is not registered yet gets registered.
};

/// A temporary installation with free ports and a running server.
///
///     CManualClock clock;
///     CSite site({.clock = &clock});
///     site.AddManager();
///     site.AddUser({.id = "0002", .card = 4711, .links = {{3, kLinked}}});
///     CVirtualTerminal& door = site.AddTerminal({.node = 3});
///     EXPECT_EQ(door.PresentCard(4711).value, "0002");
///
/// A process has one site at a time, whose home is its current one; make it before the test starts any thread. The
/// `Add` functions write to the database, and to the memory of a server in this process. The real program must be
/// stopped for them, so set it up with `.start = false` and register its terminals first. Whatever fails throws.
class CSite {
public:
    static constexpr std::string_view kManagerId = "0001";
    static constexpr std::string_view kManagerPassword = "1234";

    explicit CSite(const SiteSetup& setup = {});
    ~CSite();

    const CTempHome& Home() const { return m_home; }
    std::uint16_t ConsolePort() const { return m_consolePort.Number(); }
    std::uint16_t TerminalPort() const { return m_terminalPort.Number(); }

    /// Both wait. `TryStart` is false when the server has ended instead of starting.
    void Start();
    bool TryStart();

    /// Stops the server as SIGTERM does, and gives its exit status.
    int Stop();

    /// Of a server that ends by itself. Nothing when it is still running after the usual patience.
    std::optional<int> WaitForExit();

    /// Of a server in this process. The services are valid until it stops or restarts; the call waits out a restart.
    const server::Services& Services() const;
    int StartCount() const;
    std::vector<ReportedNotice> Notices() const;

    /// Of the real program. Its output is all that it has written since its start.
    CProcess& Process() const;
    std::string Output() const;

    /// All that the watchdog's day logs in the home hold, those lines too that the server writes there.
    std::string CheckLog() const;

    /// The test's own connection, for any function of the database module.
    server::CDatabase& Database() { return m_database; }
    db::GKDB_HANDLE Handle() const { return m_database.Handle(); }

    /// Runs a statement on a file database and commits it, for a test that damages the data or refuses a write.
    void ExecuteSql(const std::string& statement, const TextSetting& file = GK_DB_FILE) const;

    void AddUser(const UserSeed& user) { AddUsers({&user, 1}); }

    /// In one transaction. The site's virtual terminals get the users that they should store, without any command.
    void AddUsers(std::span<const UserSeed> users);

    /// A user of privilege 1 with a password.
    void AddManager(std::string_view id = kManagerId, std::string_view password = kManagerPassword);

    void AddGroup(std::int32_t id, std::string_view name = "Group");

    /// Named "Door <node>", with the hardware address that a virtual terminal of this setup has.
    void RegisterTerminal(const TerminalSetup& setup);

    /// Registers a virtual terminal, fills it with its stored users and logs it in. It lives as long as the site.
    CVirtualTerminal& AddTerminal(const TerminalSetup& setup = {});

    /// Whether a synchronisation row waits for that terminal and user. A server in this process first deletes the rows
    /// that its deliveries have settled; those of a program go a moment after they were settled.
    bool IsPending(NodeId node, const std::string& userId) const;

    /// The users whom the database says that the terminal stores: those of its active saved links.
    std::set<std::string> UsersStoredOn(NodeId node) const;

    /// Oldest first.
    std::vector<GKDB_LOGINLOGLISTROW> AccessLog() const;
    std::vector<GKDB_SYSLOGLISTROW> SystemLog() const;

private:
    /// Null while the server is stopped.
    const server::Services* ServicesToSeed() const;
    void WriteUser(const GKDB_USERREGINFO& record, const UserSeed& user);
    void FillTerminal(CVirtualTerminal& terminal);

    const SiteServer m_kind;
    const CClock& m_clock;
    CReservedPort m_consolePort;
    CReservedPort m_terminalPort;
    CInstalledHome m_home;
    const CManualClock m_longAgo{At(1990, 1, 1)};  // The database links no user who has expired.
    server::CDatabase m_database;
    std::optional<CInstanceLock> m_watchdogLock;  // Keeps the program from starting a watchdog.
    std::unique_ptr<CServerRunner> m_server;
    std::set<NodeId> m_registered;
    std::map<NodeId, decltype(TerminalState::users)> m_usersToStore;  // Until their terminal exists.
    std::deque<CVirtualTerminal> m_terminals;
};

}  // namespace gk::testkit
