#pragma once

#include <cstdint>
#include <span>

#include "protocol/access_rights.h"

// The console protocol: what a console may ask of the server, and what the server sends unasked.
//
// A request carries its arguments and then a tag, a D that the sender chooses. Its one reply carries a D result, the
// payload when the result is 0, and the same tag. An unknown id, or a list type that the server does not serve, gets no
// reply. Below, the arguments stand before the arrow and the payload behind it:
//
//   I, D, L  a 32-bit number of element type 5, 6, 7
//   T, B     a text, a block of bytes
//   counts   two numbers of element type 4: how many terminals a change concerned, and how many of them failed
//   window   L first row (from 0), L how many rows
//   rows     L n, then one B of n rows unless n is 0
//   FIR      L length, then a B of that much fingerprint text; a request leaves out an empty one
//   image    L width, L height, B width x height grey pixels

namespace gk::inline protocol {

enum ConsoleRequestId : std::int32_t {
    // Server, options and timezones
    PVREQ_CONNECT_TO_SERVER = 0x3101,      ///< D version
    PVREQ_CHECK_ADMIN = 0x3102,            ///< T user, T credential, L CredentialKind -> I verified, B GKDB_PRIVINFO
    PVREQ_GET_SYSTEM_OPTION = 0x3104,      ///< -> B GKDB_SERVEROPTION; only what a log-in needs before one
    PVREQ_SET_SYSTEM_OPTION = 0x3105,      ///< B GKDB_SERVEROPTION
    PVREQ_MANUAL_BACKUP = 0x3107,          ///< T path on the server
    PVREQ_GET_TIMEZONE = 0x310B,           ///< L node or 0 -> D version, D n, n B timezones, D m, m B holiday lists
    PVREQ_SET_TIMEZONE = 0x310C,           ///< L node; or L 0, D n, n B timezones, D m, m B holiday lists
    PVREQ_GET_TZ_MINUTE_SET = 0x310D,      ///< L node or 0 -> B minute table
    PVREQ_SET_TZ_MINUTE_SET = 0x310E,      ///< L node; or L 0, B minute table
    PVREQ_GET_USER_PRIVILEGE = 0x3110,     ///< I privilege -> B GKDB_PRIVINFO
    PVREQ_UPDATE_USER_PRIVILEGE = 0x3111,  ///< I privilege, B GKDB_PRIVINFO

    // Users
    PVREQ_GET_USER_INFO = 0x3201,              ///< T user -> B GKDB_USERINFO
    PVREQ_GET_USER_FP_DATA = 0x3202,           ///< T user -> FIR
    PVREQ_REGISTER_USER_INFO = 0x3203,         ///< L the operator's privilege, B GKDB_USERINFO, FIR
    PVREQ_UPDATE_USER_INFO = 0x3204,           ///< T user, B GKDB_USERINFO -> counts
    PVREQ_UPDATE_USER_FP_DATA = 0x3205,        ///< T user, FIR -> counts
    PVREQ_DELETE_USER_INFO = 0x3206,           ///< T user, I force -> counts
    PVREQ_GET_USER_COUNT = 0x3207,             ///< B GKDB_USERQUERY -> L count
    PVREQ_GET_USER_LIST = 0x3208,              ///< B GKDB_USERQUERY, window -> rows
    PVREQ_SET_USER_FP_IMAGE = 0x3209,          ///< T user, L finger, image
    PVREQ_GET_USER_FP_IMAGE = 0x3210,          ///< T user, L finger -> image
    PVREQ_CHECK_USER_EXIST = 0x3211,           ///< T user -> I exists
    PVREQ_GET_VALID_USER_ID = 0x3212,          ///< T id to search from -> B 16 bytes of a free id
    PVREQ_SYNCHRONIZE_USER_INFO = 0x3213,      ///< L node, T user
    PVREQ_DELETE_SYNC_INFO = 0x3214,           ///< L node, T user
    PVREQ_UPDATE_APB_STATUS = 0x3216,          ///< T user, L zone
    PVREQ_UPDATE_USER_TIMEZONE_CODE = 0x3217,  ///< L node, T user, L code, I 1 to use the user's own
    PVREQ_DELETE_USER_INFO_SE = 0x3218,        ///< I 1 to begin a bulk deletion or 0 to end, L how many
    PVREQ_CHECK_ENROLL_FP = 0x4215,            ///< T user, FIR -> I 1 unless another user has the fingers

    // Groups
    PVREQ_GET_GROUP_INFO = 0x3301,       ///< L group -> B GKDB_GROUPINFO
    PVREQ_REGISTER_GROUP_INFO = 0x3302,  ///< B GKDB_GROUPINFO
    PVREQ_UPDATE_GROUP_INFO = 0x3303,    ///< L group, B GKDB_GROUPINFO
    PVREQ_DELETE_GROUP_INFO = 0x3304,    ///< L group, I force -> counts
    PVREQ_GET_GROUP_COUNT = 0x3305,      ///< B GKDB_GROUPQUERY -> L count
    PVREQ_GET_GROUP_LIST = 0x3306,       ///< B GKDB_GROUPQUERY, window -> rows

    // Terminals
    PVREQ_ADD_USER_TO_NODE = 0x3402,            ///< L node, T user, I master, I 1 -> counts
    PVREQ_REMOVE_USER_FROM_NODE = 0x3403,       ///< L node, T user or empty for all -> counts
    PVREQ_GET_NODE_INFO = 0x3404,               ///< L node -> B GKDB_NODEINFO
    PVREQ_GET_NODE_SENSOR = 0x3405,             ///< L node -> B GKSensorSettings
    PVREQ_GET_NODE_TERMINAL = 0x3406,           ///< L node -> B GKTerminalSettings
    PVREQ_REGISTER_NODE_INFO = 0x3407,          ///< L the operator's privilege, B GKDB_NODEINFO, B sensor, B settings
    PVREQ_UPDATE_NODE_INFO = 0x3408,            ///< L node, B GKDB_NODEINFO
    PVREQ_SET_NODE_SENSOR = 0x3409,             ///< L node, B GKSensorSettings
    PVREQ_SET_NODE_TERMINAL = 0x3410,           ///< L node, B GKTerminalSettings
    PVREQ_DELETE_NODE_INFO = 0x3411,            ///< L node, I force
    PVREQ_GET_NODE_COUNT = 0x3412,              ///< B GKDB_NODEQUERY -> L count
    PVREQ_GET_NODE_LIST = 0x3413,               ///< B GKDB_NODEQUERY, window -> rows
    PVREQ_GET_NODE_CURRENT_TIME = 0x3414,       ///< L node or 0 -> B OleDate
    PVREQ_SET_NODE_CURRENT_TIME = 0x3415,       ///< L node, B OleDate or day zero for now
    PVREQ_FORMAT_NODE = 0x3416,                 ///< L node
    PVREQ_DELETE_ALL_USER_INFO = 0x3417,        ///< L node
    PVREQ_SET_MASTER = 0x3418,                  ///< L node, T user, I master -> counts
    PVREQ_SYNCHRONIZE_DATABASE = 0x3419,        ///< L node -> counts
    PVREQ_UPLOAD_FIRMWARE_TO_SERVER = 0x3420,   ///< L total size, L offset, L chunk size, B chunk
    PVREQ_UPDATE_FIRMWARE_TO_NODE = 0x3421,     ///< L node
    PVREQ_END_UPDATE_FIRMWARE = 0x3422,         ///< Nothing
    PVREQ_SET_NODE_LOGO = 0x3423,               ///< L node, B bitmap file
    PVREQ_GET_NODE_LOGO = 0x3424,               ///< L node -> B bitmap file
    PVREQ_CAPTURE_FP_IMAGE = 0x3425,            ///< L node -> image
    PVREQ_GET_NODE_USER_LIST = 0x3426,          ///< L node, L 0, B GKTerminalListQuery -> D n, B n GKTerminalUserRow
    PVREQ_DISCONNECT_NODE = 0x3427,             ///< L node
    PVREQ_GET_NODE_USER_COUNT = 0x3428,         ///< L node, L 0, B GKTerminalListQuery -> D count
    PVREQ_CONTROL_GATE = 0x3429,                ///< L node, L command
    PVREQ_ADD_USER_TO_NODE2 = 0x3430,           ///< L node, T user, I master, I saved -> counts
    PVREQ_UPDATE_NODE_USER = 0x3431,            ///< L node, T user, I master, I saved -> counts
    PVREQ_CONTROL_GATE2 = 0x3432,               ///< L node, L command, L value
    PVREQ_UPDATE_APB_VALUE = 0x3433,            ///< L node, L zone, L second zone
    PVREQ_GET_NODE_TERMINAL2 = 0x3434,          ///< L node -> B GKTerminalSettings2
    PVREQ_SET_NODE_TERMINAL2 = 0x3435,          ///< L node, B GKTerminalSettings2
    PVREQ_UPDATE_FIRMWARE_TO_NODE_EX = 0x3436,  ///< L node
    PVREQ_GET_CUSTOM_MENU_CNT2 = 0x3465,        ///< L node, L menu -> L count
    PVREQ_GET_CUSTOM_MENU2 = 0x3466,            ///< L node, L menu, L n -> B n GKCustomMenuItem
    PVREQ_SET_CUSTOM_MENU2 = 0x3467,            ///< L node, L menu, L n, B n GKCustomMenuItem
    PVREQ_ENTRYMENU_ENROLL_USER = 0x3468,       ///< L node, T user

    // Event logs and live events
    PVREQ_SAVE_TEXT_LOG = 0x3112,                     ///< T path on the server, B GKDB_LOGINLOGQUERY, I one file a day
    PVREQ_GET_SYSTEM_LOG_COUNT = 0x3501,              ///< B GKDB_SYSLOGQUERY -> L count
    PVREQ_GET_SYSTEM_LOG_LIST = 0x3502,               ///< B GKDB_SYSLOGQUERY, window -> rows
    PVREQ_GET_SYSTEM_EVENT_LOG = 0x3503,              ///< L index -> B GKDB_SYSLOGINFO
    PVREQ_DELETE_SYSTEM_EVENT_LOG = 0x3504,           ///< B from date, B to date
    PVREQ_GET_LOGIN_LOG_COUNT = 0x3601,               ///< B GKDB_LOGINLOGQUERY, B 4 bytes of scope privilege -> L count
    PVREQ_GET_LOGIN_LOG_LIST = 0x3602,                ///< B GKDB_LOGINLOGQUERY, window, D scope privilege -> rows
    PVREQ_GET_LOGIN_EVENT_LOG = 0x3603,               ///< L index -> B GKDB_LOGINLOGINFO
    PVREQ_DELETE_LOGIN_EVENT_LOG = 0x3604,            ///< B from date, B to date
    PVREQ_GET_LOGIN_LOG_LIST_AFTER_CHECKED = 0x3605,  ///< B GKDB_LOGINLOGQUERY, window, L mark -> rows
    PVREQ_START_REALTIME_EVENT = 0x3701,              ///< Nothing
    PVREQ_STOP_REALTIME_EVENT = 0x3702,               ///< Nothing

    // Privileges and their scopes
    PVREQ_GET_PRIV_INFO = 0x3801,               ///< L privilege -> B GKDB_PRIVINFO
    PVREQ_REGISTER_PRIV_INFO = 0x3802,          ///< B GKDB_PRIVINFO
    PVREQ_UPDATE_PRIV_INFO = 0x3803,            ///< B GKDB_PRIVINFO
    PVREQ_DELETE_PRIV_INFO = 0x3804,            ///< L privilege, I force
    PVREQ_GET_PRIV_COUNT = 0x3805,              ///< B GKDB_PRIVQUERY -> D count
    PVREQ_GET_PRIV_LIST = 0x3806,               ///< B GKDB_PRIVQUERY, window -> rows
    PVREQ_GET_VALID_PRIV_ID = 0x3807,           ///< -> L a free privilege id
    PVREQ_ADD_NODE_TO_PRIV_NODE = 0x4811,       ///< L privilege, L node -> counts
    PVREQ_REMOVE_NODE_FROM_PRIV_NODE = 0x4812,  ///< L privilege, L node -> counts
    PVREQ_ADD_USER_TO_PRIV_USER = 0x4822,       ///< L privilege, T user -> counts
    PVREQ_REMOVE_USER_FROM_PRIV_USER = 0x4823,  ///< L privilege, T user -> counts
    PVREQ_GET_PRIV_USER_COUNT = 0x4824,         ///< B GKDB_USERQUERY -> L count
    PVREQ_GET_PRIV_USER_LIST = 0x4825,          ///< B GKDB_USERQUERY, window -> rows

    // Anti-passback zones
    PVREQ_GET_APB_ZONE_INFO = 0x3901,       ///< L zone -> B GKDB_ZONEINFO
    PVREQ_REGISTER_APB_ZONE_INFO = 0x3902,  ///< B GKDB_ZONEINFO
    PVREQ_UPDATE_APB_ZONE_INFO = 0x3903,    ///< L zone, B GKDB_ZONEINFO
    PVREQ_DELETE_APB_ZONE_INFO = 0x3904,    ///< L zone
    PVREQ_GET_APB_ZONE_COUNT = 0x3905,      ///< B GKDB_ZONEQUERY -> L count
    PVREQ_GET_APB_ZONE_LIST = 0x3906,       ///< B GKDB_ZONEQUERY, window -> rows

    // Messages that terminals show
    PVREQ_REGISTER_CUSTOM_MESSAGE = 0x4001,  ///< B GKDB_CUSTOMMESSAGE
    PVREQ_GET_MESSAGE_COUNT = 0x4002,        ///< B GKDB_MESSAGEQUERY -> L count
    PVREQ_GET_MESSAGE_LIST = 0x4003,         ///< B GKDB_MESSAGEQUERY, window -> rows
    PVREQ_DELETE_MESSAGE_INFO = 0x4004,      ///< T user, T "YYYY-MM-DD" or empty for all
    PVREQ_UPDATE_CUSTOM_MESSAGE = 0x4005,    ///< B GKDB_CUSTOMMESSAGE
};

/// Pushes carry no tag. Their records are in console_records.h.
enum ConsolePushId : std::int32_t {
    PVMSG_BUSY_NOTICE = 0x4106,      ///< D seconds to wait from now, `kBusyKeepWait` or `kBusyLongWait`; or nothing
    PVMSG_EXPORT_PROGRESS = 0x4113,  ///< D seconds to wait, D done, D total, I 1 on the first notice
    PVMSG_REALTIME_EVENT = 0x4703,   ///< L LiveEventKind, B LiveEventRecord
};

inline constexpr std::int32_t PV_REPLY_OFFSET = 0x1000;

/// A busy notice that starts the wait again with the same limit, like one without a value.
inline constexpr std::uint32_t kBusyKeepWait = 0;

/// A busy notice that asks for ten times the console's own time-out.
inline constexpr std::uint32_t kBusyLongWait = 0xFFFFFFFF;

/// The node id that stands for the server itself in the timezone and clock requests.
inline constexpr std::int32_t kServerNode = 0;

/// What storing the server's own timezone set or minute table needs, on top of the right of the request.
inline constexpr CRequirement kToStoreServerTimezones = kManagerOnly;

/// The largest firmware image that the server keeps for terminals. A client refuses a larger file before it reads it.
inline constexpr std::uint32_t kMaxFirmwareImageSize = 64 * 1024 * 1024;

struct ConsoleRequest {
    ConsoleRequestId id;

    /// What the server demands. Where several members of the SDK send one request, this is the weakest of their rights;
    /// the counts of the logs, which the SDK sends to anyone, need the rights of their lists.
    CRequirement needs;

    /// Whether a client sends it once more after half its time-out.
    bool resend = false;

    /// The id plus `PV_REPLY_OFFSET`, with a few exceptions.
    std::int32_t ReplyId() const;
};

/// The whole catalogue.
std::span<const ConsoleRequest> ConsoleRequests();

/// Null for an id outside the catalogue.
const ConsoleRequest* FindConsoleRequest(std::int32_t id);

}  // namespace gk::inline protocol
