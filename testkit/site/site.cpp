#include "testkit/site/site.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

#include "db/storage/connection.h"
#include "platform/file.h"
#include "platform/mailbox.h"
#include "protocol/local_messages.h"
#include "server/users/user_cache.h"
#include "server/users/user_distribution.h"
#include "testkit/base/wait.h"

namespace gk::testkit {
namespace {

void Check(ResultCode result, std::string_view work) {
    if (result != kOk)
        throw std::runtime_error(fmt::format("Cannot {}: {} [{:#x}]", work, ResultCodeName(result), result));
}

template <class Runner>
Runner& As(const std::unique_ptr<CServerRunner>& server) {
    auto* runner = dynamic_cast<Runner*>(server.get());
    if (!runner) throw std::logic_error("The site has not started such a server");
    return *runner;
}

AuthType FactorsOf(const UserSeed& user) {
    if (user.authType != AuthType::None) return user.authType;
    const auto bit = [](bool has, AuthType factor) { return has ? static_cast<int>(factor) : 0; };
    const int factors = bit(!user.fingers.empty(), AuthType::Fingerprint) |
                        bit(!user.password.empty(), AuthType::Password) | bit(user.card != 0, AuthType::Card);
    return factors == 0 ? AuthType::Password : static_cast<AuthType>(factors);
}

GKDB_USERREGINFO RecordOf(const UserSeed& seed) {
    GKDB_USERINFO user{.groupid = seed.group,
                       .tzcode = seed.timezone,
                       .privilege = seed.privilege,
                       .authtype = static_cast<std::int32_t>(FactorsOf(seed)),
                       .rfid = seed.card,
                       .regdate = seed.validFrom,
                       .expdate = seed.validUntil};
    user.userid = seed.id;
    user.username = seed.name.empty() ? "User " + seed.id : seed.name;
    user.password = seed.password;
    return {user, server::FingerprintRecord(seed.fingers.empty() ? "" : EnrolledText(seed.fingers))};
}

StoredUser StoredFormOf(const GKDB_USERINFO& record, const UserSeed& seed, NodeId node) {
    server::UserCacheEntry user{.record = record};
    user.links.Set(node, seed.links.at(node));
    return {user.PropertyAt(node, CEdition()), server::DownloadBlockOf(EnrolledFingers(seed.fingers))};
}

template <class Row, class Query, class Fetch>
std::vector<Row> AllRows(Fetch fetch) {
    constexpr std::int32_t kPageRows = 1000;
    Query query{.fromdate = At(1900, 1, 1), .todate = At(9999, 1, 1)};
    std::vector<Row> rows;
    for (std::int32_t fetched = kPageRows; fetched == kPageRows;) {
        const auto start = static_cast<std::int32_t>(rows.size());
        rows.resize(start + kPageRows);
        fetched = 0;
        const ResultCode result = fetch(&query, start, kPageRows, &rows[start], &fetched);
        if (result != GKDBSVR_ERR_NODATA_QUERIED) Check(result, "read a log");
        rows.resize(start + fetched);
    }
    return rows;
}

/// Gives the program the time to end by itself, and then kills it.
void Kill(const CHome& home, const ProgramNames& program, Duration grace = Duration::zero()) {
    const auto holder = CInstanceLock::Holder(home, program.lock);
    auto process = holder ? CProcess::Open(*holder) : std::nullopt;
    if (!process || process->Wait(grace)) return;
    process->Signal(SIGKILL);
    process->Wait(kPatience);
}

}  // namespace

CSite::CSite(const SiteSetup& setup)
    : m_kind(setup.server),
      m_clock(setup.clock ? *setup.clock : SystemClock()),
      m_home(CSettings(setup.settings).Set(GK_PORT_PV, ConsolePort()).Set(GK_PORT_NODE, TerminalPort())) {
    Check(m_database.Open(m_longAgo), "open the database");
    if (setup.options) {
        GKDB_SERVEROPTION options;
        Check(db::GKDB_GetServerOption(Handle(), &options, nullptr), "read the options");
        setup.options(options);
        Check(db::GKDB_UpdateServerOption(Handle(), &options, nullptr, db::kCommit), "store the options");
    }
    if (m_kind == SiteServer::Program) m_watchdogLock = CInstanceLock::TryAcquire(m_home, kWatchdogNames.lock);
    if (setup.start) Start();
}

CSite::~CSite() {
    if (m_kind != SiteServer::ProgramWithWatchdog) return;
    m_server.reset();

    // Only the watchdog knows of a server that it has just started, so it is asked before it is killed.
    PostLocalMessage(m_home, kWatchdogNames.mailbox, {.id = WM_WATCHDOG_SERVER_CLOSED});
    Kill(m_home, kWatchdogNames, kPatience);
    Kill(m_home, kServerNames);
}

void CSite::Start() {
    if (!TryStart()) throw std::runtime_error("The server has not started");
}

bool CSite::TryStart() {
    m_server.reset();
    if (m_kind == SiteServer::InProcess) {
        m_server = std::make_unique<CServerThread>(m_home, m_clock);
    } else {
        m_server = std::make_unique<CServerProcess>(m_home);
    }
    return m_server->WaitUntilServing();
}

int CSite::Stop() {
    As<CServerRunner>(m_server).RequestStop();
    const std::optional<int> status = WaitForExit();
    if (!status) throw std::runtime_error("The server has not stopped");
    return *status;
}

std::optional<int> CSite::WaitForExit() {
    return As<CServerRunner>(m_server).WaitForExit(kPatience);
}

const server::Services& CSite::Services() const {
    const server::Services* services = As<CServerThread>(m_server).Services();
    if (!services) throw std::logic_error("The server is not running");
    return *services;
}

int CSite::StartCount() const {
    return As<CServerThread>(m_server).StartCount();
}

std::vector<ReportedNotice> CSite::Notices() const {
    return As<CServerThread>(m_server).Notices();
}

CProcess& CSite::Process() const {
    return As<CServerProcess>(m_server).Process();
}

std::string CSite::Output() const {
    return As<CServerProcess>(m_server).Output();
}

std::string CSite::CheckLog() const {
    std::string lines;
    for (const auto& file : std::filesystem::directory_iterator(m_home.Folder("LOG"))) {
        lines += ReadFile(file).value_or("");
    }
    return lines;
}

void CSite::ExecuteSql(const std::string& statement, const TextSetting& file) const {
    db::CConnection connection({.name = m_home.File(CSettings::Load(m_home).Get(file)).string()});
    connection.Define(statement);
    connection.Commit();
}

void CSite::AddUsers(std::span<const UserSeed> users) {
    const server::Services* services = ServicesToSeed();
    for (const UserSeed& user : users) {
        for (const auto& [node, link] : user.links) {
            if (!m_registered.contains(node)) RegisterTerminal({.node = node});
        }
    }

    server::CTransaction transaction(m_database);
    for (const UserSeed& user : users) {
        WriteUser(RecordOf(user), user);
    }
    Check(transaction.Finish(kOk), "commit the users");
    for (CVirtualTerminal& terminal : m_terminals) {
        FillTerminal(terminal);
    }
    if (!services) return;

    auto editor = services->users.Edit();
    for (const UserSeed& user : users) {
        const GKDB_USERREGINFO record = RecordOf(user);
        Check(editor.Add(record.user, record.fingerprint.fir), "index a fingerprint");
        for (const auto& [node, link] : user.links) {
            editor.SetLink(user.id, node, link);
        }
    }
}

void CSite::AddManager(std::string_view id, std::string_view password) {
    AddUser(
        {.id = std::string(id), .name = "Manager", .password = std::string(password), .privilege = kAdminPrivilege});
}

void CSite::AddGroup(std::int32_t id, std::string_view name) {
    GKDB_GROUPINFO group{.groupid = id};
    group.groupname = name;
    Check(db::GKDB_RegisterGroupInfo(Handle(), &group, nullptr, db::kCommit), "register a group");
}

void CSite::RegisterTerminal(const TerminalSetup& setup) {
    const server::Services* services = ServicesToSeed();
    GKDB_NODEINFO row{.nodeid = setup.node, .regdate = m_clock.LocalNow(), .macaddr = CTerminalDevice(setup).Address()};
    row.nodename = fmt::format("Door {}", setup.node);
    Check(db::GKDB_RegisterNodeInfo(Handle(), &row, nullptr, db::kCommit), "register a terminal");
    m_registered.insert(setup.node);
    if (!services) return;

    services->terminals.Update(setup.node, [&row](server::NodeState& state) {
        state.registered = true;
        state.registeredAddress = row.macaddr;
        if (state.connected) return;
        state.status = NodeStatus::NotConnected;
        state.login.address = row.macaddr;
    });
}

CVirtualTerminal& CSite::AddTerminal(const TerminalSetup& setup) {
    if (m_kind == SiteServer::InProcess || !m_registered.contains(setup.node)) RegisterTerminal(setup);
    const auto key = msg::CDesKey::FromHex(CSettings::Load(m_home).Get(GK_LINK_KEY));
    CVirtualTerminal& terminal = m_terminals.emplace_back(setup, key.value_or(DefaultLinkKey()));
    FillTerminal(terminal);
    if (!terminal.LogIn(TerminalPort())) throw std::runtime_error("The terminal could not log in");
    return terminal;
}

bool CSite::IsPending(NodeId node, const std::string& userId) const {
    if (m_kind == SiteServer::InProcess && m_server && !m_server->WaitForExit(Duration::zero())) {
        Services().distribution.Rows().RemoveSettled();
    }
    const ResultCode result = db::GKDB_CheckNodeSync(Handle(), node, userId.c_str(), nullptr, nullptr, db::kLeaveOpen);
    if (result != GKDBSVR_ERR_NODATA_QUERIED) Check(result, "read the synchronisation queue");
    return result == kOk;
}

std::set<std::string> CSite::UsersStoredOn(NodeId node) const {
    GKDB_USERQUERY query{.listtype = UserListType::LinksWithTimezone, .searchtype = UserSearch::Node};
    query.keyword = std::to_string(node);
    std::int32_t count = 0;
    ResultCode result = db::GKDB_GetUserCount(Handle(), &query, &count, nullptr);
    if (result == GKDBSVR_ERR_NODATA_QUERIED) return {};
    Check(result, "count a terminal's links");

    std::vector<UserLinkRow> rows(static_cast<std::size_t>(std::max(count, 0)));
    std::int32_t fetched = 0;
    result = count > 0 ? db::GKDB_GetUserListEx(Handle(), &query, 0, count, rows.data(), &fetched, nullptr) : kOk;
    if (result != GKDBSVR_ERR_NODATA_QUERIED) Check(result, "read a terminal's links");
    rows.resize(static_cast<std::size_t>(std::clamp(fetched, 0, count)));

    std::set<std::string> stored;
    for (const UserLinkRow& row : rows) {
        if (row.saved != 0 && row.reserve == 0) stored.insert(row.userid.String());
    }
    return stored;
}

std::vector<GKDB_LOGINLOGLISTROW> CSite::AccessLog() const {
    return AllRows<GKDB_LOGINLOGLISTROW, GKDB_LOGINLOGQUERY>([this](auto... page) {
        const std::uint32_t privilege = kAdminPrivilege;
        return db::GKDB_GetLoginEventLogListEx(Handle(), page..., &privilege, 0, 0, nullptr);
    });
}

std::vector<GKDB_SYSLOGLISTROW> CSite::SystemLog() const {
    return AllRows<GKDB_SYSLOGLISTROW, GKDB_SYSLOGQUERY>(
        [this](auto... page) { return db::GKDB_GetSystemEventLogListEx(Handle(), page..., nullptr); });
}

const server::Services* CSite::ServicesToSeed() const {
    if (!m_server || m_server->WaitForExit(Duration::zero())) return nullptr;
    if (m_kind != SiteServer::InProcess) throw std::logic_error("The running program would not notice the change");
    return &Services();
}

void CSite::WriteUser(const GKDB_USERREGINFO& record, const UserSeed& user) {
    Check(db::GKDB_RegisterUserInfo(Handle(), &record, nullptr, db::kLeaveOpen), "register user " + user.id);
    for (const auto& [node, link] : user.links) {
        const char* id = user.id.c_str();
        Check(db::GKDB_AddNodeUser(Handle(), node, id, link.master, link.reserved, link.saved, nullptr, db::kLeaveOpen),
              "link a user");
        if (link.timezoneCode != 0) {
            Check(db::GKDB_UpdateNodeUserTimezoneCode(Handle(), node, id, link.timezoneCode, nullptr, db::kLeaveOpen),
                  "set a link's timezone");
        }
        if (link.IsStored()) m_usersToStore[node][user.id] = StoredFormOf(record.user, user, node);
    }
}

void CSite::FillTerminal(CVirtualTerminal& terminal) {
    terminal.Edit([&](TerminalState& state) { state.users.merge(m_usersToStore[terminal.Node()]); });
}

}  // namespace gk::testkit
