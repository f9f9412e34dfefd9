#include "testkit/console/sample_requests.h"

#include <string>

#include "protocol/console_records.h"
#include "protocol/group_records.h"
#include "protocol/message_records.h"
#include "protocol/node_lists.h"
#include "protocol/privilege_records.h"
#include "protocol/system_log_records.h"
#include "protocol/terminal_images.h"
#include "protocol/terminal_records.h"
#include "protocol/timezone_records.h"
#include "protocol/user_lists.h"
#include "protocol/version.h"
#include "protocol/zone_records.h"
#include "testkit/base/manual_clock.h"
#include "testkit/console/raw_console.h"
#include "testkit/fingers/fingers.h"

namespace gk::testkit {
namespace {

using Samples = std::vector<SampleRequest>;

constexpr std::string_view kUser = "0002";
constexpr std::string_view kAboutUser = "(UserID:0002)";
constexpr std::string_view kAboutNode = "(NodeID:1)";
constexpr std::string_view kAboutLink = "(NodeID:1/UserID:0002)";

template <class... Arguments>
msg::CNetMessage Ask(ConsoleRequestId id, const Arguments&... arguments) {
    return CRawConsole::Compose(id, arguments...);
}

msg::CNetMessage StoreTimezones() {
    const GKTimezoneTable2 set = DefaultTimezoneTable();
    return Ask(PVREQ_SET_TIMEZONE, kServerNode, 2, set.timezones[0], set.timezones[1], 1, set.holidays[0]);
}

Samples ServerSamples(const GKDB_SERVEROPTION& options, const Path& folder) {
    constexpr std::string_view kTimezones =
        "6 6 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 B96 "
        "6 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88 B88";
    return {
        {Ask(PVREQ_CONNECT_TO_SERVER, kVersionNumber)},
        {Ask(PVREQ_CHECK_ADMIN, "0001", "1234", CredentialKind::Password), "5 B44", 1004},
        {Ask(PVREQ_GET_SYSTEM_OPTION), "B588"},
        {Ask(PVREQ_SET_SYSTEM_OPTION, options), "", 1005},
        {Ask(PVREQ_MANUAL_BACKUP, (folder / "backup.db").string()), "", 1037},
        {StoreTimezones(), "", 1040},
        {Ask(PVREQ_SET_TIMEZONE, 1), "", 409, kAboutNode},
        {Ask(PVREQ_GET_TIMEZONE, kServerNode), kTimezones},
        {Ask(PVREQ_GET_TIMEZONE, 1), kTimezones},
        {Ask(PVREQ_SET_TZ_MINUTE_SET, kServerNode, GKTZMinuteTable())},
        {Ask(PVREQ_SET_TZ_MINUTE_SET, 1)},
        {Ask(PVREQ_GET_TZ_MINUTE_SET, 1), "B3076"},
        {Ask(PVREQ_START_REALTIME_EVENT)},
        {Ask(PVREQ_STOP_REALTIME_EVENT)},
    };
}

Samples UserSamples() {
    const std::string fingers = EnrolledText({1, 2});
    const ByteSpan text = TextAsBytes(fingers);
    GKDB_USERINFO member = SampleUser(kUser);
    member.groupid = 7;
    GKDB_GROUPINFO group{.groupid = 7};
    group.groupname = "Guards";
    return {
        {Ask(PVREQ_REGISTER_GROUP_INFO, group), "", 1010, "(GroupID:7)"},
        {Ask(PVREQ_UPDATE_GROUP_INFO, 7, group), "", 1011, "(GroupID:7)"},
        {Ask(PVREQ_GET_GROUP_INFO, 7), "B108"},
        {Ask(PVREQ_GET_GROUP_COUNT, GKDB_GROUPQUERY()), "7"},
        {Ask(PVREQ_GET_GROUP_LIST, GKDB_GROUPQUERY(), 0, 10), "7 B112"},
        {Ask(PVREQ_GET_VALID_USER_ID, "0001"), "B16"},
        {Ask(PVREQ_CHECK_ENROLL_FP, kUser, text.size(), text), "5"},
        {Ask(PVREQ_REGISTER_USER_INFO, 1, SampleUser(kUser), text.size(), text), "", 1006, kAboutUser},
        {Ask(PVREQ_UPDATE_USER_INFO, kUser, member), "4 4", 1007, kAboutUser},
        {Ask(PVREQ_UPDATE_USER_FP_DATA, kUser, text.size(), text), "4 4", 1008, kAboutUser},
        {Ask(PVREQ_SET_USER_FP_IMAGE, kUser, 2, 5, 3, Bytes(15, 9)), "", 1036, "(UserID:0002/FingerID:2)"},
        {Ask(PVREQ_UPDATE_APB_STATUS, kUser, 1), "", 1041, kAboutUser},
        {Ask(PVREQ_GET_USER_INFO, kUser), "B256"},
        {Ask(PVREQ_GET_USER_FP_DATA, kUser), "7 B*"},
        {Ask(PVREQ_GET_USER_FP_IMAGE, kUser, 2), "7 7 B15"},
        {Ask(PVREQ_CHECK_USER_EXIST, kUser), "5"},
        {Ask(PVREQ_GET_USER_COUNT, GKDB_USERQUERY()), "7"},
        {Ask(PVREQ_GET_USER_LIST, GKDB_USERQUERY(), 0, 10), "7 B208"},
        {Ask(PVREQ_GET_PRIV_USER_COUNT, GKDB_USERQUERY()), "7"},
        {Ask(PVREQ_GET_PRIV_USER_LIST, GKDB_USERQUERY{.listtype = UserListType::FullRecords}, 1, 10), "7 B4272"},
    };
}

Samples TerminalSamples() {
    const GKTerminalSettings settings{.networkTimeout = 20};
    const GKLogoBitmap logo{.headers = {.width = kLogoWidth, .height = kLogoHeight, .bitsPerPixel = 1}};
    const GKDB_NODEINFO node{.nodeid = 1, .regdate = At(2020, 1, 1)};
    return {
        {Ask(PVREQ_REGISTER_NODE_INFO, 1, node, GKSensorSettings(), settings), "", 1015, kAboutNode},
        {Ask(PVREQ_UPDATE_NODE_INFO, 1, node), "", 1016, kAboutNode},
        {Ask(PVREQ_GET_NODE_INFO, 1), "B176"},
        {Ask(PVREQ_GET_NODE_COUNT, GKDB_NODEQUERY()), "7"},
        {Ask(PVREQ_GET_NODE_LIST, GKDB_NODEQUERY(), 0, 10), "7 B152"},
        {Ask(PVREQ_SET_NODE_SENSOR, 1, GKSensorSettings{.gain = 4}), "", 1017, kAboutNode},
        {Ask(PVREQ_GET_NODE_SENSOR, 1), "B8"},
        {Ask(PVREQ_SET_NODE_TERMINAL, 1, settings), "", 1018, kAboutNode},
        {Ask(PVREQ_GET_NODE_TERMINAL, 1), "B16"},
        {Ask(PVREQ_SET_NODE_TERMINAL2, 1, GKTerminalSettings2{.basic = settings}), "", 1018, kAboutNode},
        {Ask(PVREQ_GET_NODE_TERMINAL2, 1), "B28"},
        {Ask(PVREQ_SET_NODE_CURRENT_TIME, 1, At(2030, 5, 6, 7)), "", 1024, "(NodeID:1/Time:2030-05-06 07:00:00)"},
        {Ask(PVREQ_GET_NODE_CURRENT_TIME, 1), "B8"},
        {Ask(PVREQ_SET_NODE_LOGO, 1, logo), "", 1023, kAboutNode},
        {Ask(PVREQ_GET_NODE_LOGO, 1), "B446"},
        {Ask(PVREQ_SET_CUSTOM_MENU2, 1, 0, 2, Bytes(2 * sizeof(GKCustomMenuItem), 1))},
        {Ask(PVREQ_GET_CUSTOM_MENU_CNT2, 1, 0), "7"},
        {Ask(PVREQ_GET_CUSTOM_MENU2, 1, 0, 2), "B40"},
        {Ask(PVREQ_CAPTURE_FP_IMAGE, 1), "7 7 B72416"},
        {Ask(PVREQ_CONTROL_GATE, 1, GateCommand::Open), "", 1038, kAboutNode},
        {Ask(PVREQ_CONTROL_GATE, 1, GateCommand::Close), "", 1039, kAboutNode},
        {Ask(PVREQ_CONTROL_GATE2, 1, GateCommand::OpenBriefly, 1), "", 2006, kAboutNode},
        {Ask(PVREQ_UPDATE_APB_VALUE, 1, 0, 0), "", 1042, kAboutNode},
        {Ask(PVREQ_ENTRYMENU_ENROLL_USER, 1, "0003")},
        {Ask(PVREQ_UPLOAD_FIRMWARE_TO_SERVER, 100, 0, 60, Bytes(60, 1)), "", 1033},
        {Ask(PVREQ_UPLOAD_FIRMWARE_TO_SERVER, 100, 60, 40, Bytes(40, 2)), "", 1033},
        {Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE, 1), "", 1034, kAboutNode},
        {Ask(PVREQ_UPDATE_FIRMWARE_TO_NODE_EX, 1), "", 1034, kAboutNode},
        {Ask(PVREQ_END_UPDATE_FIRMWARE), "", 1035},
        {Ask(PVREQ_FORMAT_NODE, 1), "", 1020, kAboutNode},
        {Ask(PVREQ_DELETE_ALL_USER_INFO, 1), "", 1021, kAboutNode},
    };
}

Samples LinkSamples() {
    return {
        {Ask(PVREQ_ADD_USER_TO_NODE2, 1, kUser, false, false), "4 4", 1013, kAboutLink},
        {Ask(PVREQ_UPDATE_NODE_USER, 1, kUser, false, true), "4 4", 1013, kAboutLink},
        {Ask(PVREQ_REMOVE_USER_FROM_NODE, 1, kUser), "4 4", 1014, kAboutLink},
        {Ask(PVREQ_ADD_USER_TO_NODE, 1, kUser, false, 1), "4 4", 1013, kAboutLink},
        {Ask(PVREQ_SET_MASTER, 1, kUser, true), "4 4", 1022, "(NodeID:1/UserID:0002/Master:1)"},
        {Ask(PVREQ_UPDATE_USER_TIMEZONE_CODE, 1, kUser, 2, false)},
        {Ask(PVREQ_SYNCHRONIZE_USER_INFO, 1, kUser), "", 1031, kAboutLink},
        {Ask(PVREQ_DELETE_SYNC_INFO, 1, kUser), "", 1032, kAboutLink},
        {Ask(PVREQ_SYNCHRONIZE_DATABASE, 1), "4 4", 1030, kAboutNode},
        {Ask(PVREQ_GET_NODE_USER_COUNT, 1, 0, GKTerminalListQuery()), "6"},
        {Ask(PVREQ_GET_NODE_USER_LIST, 1, 0, GKTerminalListQuery()), "6 B20"},
    };
}

Samples RecordSamples() {
    GKDB_PRIVINFO privilege{.privid = 8};
    privilege.privname = "Porters";
    GKDB_ZONEINFO zone{.zoneid = 9};
    zone.zonename = "Yard";
    GKDB_CUSTOMMESSAGE message{.targetdate = At(2026, 2, 1)};
    message.userid = kUser;
    return {
        {Ask(PVREQ_GET_VALID_PRIV_ID), "7"},
        {Ask(PVREQ_REGISTER_PRIV_INFO, privilege)},
        {Ask(PVREQ_UPDATE_PRIV_INFO, privilege)},
        {Ask(PVREQ_UPDATE_USER_PRIVILEGE, 8, privilege)},
        {Ask(PVREQ_GET_PRIV_INFO, 8), "B44"},
        {Ask(PVREQ_GET_USER_PRIVILEGE, 8), "B44"},
        {Ask(PVREQ_GET_PRIV_COUNT, GKDB_PRIVQUERY()), "6"},
        {Ask(PVREQ_GET_PRIV_LIST, GKDB_PRIVQUERY(), 0, 1), "7 B48"},
        {Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, 8, 1), "4 4", 1013, "(PrivID:8/NodeID:1)"},
        {Ask(PVREQ_ADD_NODE_TO_PRIV_NODE, 8, 1), "4 4", 1013, "(PrivID:8/NodeID:1)"},
        {Ask(PVREQ_ADD_USER_TO_PRIV_USER, 8, kUser), "4 4", 1013, "(PrivID:8/UserID:0002)"},
        {Ask(PVREQ_REMOVE_NODE_FROM_PRIV_NODE, 8, 1), "4 4", 1014, "(PrivID:8/NodeID:1)"},
        {Ask(PVREQ_REMOVE_USER_FROM_PRIV_USER, 8, kUser), "4 4", 1014, "(PrivID:8/UserID:0002)"},
        {Ask(PVREQ_DELETE_PRIV_INFO, 8, false)},
        {Ask(PVREQ_REGISTER_APB_ZONE_INFO, zone)},
        {Ask(PVREQ_UPDATE_APB_ZONE_INFO, 9, zone)},
        {Ask(PVREQ_GET_APB_ZONE_INFO, 9), "B56"},
        {Ask(PVREQ_GET_APB_ZONE_COUNT, GKDB_ZONEQUERY()), "7"},
        {Ask(PVREQ_GET_APB_ZONE_LIST, GKDB_ZONEQUERY(), 0, 1), "7 B60"},
        {Ask(PVREQ_DELETE_APB_ZONE_INFO, 9)},
        {Ask(PVREQ_REGISTER_CUSTOM_MESSAGE, message)},
        {Ask(PVREQ_UPDATE_CUSTOM_MESSAGE, message)},
        {Ask(PVREQ_GET_MESSAGE_COUNT, GKDB_MESSAGEQUERY()), "7"},
        {Ask(PVREQ_GET_MESSAGE_LIST, GKDB_MESSAGEQUERY(), 1, 10), "7 B136"},
        {Ask(PVREQ_DELETE_MESSAGE_INFO, kUser, "2026-02-01")},
        {Ask(PVREQ_GET_MESSAGE_LIST, GKDB_MESSAGEQUERY(), 1, 10), "7"},
    };
}

Samples LogSamples(const Path& folder) {
    const GKDB_LOGINLOGQUERY accesses = EveryLoginEvent();
    const GKDB_SYSLOGQUERY events{.fromdate = accesses.fromdate, .todate = accesses.todate};
    constexpr std::string_view kRange = "(From:20000101/To:20011231)";
    return {
        {Ask(PVREQ_GET_SYSTEM_LOG_COUNT, events), "7"},
        {Ask(PVREQ_GET_SYSTEM_LOG_LIST, events, 0, 2), "7 B208"},
        {Ask(PVREQ_GET_SYSTEM_EVENT_LOG, 1), "B152"},
        {Ask(PVREQ_GET_LOGIN_LOG_COUNT, accesses, Bytes{1, 0, 0, 0}), "7"},
        {Ask(PVREQ_GET_LOGIN_LOG_LIST, accesses, 0, 10, 1), "7 B104"},
        {Ask(PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED, accesses, 0, 10, 1), "7 B104"},
        {Ask(PVREQ_GET_LOGIN_EVENT_LOG, 1), "B120"},
        {Ask(PVREQ_SAVE_TEXT_LOG, (folder / "export.txt").string(), accesses, false)},
        {Ask(PVREQ_DELETE_SYSTEM_EVENT_LOG, At(2000, 1, 1), At(2001, 12, 31)), "", 1026, kRange},
        {Ask(PVREQ_DELETE_LOGIN_EVENT_LOG, At(2000, 1, 1), At(2001, 12, 31)), "", 1027, kRange},
    };
}

Samples RemovalSamples() {
    return {
        {Ask(PVREQ_DELETE_GROUP_INFO, 7, true), "4 4", 1012, "(GroupID:7)"},
        {Ask(PVREQ_DELETE_USER_INFO_SE, true, 1)},
        {Ask(PVREQ_DELETE_USER_INFO, kUser, true), "4 4", 1009, kAboutUser},
        {Ask(PVREQ_DELETE_USER_INFO_SE, false, 1)},
        {Ask(PVREQ_DISCONNECT_NODE, 1), "", 1025, kAboutNode},
        {Ask(PVREQ_DELETE_NODE_INFO, 1, true), "", 1019, kAboutNode},
    };
}

}  // namespace

std::vector<SampleRequest> SampleRequests(const GKDB_SERVEROPTION& options, const Path& folder) {
    Samples all;
    for (const Samples& family : {ServerSamples(options, folder), UserSamples(), TerminalSamples(), LinkSamples(),
                                  RecordSamples(), LogSamples(folder), RemovalSamples()}) {
        all.insert(all.end(), family.begin(), family.end());
    }
    return all;
}

GKDB_USERINFO SampleUser(std::string_view id) {
    GKDB_USERINFO user{.privilege = kUserPrivilege,
                       .authtype = static_cast<std::int32_t>(AuthType::Password),
                       .regdate = At(2000, 1, 1),
                       .expdate = At(2999, 1, 1)};
    user.userid = id;
    user.username = "Sample";
    user.password = "2468";
    return user;
}

GKDB_LOGINLOGQUERY EveryLoginEvent() {
    return {.fromdate = At(1990, 1, 1), .todate = At(2999, 1, 1)};
}

}  // namespace gk::testkit
