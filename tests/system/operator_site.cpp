#include "tests/system/operator_site.h"

#include "db/api/connections.h"
#include "db/api/privileges.h"

namespace gk::testkit {

COperatorSite::COperatorSite(CSettings settings)
    : CSite({.server = SiteServer::Program, .settings = std::move(settings), .start = false}) {
    AddManager();
}

std::int32_t COperatorSite::AddOperator(std::string_view id, GKDB_PRIVINFO rights) {
    rights.privid = m_nextPrivilege++;
    rights.privname = "Privilege " + std::to_string(rights.privid);
    EXPECT_EQ(db::GKDB_RegisterPrivInfo(Handle(), &rights, nullptr, db::kCommit), kOk);
    AddUser({.id = std::string(id), .password = std::string(kOperatorPassword), .privilege = rights.privid});
    return rights.privid;
}

void COperatorSite::AddToScope(std::int32_t privilege, std::initializer_list<std::string_view> users,
                               std::initializer_list<NodeId> nodes) {
    for (const std::string_view user : users) {
        EXPECT_EQ(db::GKDB_AddPrivUser(Handle(), privilege, std::string(user).c_str(), nullptr), kOk) << user;
    }
    for (const NodeId node : nodes) {
        EXPECT_EQ(db::GKDB_AddPrivNode(Handle(), privilege, node, nullptr), kOk) << node;
    }
    EXPECT_EQ(db::GKDB_EndTransaction(Handle(), db::kCommit), kOk);
}

CRawConsole COperatorSite::LogIn(std::string_view id, std::string_view password) const {
    CRawConsole console(ConsolePort());
    EXPECT_TRUE(console.LogIn(id, password)) << id;
    return console;
}

}  // namespace gk::testkit
