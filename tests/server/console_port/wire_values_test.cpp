#include <cmath>
#include <limits>

#include "protocol/group_records.h"
#include "protocol/message_records.h"
#include "protocol/system_log_records.h"
#include "protocol/timezone_records.h"
#include "server/access/timezone_store.h"
#include "server/users/user_cache.h"
#include "tests/server/console_port/console_port_test.h"

namespace gk::server::console_port {
namespace {

/// Eight bytes that a console can send where a date belongs, and that no calendar has.
const OleDate kNoDates[] = {
    OleDate(std::numeric_limits<double>::quiet_NaN()),
    OleDate(std::numeric_limits<double>::infinity()),
    OleDate(-std::numeric_limits<double>::infinity()),
    OleDate(1e300),
    OleDate(-1e300),
    OleDate(3'000'000),  // the year 10113
    OleDate(-700'000),   // before the year 100
};

TEST_F(ConsolePortTest, ADateOutsideTheCalendarIsRefusedWhereverAConsoleSendsOne) {
    m_site.AddUser({.id = "0002"});
    const GKDB_USERINFO stored = User("0002");
    const GKDB_NODEINFO node = Node(1);
    const auto messages = [&] { return m_console.Ask(PVREQ_GET_MESSAGE_COUNT, GKDB_MESSAGEQUERY()).Numbers(); };
    const auto messagesBefore = messages();
    for (const OleDate bad : kNoDates) {
        SCOPED_TRACE(bad.Days());
        GKDB_USERINFO newcomer = SampleUser("0003");
        newcomer.regdate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_USER_INFO, 1, newcomer, 0).result, GKDBSVR_ERR_INVALID_PARAM);
        newcomer.regdate = stored.regdate;
        newcomer.expdate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_USER_INFO, 1, newcomer, 0).result, GKDBSVR_ERR_INVALID_PARAM);

        GKDB_USERINFO changed = stored;
        changed.expdate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", changed).result, GKDBSVR_ERR_INVALID_PARAM);
        changed = stored;
        changed.regdate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", changed).result, GKDBSVR_ERR_INVALID_PARAM);

        GKDB_CUSTOMMESSAGE message{.targetdate = bad};
        message.userid = "0002";
        EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message).result, GKDBSVR_ERR_INVALID_PARAM);
        EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_CUSTOM_MESSAGE, message).result, GKDBSVR_ERR_INVALID_PARAM);

        for (const ConsoleRequestId purge : {PVREQ_DELETE_LOGIN_EVENT_LOG, PVREQ_DELETE_SYSTEM_EVENT_LOG}) {
            EXPECT_EQ(m_console.Ask(purge, At(2000, 1, 1), bad).result, GKDBSVR_ERR_INVALID_PARAM) << purge;
            EXPECT_EQ(m_console.Ask(purge, bad, At(2030, 1, 1)).result, GKDBSVR_ERR_INVALID_PARAM) << purge;
        }
        GKDB_LOGINLOGQUERY accesses = EveryLoginEvent();
        accesses.todate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_GET_LOGIN_LOG_COUNT, accesses, Bytes{1, 0, 0, 0}).result,
                  GKDBSVR_ERR_INVALID_PARAM);
        const GKDB_SYSLOGQUERY events{.fromdate = bad, .todate = At(2030, 1, 1)};
        EXPECT_EQ(m_console.Ask(PVREQ_GET_SYSTEM_LOG_COUNT, events).result, GKDBSVR_ERR_INVALID_PARAM);
        const GKDB_USERQUERY expired{.searchtype = UserSearch::ExpiredBefore, .searchdate = bad};
        EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_COUNT, expired).result, GKDBSVR_ERR_INVALID_PARAM);

        GKDB_NODEINFO renamed = node;
        renamed.regdate = bad;
        EXPECT_EQ(m_console.Ask(PVREQ_UPDATE_NODE_INFO, 1, renamed).result, GKDBSVR_ERR_INVALID_PARAM);
    }

    EXPECT_EQ(m_console.Ask(PVREQ_GET_USER_INFO, "0003").result, GKDBSVR_ERR_NODATA_QUERIED);
    const GKDB_USERINFO after = User("0002");
    EXPECT_EQ(after.regdate.Days(), stored.regdate.Days());
    EXPECT_EQ(after.expdate.Days(), stored.expdate.Days());
    const UserCacheEntry cached = m_site.Services().users.Find("0002").value();
    EXPECT_EQ(cached.record.expdate.Days(), stored.expdate.Days());
    EXPECT_EQ(messages(), messagesBefore);
}

TEST_F(ConsolePortTest, AHolidayMustBeADayOfTheYear) {
    const struct {
        std::int16_t date;
        ResultCode result;
    } cases[] = {
        {1399, GKSERVER_ERROR_TIMEZONEFILE},
        {431, GKSERVER_ERROR_TIMEZONEFILE},
        {100, GKSERVER_ERROR_TIMEZONEFILE},
        {-1225, GKSERVER_ERROR_TIMEZONEFILE},
        {32'000, GKSERVER_ERROR_TIMEZONEFILE},
        {229, kOk},
        {1231, kOk},
    };
    GKTimezoneTable2 set = DefaultTimezoneTable();
    for (const auto& [date, result] : cases) {
        set.holidays[1].dates[29] = date;
        const ConsoleReply reply =
            m_console.Ask(PVREQ_SET_TIMEZONE, kServerNode, 1, set.timezones[0], 2, set.holidays[0], set.holidays[1]);
        EXPECT_EQ(reply.result, result) << date;
    }
    EXPECT_EQ(m_site.Services().timezones.Timezones().holidays[1].dates[29], 1231);
}

TEST_F(ConsolePortTest, AGroupIdMustFitTheGroupFieldOfAUser) {
    m_site.AddUser({.id = "0002"});
    const struct {
        std::int32_t groupid;
        ResultCode result;
    } cases[] = {
        {0, GKDBSVR_ERR_INVALID_PARAM},
        {-7, GKDBSVR_ERR_INVALID_PARAM},
        {70'000, GKDBSVR_ERR_INVALID_PARAM},
        {65'536, GKDBSVR_ERR_INVALID_PARAM},
        {1, kOk},
        {kMaxGroupId, kOk},
    };
    for (const auto& [groupid, result] : cases) {
        GKDB_GROUPINFO group{.groupid = groupid};
        group.groupname = "Guards";
        EXPECT_EQ(m_console.Ask(PVREQ_REGISTER_GROUP_INFO, group).result, result) << groupid;
    }
    EXPECT_THAT(m_console.Ask(PVREQ_GET_GROUP_COUNT, GKDB_GROUPQUERY()).Numbers(), ElementsAre(kOk, 2));

    GKDB_USERINFO member = User("0002");
    member.groupid = kMaxGroupId;
    ASSERT_EQ(m_console.Ask(PVREQ_UPDATE_USER_INFO, "0002", member).result, kOk);
    EXPECT_EQ(User("0002").groupid, kMaxGroupId);
}

}  // namespace
}  // namespace gk::server::console_port
