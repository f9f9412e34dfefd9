#include "tests/db/sample_site.h"

namespace gk::db {
namespace {

struct SampleUser {
    const char* id;
    const char* name;
    std::uint16_t group;
    std::int32_t privilege;
    int expires;
    std::int32_t authtype;
    const char* employeeno;
    const char* department;
};

struct SampleTerminal {
    std::int32_t server;
    std::int32_t node;
    const char* name;
    NodeStatus status;
    std::int32_t scope;
};

struct SampleLink {
    std::int32_t server;
    std::int32_t node;
    const char* user;
    std::int32_t reserve = 0;
    std::int32_t saved = 0;
};

constexpr SampleUser kUsers[] = {{"2003", "Bea", 1, 2, 2030, 1, "B3", "Sales"},
                                 {"1001", "Dora", 2, 1, 2029, 1, "A1", "Sales"},
                                 {"2004", "A_%l", 3, 5, 2028, 4, "B4", "Audit"},
                                 {"1002", "Carl", 1, 3, 2027, 2, "A2", "Works"}};
constexpr SampleTerminal kTerminals[] = {{1, 1, "Gate", NodeStatus::Normal, 6},
                                         {1, 2, "Cellar", NodeStatus::UserCountDiffers, 5},
                                         {1, 3, "Garden", NodeStatus::NotConnected, 5},
                                         {2, 1, "Annex", NodeStatus::Normal, 5},
                                         {2, 2, "", NodeStatus::Normal, 7}};
constexpr SampleLink kLinks[] = {{1, 2, "1001", 0, 0}, {1, 2, "1002", 1, 0}, {1, 2, "2003", 0, 1},
                                 {1, 2, "2004", 1, 1}, {1, 1, "1001", 1, 1}, {1, 1, "1002", 0, 1},
                                 {1, 1, "2003", 1, 0}, {1, 1, "2004", 0, 0}, {2, 1, "2003", 1, 1}};
constexpr SampleLink kQueue[] = {{1, 1, "2003"}, {1, 2, "1001"}, {1, 1, "2004"}, {2, 1, "2003"}};
constexpr std::pair<std::int32_t, const char*> kScopes[] = {{5, "1002"}, {5, "2003"}, {6, "2003"}, {6, "2004"}};

void AddUsers(GKDB_HANDLE handle) {
    for (const SampleUser& user : kUsers) {
        GKDB_USERREGINFO record = NewUser(user.id, user.name);
        record.user.groupid = user.group;
        record.user.privilege = user.privilege;
        record.user.expdate = At(user.expires, 1, 1);
        record.user.authtype = user.authtype;
        record.user.employeeno = user.employeeno;
        record.user.department = user.department;
        ASSERT_OK(GKDB_RegisterUserInfo(handle, &record, nullptr, kLeaveOpen));
    }
    for (const auto& [privid, user] : kScopes)
        ASSERT_OK(GKDB_AddPrivUser(handle, privid, user, nullptr));
}

void AddTerminals(GKDB_HANDLE handle, bool hasServers) {
    for (const auto& [server, node, name, status, scope] : kTerminals) {
        if (hasServers) {
            const GKDB_NODEINFOENT record = {
                .serverid = server, .nodeid = node, .nodename = FixedText<51>(name), .status = status};
            ASSERT_OK(GKDB_RegisterNodeInfoENT(handle, &record, nullptr, kLeaveOpen));
            ASSERT_OK(GKDB_AddPrivNodeENT(handle, scope, server, node, nullptr));
        } else if (server == 1) {
            const GKDB_NODEINFO record = {.nodeid = node, .nodename = FixedText<51>(name), .status = status};
            ASSERT_OK(GKDB_RegisterNodeInfo(handle, &record, nullptr, kLeaveOpen));
            ASSERT_OK(GKDB_AddPrivNode(handle, scope, node, nullptr));
        }
    }
    ASSERT_OK(GKDB_UpdateNodeHardwareID(handle, 2, 5, nullptr, kLeaveOpen));
}

}  // namespace

void FillSampleSite(GKDB_HANDLE handle, testkit::CManualClock& clock, bool hasServers) {
    AddUsers(handle);
    AddTerminals(handle, hasServers);
    for (const auto& [server, node, user, reserve, saved] : kLinks) {
        if (hasServers) {
            ASSERT_OK(GKDB_AddNodeUserENT(handle, server, node, user, 0, reserve, saved, nullptr, kLeaveOpen));
        } else if (server == 1) {
            ASSERT_OK(GKDB_AddNodeUser(handle, node, user, 0, reserve, saved, nullptr, kLeaveOpen));
        }
    }
    for (const SampleLink& entry : kQueue) {
        if (hasServers) {
            ASSERT_OK(GKDB_AddNodeSyncENT(handle, entry.server, entry.node, entry.user, nullptr, kLeaveOpen));
        } else if (entry.server == 1) {
            ASSERT_OK(GKDB_AddNodeSync(handle, entry.node, entry.user, nullptr, kLeaveOpen));
        }
        clock.Advance(std::chrono::seconds(1));
    }
    ASSERT_OK(GKDB_EndTransaction(handle, kCommit));
}

}  // namespace gk::db
