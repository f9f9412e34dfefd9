#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "db/database.h"
#include "protocol/console_records.h"
#include "protocol/node_flags.h"
#include "testkit/base/wait.h"
#include "testkit/console/raw_console.h"
#include "testkit/console/sample_requests.h"
#include "testkit/site/site.h"

namespace gk::server::console_port {

using namespace std::chrono_literals;
using namespace testkit;
using testing::ElementsAre;
using testing::IsEmpty;

/// A running server whose manager has logged in at a console.
class ConsolePortTest : public testing::Test {
protected:
    static constexpr std::string_view kOperatorId = "0009";

    ConsolePortTest() {
        m_site.AddManager();
        EXPECT_TRUE(m_console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
    }

    CRawConsole Connect() const { return CRawConsole(m_site.ConsolePort()); }

    CRawConsole SecondManager() const {
        CRawConsole console = Connect();
        EXPECT_TRUE(console.LogIn(CSite::kManagerId, CSite::kManagerPassword));
        return console;
    }

    static constexpr std::int32_t kOperatorPrivilege = 5;

    /// Gives privilege 5 these masks, and registers it first unless it exists.
    void DefineOperatorPrivilege(GKDB_PRIVINFO rights = {}) {
        rights.privid = kOperatorPrivilege;
        const bool exists = m_console.Ask(PVREQ_GET_PRIV_INFO, kOperatorPrivilege).result == kOk;
        EXPECT_EQ(m_console.Ask(exists ? PVREQ_UPDATE_PRIV_INFO : PVREQ_REGISTER_PRIV_INFO, rights).result, kOk);
    }

    /// Registers an operator of privilege 5, which gets these masks, and logs him in.
    CRawConsole Operator(const GKDB_PRIVINFO& rights) {
        DefineOperatorPrivilege(rights);
        m_site.AddUser({.id = std::string(kOperatorId), .password = "5555", .privilege = kOperatorPrivilege});
        CRawConsole console = Connect();
        EXPECT_TRUE(console.LogIn(kOperatorId, "5555"));
        return console;
    }

    /// Lets the operators of privilege 5 work on these users, who must exist, and on these terminals, whether they
    /// exist yet or not.
    void AddToScope(std::initializer_list<std::string_view> users, std::initializer_list<NodeId> nodes = {}) {
        if (m_console.Ask(PVREQ_GET_PRIV_INFO, kOperatorPrivilege).result != kOk) DefineOperatorPrivilege();
        for (const std::string_view user : users) {
            EXPECT_EQ(m_console.Ask(PVREQ_ADD_USER_TO_PRIV_USER, kOperatorPrivilege, user).result, kOk) << user;
        }
        for (const NodeId node : nodes) {
            EXPECT_EQ(m_console.Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, kOperatorPrivilege, node).result, kOk) << node;
        }
    }

    GKDB_USERINFO User(std::string_view id) { return m_console.Ask(PVREQ_GET_USER_INFO, id).First<GKDB_USERINFO>(); }
    GKDB_SERVEROPTION Options() { return m_console.Ask(PVREQ_GET_SYSTEM_OPTION).First<GKDB_SERVEROPTION>(); }
    GKDB_NODEINFO Node(NodeId node) { return m_console.Ask(PVREQ_GET_NODE_INFO, node).First<GKDB_NODEINFO>(); }

    /// With everything that the manager's console has caused so far.
    std::vector<GKDB_SYSLOGINFO> SystemLog() {
        EXPECT_TRUE(m_console.Sync());
        std::vector<GKDB_SYSLOGINFO> entries;
        for (const GKDB_SYSLOGLISTROW& row : m_site.SystemLog()) {
            db::GKDB_GetSystemEventLog(m_site.Handle(), row.logindex, &entries.emplace_back(), nullptr);
        }
        return entries;
    }

    CManualClock m_clock;
    CSite m_site{{.clock = &m_clock}};
    CRawConsole m_console = Connect();
};

}  // namespace gk::server::console_port
