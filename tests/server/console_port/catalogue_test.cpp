#include <map>
#include <set>

#include <fmt/format.h>

#include "server/core/batch_lock.h"
#include "server/core/operation_gates.h"
#include "server/core/terminal_locks.h"
#include "server/users/user_cache.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

class CatalogueTest : public ConsolePortTest {
protected:
    /// The operators' scope holds what the requests act on, so that only their rights decide. The users come with the
    /// requests, and no request puts one into a scope before he exists.
    CatalogueTest() {
        EXPECT_EQ(m_door.UploadAccess("0001", AuthRequestKind::Password), kOk);
        AddToScope({}, {1});
        for (const char* user : {"0002", "0003"}) {
            EXPECT_EQ(db::GKDB_AddPrivUser(m_site.Handle(), kOperatorPrivilege, user, nullptr), kOk) << user;
        }
        EXPECT_EQ(db::GKDB_EndTransaction(m_site.Handle(), db::kCommit), kOk);
    }

    /// The files of the home, which hold the databases and the settings. A database file itself is left out: a thread
    /// of its own copies the journal into it at any time, and whatever a request writes goes to the journal beside it.
    std::map<Path, std::optional<std::string>> Files() const {
        std::map<Path, std::optional<std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(m_site.Home().Root())) {
            const std::string name = entry.path().string();
            const bool sharedMemory = name.ends_with("-shm");
            const bool database = std::filesystem::exists(name + "-wal");
            if (entry.is_regular_file() && !sharedMemory && !database) files[entry.path()] = ReadFile(entry.path());
        }
        return files;
    }

    void ExpectRefusals(CRawConsole& console, ResultCode refusal, const std::set<std::uint32_t>& allowed) {
        ASSERT_TRUE(console.Sync() && m_console.Sync());
        m_door.ForgetCommands();
        const auto before = Files();
        for (const SampleRequest& sample : m_samples) {
            if (allowed.contains(sample.message.GetId())) continue;
            const ConsoleReply reply = console.Ask(sample.message);
            EXPECT_EQ(reply.result, refusal) << sample.message;
            EXPECT_EQ(reply.payload.GetNbElements(), 0) << sample.message;
        }
        ASSERT_TRUE(console.Sync() && m_door.Sync());
        EXPECT_TRUE(Files() == before);
        EXPECT_THAT(m_door.Commands(), IsEmpty());
        EXPECT_FALSE(m_site.Services().batchLock.IsHeld());

        for (const SampleRequest& sample : m_samples) {
            if (!allowed.contains(sample.message.GetId()) || sample.message.GetId() == PVREQ_CHECK_ADMIN) continue;
            EXPECT_NE(console.Ask(sample.message).result, refusal) << sample.message;
        }
    }

    CVirtualTerminal& m_door = m_site.AddTerminal({.hardwareType = 7});
    const std::vector<SampleRequest> m_samples = SampleRequests(Options(), m_site.Home().Folder("backups"));
};

std::string ShapeOf(const msg::CNetMessage& payload, bool withSizes) {
    std::vector<std::string> parts;
    for (const msg::CNetMessageData& element : payload.Elements()) {
        const std::string block = withSizes ? fmt::format("B{}", element.Buffer().size()) : "B*";
        parts.push_back(element.IsNumber() ? std::to_string(static_cast<int>(element.GetType())) : block);
    }
    return fmt::to_string(fmt::join(parts, " "));
}

TEST_F(CatalogueTest, ManagerIsServedEveryRequestWithItsPayloadAndLogEntry) {
    std::set<std::uint32_t> served;
    std::size_t entries = SystemLog().size();
    for (const SampleRequest& sample : m_samples) {
        SCOPED_TRACE(fmt::format("request {:#x}", sample.message.GetId()));
        const ConsoleReply reply = m_console.Ask(sample.message);
        EXPECT_EQ(reply.result, kOk);
        EXPECT_EQ(ShapeOf(reply.payload, !sample.payload.ends_with('*')), sample.payload);
        served.insert(sample.message.GetId());

        ASSERT_TRUE(m_console.Sync());
        const std::vector<GKDB_SYSLOGLISTROW> log = m_site.SystemLog();
        ASSERT_EQ(std::exchange(entries, log.size()) < log.size(), sample.action != 0);
        if (sample.action == 0) continue;
        GKDB_SYSLOGINFO entry;
        ASSERT_EQ(db::GKDB_GetSystemEventLog(m_site.Handle(), log.back().logindex, &entry, nullptr), kOk);
        EXPECT_EQ(static_cast<int>(entry.logaction), sample.action);
        EXPECT_EQ(entry.detail.View(), sample.detail);
        EXPECT_EQ(entry.userid.View(), CSite::kManagerId);
    }
    EXPECT_EQ(served.size(), ConsoleRequests().size());
    EXPECT_EQ(served.size(), 110U);
}

TEST_F(CatalogueTest, NothingIsServedWithoutALogIn) {
    CRawConsole stranger = Connect();
    ExpectRefusals(stranger, GKSERVER_ERROR_AUTHFAIL,
                   {PVREQ_CONNECT_TO_SERVER, PVREQ_CHECK_ADMIN, PVREQ_GET_SYSTEM_OPTION});
}

TEST_F(CatalogueTest, AnOperatorWithoutRightsIsServedOnlyWhatNeedsALogInAlone) {
    CRawConsole porter = Operator({});
    ExpectRefusals(
        porter, GKSERVER_ERROR_USERNOTADMIN,
        {0x3101, 0x3102, 0x3104, 0x310B, 0x310D, 0x3110, 0x3207, 0x3211, 0x3212, 0x4215, 0x3305, 0x3412, 0x3414,
         0x3428, 0x3465, 0x3466, 0x3701, 0x3702, 0x3801, 0x3805, 0x3806, 0x3807, 0x3905, 0x4002, 0x4003});
}

TEST_F(CatalogueTest, EveryMaskTogetherDoesNotMakeAManager) {
    CRawConsole deputy = Operator({.system_function = kAllFunctions,
                                   .user_function = kAllFunctions,
                                   .group_function = kAllFunctions,
                                   .node_function = kAllFunctions,
                                   .log_function = kAllFunctions});
    std::vector<std::uint32_t> refused;
    for (const SampleRequest& sample : m_samples) {
        if (sample.message.GetId() == PVREQ_CHECK_ADMIN) continue;
        if (deputy.Ask(sample.message).result == GKSERVER_ERROR_USERNOTADMIN) refused.push_back(sample.message.GetId());
    }
    // His privilege has a scope, so neither a scope nor the bulk deletion that keeps every door busy is his either.
    EXPECT_THAT(refused,
                ElementsAre(PVREQ_SET_SYSTEM_OPTION, PVREQ_SET_TIMEZONE, PVREQ_SET_TZ_MINUTE_SET,
                            PVREQ_REGISTER_PRIV_INFO, PVREQ_UPDATE_PRIV_INFO, PVREQ_UPDATE_USER_PRIVILEGE,
                            PVREQ_ADD_NODE_TO_PRIV_NODE, PVREQ_ADD_NODE_TO_PRIV_NODE, PVREQ_ADD_USER_TO_PRIV_USER,
                            PVREQ_REMOVE_NODE_FROM_PRIV_NODE, PVREQ_REMOVE_USER_FROM_PRIV_USER, PVREQ_DELETE_PRIV_INFO,
                            PVREQ_DELETE_USER_INFO_SE, PVREQ_DELETE_USER_INFO_SE));
}

TEST_F(CatalogueTest, ChangesThatWouldCrossAUserUpdateAreRefused) {
    const auto update = m_site.Services().gates.TryBeginUserUpdate();
    std::set<std::uint32_t> refused;
    for (const SampleRequest& sample : m_samples) {
        if (m_console.Ask(sample.message).result == GKSERVER_ERROR_LOCKED_MEM) refused.insert(sample.message.GetId());
    }
    EXPECT_THAT(refused, ElementsAre(0x3203, 0x3204, 0x3205, 0x3206, 0x3304, 0x3402, 0x3403, 0x3407, 0x3410, 0x3411,
                                     0x3418, 0x3419, 0x3430, 0x3431, 0x3435, 0x4004, 0x4811, 0x4812, 0x4822, 0x4823));
}

TEST_F(CatalogueTest, ATerminalThatAnotherConsoleHoldsRefusesWhatNeedsItsLock) {
    constexpr ConsoleId kSomebodyElse = 1;
    ASSERT_EQ(m_site.Services().terminalLocks.LockNode(1, kSomebodyElse), kOk);
    std::set<std::uint32_t> refused;
    for (const SampleRequest& sample : m_samples) {
        if (m_console.Ask(sample.message).result == GKSERVER_ERROR_LOCKED_NODE) refused.insert(sample.message.GetId());
    }
    EXPECT_THAT(refused, ElementsAre(0x3213, 0x3402, 0x3403, 0x3410, 0x3411, 0x3415, 0x3416, 0x3417, 0x3418, 0x3419,
                                     0x3421, 0x3423, 0x3427, 0x3430, 0x3431, 0x3435, 0x3436, 0x3468));
}

TEST_F(ConsolePortTest, RepliesCarryTheirOwnIdsAndTheTag) {
    const std::map<ConsoleRequestId, std::uint32_t> replyIds = {{PVREQ_CHECK_ENROLL_FP, 0x4215},
                                                                {PVREQ_ADD_NODE_TO_PRIV_NODE, 0x4811},
                                                                {PVREQ_UPDATE_FIRMWARE_TO_NODE_EX, 0x4421},
                                                                {PVREQ_GET_MESSAGE_COUNT, 0x5002}};
    for (const auto& [id, replyId] : replyIds) {
        m_console.Send(msg::CNetMessage(id).AddNumber(77));
        m_console.Send(msg::CNetMessage(id));
        for (const std::uint32_t tag : {77, 0}) {
            const msg::CNetMessage reply = m_console.Receive().value();
            EXPECT_EQ(reply.GetId(), replyId);
            EXPECT_TRUE(reply.HasTag());
            EXPECT_EQ(reply.Tag(), tag);
        }
    }
}

TEST_F(ConsolePortTest, UnknownIdsAndListTypesGetNoReply) {
    const auto list = [&](ConsoleRequestId id, std::size_t offset, std::uint8_t type) {
        Bytes query(160);
        query[offset] = type;
        m_console.Begin(CRawConsole::Compose(id, query, 0, 10, 1));
    };
    m_console.Begin(msg::CNetMessage(0x3103));
    list(PVREQ_GET_USER_LIST, 4, 6);
    list(PVREQ_GET_USER_LIST, 4, 10);
    list(PVREQ_GET_USER_LIST, 7, 0xFF);
    list(PVREQ_GET_PRIV_USER_LIST, 4, 4);
    list(PVREQ_GET_NODE_LIST, 4, 9);
    list(PVREQ_GET_GROUP_LIST, 0, 2);
    list(PVREQ_GET_SYSTEM_LOG_LIST, 0, 1);
    list(PVREQ_GET_LOGIN_LOG_LIST, 0, 6);
    list(PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, 0, 3);
    list(PVREQ_GET_APB_ZONE_LIST, 0, 1);
    list(PVREQ_GET_MESSAGE_LIST, 0, 1);
    ASSERT_TRUE(m_console.Sync());
    EXPECT_FALSE(m_console.Receive(0ms));
}

TEST_F(ConsolePortTest, ShortAndGreedyRequestsDoNoHarm) {
    m_site.AddUser({.id = "0002", .fingers = {1}, .links = {{1, kSaved}}});
    CVirtualTerminal& door = m_site.AddTerminal();
    constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
    const std::pair<msg::CNetMessage, ResultCode> cases[] = {
        {CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_REMOVE_USER_FROM_NODE, 1, 0), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_UPDATE_USER_FP_DATA, "0002"), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_DELETE_MESSAGE_INFO, "0002"), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_DELETE_SYNC_INFO, 1), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, 4), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_SET_TZ_MINUTE_SET), GKDBSVR_ERR_INVALID_PARAM},
        // The tag must not pass for the flag that forces the deletion, nor for a terminal's number.
        {CRawConsole::Compose(PVREQ_DELETE_NODE_INFO, 1), GKDBSVR_ERR_TERMINALUSER_EXIST},
        {CRawConsole::Compose(PVREQ_FORMAT_NODE), GKSERVER_ERROR_INVALID_NODEID},
        {CRawConsole::Compose(PVREQ_FORMAT_NODE, 256), GKSERVER_ERROR_INVALID_NODEID},
        {CRawConsole::Compose(PVREQ_GET_USER_LIST, GKDB_USERQUERY{.listtype = UserListType::FullRecords}, 0, kHuge),
         kOk},
        {CRawConsole::Compose(PVREQ_GET_CUSTOM_MENU2, 1, 0, kHuge), GKCOMSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_SET_USER_FP_IMAGE, "0002", 1, 65536, 65536, Bytes()), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_SET_USER_FP_IMAGE, "0002", 1, 400, 400, Bytes(160'000)), GKDBSVR_ERR_INVALID_PARAM},
        {CRawConsole::Compose(PVREQ_UPDATE_USER_FP_DATA, "0002", 4000, Bytes(4000, 'A')),
         GKSERVER_ERROR_INVALIDFINGERCNT},
        {CRawConsole::Compose(PVREQ_UPLOAD_FIRMWARE_TO_SERVER, kHuge, 0, 1, Bytes(1)), GKSERVER_ERROR_DOWNLOADFIRMWARE},
    };
    for (auto [request, result] : cases) {
        m_console.Send(request.AddNumber(1));
        EXPECT_EQ(m_console.Await(static_cast<ConsoleRequestId>(request.GetId())).result, result) << request.GetId();
    }
    EXPECT_TRUE(door.User("0002"));
    EXPECT_TRUE(m_site.Services().users.Find("0002").value().fingerprint);
}

TEST_F(ConsolePortTest, AListTooLongForOneMessageIsRefusedRatherThanCut) {
    std::vector<UserSeed> crowd;
    for (int number = 1000; number < 3000; ++number) {
        crowd.push_back({.id = std::to_string(number)});
    }
    m_site.AddUsers(crowd);
    const GKDB_USERQUERY records{.listtype = UserListType::FullRecords};
    EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_LIST, records, 0, 5000).result, GKDBSVR_ERR_INVALID_PARAM);
    EXPECT_THAT(m_console.Ask(PVREQ_GET_USER_LIST, records, 1990, 5000).Numbers(), ElementsAre(kOk, 11));
}

}  // namespace
}  // namespace gk::server::console_port
