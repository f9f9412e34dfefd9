#pragma once

#include <fmt/format.h>

#include "packet_peer.h"
#include "protocol/database_kind.h"
#include "scripted_server.h"
#include "sdk/ent/portiva_ent.h"
#include "testkit/database/installed_home.h"
#include "testkit/database/open_database.h"

namespace gk::sdk {

// The agent's requests, as they are on the wire.
constexpr std::uint32_t kAgentConnect = 0x5101;
constexpr std::uint32_t kAgentCheckAdmin = 0x5102;
constexpr std::uint32_t kAgentSetOptions = 0x5103;
constexpr std::uint32_t kAgentRegisterUser = 0x5104;
constexpr std::uint32_t kAgentUpdateUser = 0x5105;
constexpr std::uint32_t kAgentUpdateFingers = 0x5106;
constexpr std::uint32_t kAgentDeleteUser = 0x5107;

constexpr ResultCode kSomeRefusal = 0x30010010;

/// Keeps every event as a line of text.
struct EventLines : CPortivaENTEvents {
    std::vector<std::string> lines;
    std::function<void()> then = [] {};

    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    void Keep(std::string line) {
        lines.push_back(std::move(line));
        then();
    }

    void OnReceiveSystemEvent(ServerId server, const SystemEvent& event) override {
        Keep(fmt::format("system {}/{} index {} action {}.{} result {}", server, event.source, event.index,
                         static_cast<int>(event.category), static_cast<int>(event.action), event.result));
    }
    void OnReceiveLoginEvent(ServerId server, const LoginEvent& event) override {
        Keep(fmt::format("login {}/{} user {} result {}", server, event.nodeId, event.userId, event.authResult));
    }
    void OnServerWorking(ServerId server, std::int32_t timeout) override {
        Keep(fmt::format("busy {} {}", server, timeout));
    }
    void OnDisconnect(ServerId server) override { Keep(fmt::format("lost {}", server)); }
};

/// The real database with two registered servers, scripted peers for them and for the agent, and a top object.
class MultiServerSite : public testing::Test {
protected:
    void SetUp() override {
        GKDB_SYSTEMOPTIONENT options{.useridlen = 4, .fingercnt = 1, .agent_rm_port = agent.Port()};
        options.agentip = "127.0.0.1";
        ASSERT_EQ(db::GKDB_UpdateServerOptionENT(database, &options, nullptr, db::kCommit), kOk);
        for (const ServerId id : {1, 2}) {
            GKDB_SERVERINFO server{.serverid = id, .serverport = (id == 1 ? first : second).Port()};
            server.serverip = "127.0.0.1";
            server.servername = fmt::format("Server {}", id);
            ASSERT_EQ(db::GKDB_RegisterServerInfo(database, &server, nullptr, db::kCommit), kOk);
        }
    }

    /// Leaves the first server ready and the second one down.
    void Start() {
        AddUser("0001", kAdminPrivilege);
        ASSERT_EQ(portiva->ConnectToSystem(), kOk);
        LogIn();
        ASSERT_EQ(portiva->ConnectToServer(1), kOk);
        events.Take();
    }

    void LogIn(std::int32_t privilege = kAdminPrivilege, std::uint32_t mask = kAllFunctions, bool verified = true) {
        const GKDB_PRIVINFO record{privilege, {}, mask, mask, mask, mask, mask};
        agent.Answer(kAgentCheckAdmin, kOk, {CPacketPeer::Number(verified), msg::CNetMessageData(AsBytes(record))});
        ASSERT_EQ(portiva->CheckAdmin("0001", "1234", CredentialKind::Password), kOk);
    }

    void AddUser(std::string_view id, std::int32_t privilege = kUserPrivilege, std::uint16_t group = 0) {
        GKDB_USERREGINFO record{.user = {.groupid = group, .privilege = privilege, .authtype = 2}};
        record.user.userid = id;
        record.user.username = "Ada";
        record.user.password = "1234";
        record.fingerprint.fir = "print";
        record.user.regdate = testkit::At(2020, 1, 1);
        record.user.expdate = testkit::At(2090, 1, 1);
        ASSERT_EQ(db::GKDB_RegisterUserInfo(database, &record, nullptr, db::kCommit), kOk);
    }

    void AddNode(ServerId server, NodeId node, std::initializer_list<const char*> users = {}) {
        GKDB_NODEINFOENT record{.serverid = server, .nodeid = node, .regdate = testkit::At(2020, 1, 1)};
        record.nodename = fmt::format("Door {}", node);
        ASSERT_EQ(db::GKDB_RegisterNodeInfoENT(database, &record, nullptr, db::kCommit), kOk);
        for (const char* user : users) {
            ASSERT_EQ(db::GKDB_AddNodeUserENT(database, server, node, user, 0, 0, 1, nullptr, db::kCommit), kOk);
        }
    }

    /// Empties the synchronisation queue, and gives what it held as "server/terminal user".
    std::vector<std::string> TakeQueue() {
        const GKDB_USERQUERY query{.listtype = UserListType::SyncQueue, .sortkey = UserSortKey::EventTime};
        std::vector<UserSyncRowENT> rows(20);
        std::int32_t fetched = 0;
        EXPECT_EQ(db::GKDB_GetUserListExENT(database, &query, 0, std::ssize(rows), rows.data(), &fetched, nullptr),
                  kOk);
        std::vector<std::string> queue;
        for (const UserSyncRowENT& row : std::span(rows).first(fetched)) {
            queue.push_back(fmt::format("{}/{} {}", row.serverid, row.nodeid, row.userid));
            db::GKDB_DeleteNodeSyncENT(database, row.serverid, row.nodeid, row.userid.String().c_str(), nullptr,
                                       db::kCommit);
        }
        std::ranges::sort(queue);
        return queue;
    }

    testkit::CInstalledHome home{CSettings().Set(GK_DB_CASE, static_cast<int>(DatabaseKind::MultiServer))};
    testkit::COpenDatabase database;
    testkit::CManualClock clock;
    CPacketPeer agent;
    CPacketPeer first;
    CPacketPeer second;
    CPlainHost host{clock};
    EventLines events;
    std::shared_ptr<CPortivaENT> portiva = std::make_shared<CPortivaENT>(Environment{host, home, clock});
    CSubscription subscription = portiva->Advise(events);
};

}  // namespace gk::sdk
