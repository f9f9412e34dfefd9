#pragma once

#include <cstdint>
#include <string_view>

#include "msg/des.h"
#include "msg/net_server.h"
#include "platform/export.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"
#include "protocol/timezone_records.h"
#include "termlink/terminal_callbacks.h"

// GKComSvr, the server's only road to its terminals. A process has one terminal port.
//
// The host registers its callbacks, opens the port and sets the encryption type. Any thread may then send commands.
// Those for one terminal run one at a time; each returns the terminal's own result code, or
//   GKCOMSVR_ERR_INVALID_PARAM     for a null pointer, an empty or over-long user ID or a value out of range, before
//                                  anything is sent;
//   GKCOMSVR_ERR_CONNECTION_FAIL   when the terminal is not logged in, or its connection ends during the wait;
//   GKCOMSVR_ERR_TIMEOUT           when it stays silent;
//   GKCOMSVR_ERR_PARAM_OVERFLOW    when its reply holds more than the output does.
// Outputs are written only with `kOk`, unless stated. No pointer is kept after a call.
//
// With T the network time-out that the terminal named at its log-in, a command waits for T, is sent once more and
// waits for T again. A long command waits for 2 T at first; with a progress target it waits for 3 T and is not sent
// again. A terminal that reports progress gets 5 T from that moment.

namespace gk::termlink {

/// What the open port takes from its host. The clock must live until the port has been closed.
struct GKCOMEnvironment {
    const CClock& clock;
    msg::CDesKey linkKey;
};

/// The console that waits for a long command, and is told while the terminal is still working.
struct GKProgressTarget {
    msg::ConnectionId connection = 0;
    msg::CNetServer* server = nullptr;
};

/// A dotted IPv4 address.
using GKIpAddress = FixedText<16>;

extern "C" {

/// Stores the user parameter, which all groups share, and replaces the group's slots with those of the `table`, whose
/// type must be that of the group. `RegisterCallbacks` below makes sure of it.
GK_EXPORT void GKCOM_SetCallbackFunctions(void* user, std::int32_t group, const void* table);

/// Listens for terminals, and sends packed but not enciphered. Without an environment the library uses the machine's
/// clock and the default key. `GKCOMSVR_ERR_CONNECTION_FAIL` when the port is taken or one is open already.
GK_EXPORT ResultCode GKCOM_OpenConnection(std::uint32_t port, const GKCOMEnvironment* environment = nullptr);

/// Drops every connection without telling the disconnect slot, fails the waiting commands and waits for the running
/// callbacks. The port can be opened again, but not from a callback.
GK_EXPORT void GKCOM_CloseConnection();

/// Tells the library the hardware address that is registered for the terminal number, or with null that none is. A
/// log-in that states it takes the number from a connection that holds it with another address; without it a log-in
/// takes the number only from a connection of its own address. The addresses outlast the port.
GK_EXPORT void GKCOM_SetRegisteredAddress(NodeId node, const HardwareAddress* address);

/// Type 1 enciphers what is sent to every present and later terminal; any other type does not.
GK_EXPORT ResultCode GKCOM_SetEncryptionType(std::uint32_t type);

/// Drops a terminal and tells the disconnect slot on this thread; `kOk` also when it was not connected. Node 0 drops
/// every connection, the terminals without a notice.
GK_EXPORT ResultCode GKCOM_DisconnectTerminal(NodeId node, bool notice);

/// `GKCOMSVR_ERR_GETIPADDR` when the terminal is not logged in.
GK_EXPORT ResultCode GKCOM_GetIPAddr(NodeId node, GKIpAddress* address);

/// Makes the terminal's thread look at its socket afresh.
GK_EXPORT ResultCode GKCOM_AsyncSelect(NodeId node);

/// Keeps a terminal waiting while its fingerprint is searched for. Does not wait.
GK_EXPORT ResultCode GKCOM_Authenticating(NodeId node);

/// What the host decided about somebody at a door.
enum AuthOutcome : std::int32_t {
    kAuthRefused = 0,
    kAuthAccepted = 1,
    kAuthRefusedForTime =
        2,  ///< He is known, but not at this hour: refused, and named, so that the door's log names him.
};

/// Answers the request with that tag: `kAuthAccepted` accepts the user, the others refuse. Does not wait.
GK_EXPORT ResultCode GKCOM_SendAuthenticateResult(NodeId node, std::uint32_t tag, std::int32_t outcome,
                                                  const GKUserID* userId);

// Users. The `Ex` forms leave out the fingerprint for a terminal that has no sensor, and refuse a user who has no
// other factor. Null templates register a user without any.

GK_EXPORT ResultCode GKCOM_RegisterUser(NodeId node, const GKUserProperty* property,
                                        const GKFingerprintBlock* templates);
GK_EXPORT ResultCode GKCOM_RegisterUserEx(NodeId node, std::uint32_t hardwareType, const GKUserProperty* property,
                                          const GKFingerprintBlock* templates);

/// Sends the templates packed per finger: both samples of a finger must have the same length.
GK_EXPORT ResultCode GKCOM_RegisterUser2(NodeId node, const GKUserProperty* property,
                                         const GKFingerprintBlock* templates);

/// For a user with a fingerprint and no card; `kind` is 1 or 2. The name must not be empty, and is not sent.
GK_EXPORT ResultCode GKCOM_RegisterCommand(NodeId node, std::string_view name, const GKUserProperty* property,
                                           std::uint32_t kind, std::uint32_t value);

GK_EXPORT ResultCode GKCOM_GetUser(NodeId node, std::string_view userId, GKUserProperty* property,
                                   GKFingerprintBlock* templates);
GK_EXPORT ResultCode GKCOM_GetUserProperty(NodeId node, std::string_view userId, GKUserProperty* property);
GK_EXPORT ResultCode GKCOM_UpdateUserProperty(NodeId node, std::string_view userId, const GKUserProperty* property);
GK_EXPORT ResultCode GKCOM_UpdateUserPropertyEx(NodeId node, std::uint32_t hardwareType, std::string_view userId,
                                                const GKUserProperty* property);
GK_EXPORT ResultCode GKCOM_UpdateUserFingerprint(NodeId node, std::string_view userId,
                                                 const GKFingerprintBlock* templates);
GK_EXPORT ResultCode GKCOM_UpdateUserPassword(NodeId node, std::string_view userId, std::string_view password);
GK_EXPORT ResultCode GKCOM_UpdateUserPrivilege(NodeId node, std::string_view userId, std::uint32_t level);
GK_EXPORT ResultCode GKCOM_UpdateUserAuthType(NodeId node, std::string_view userId, std::uint32_t authType);
GK_EXPORT ResultCode GKCOM_UpdateUserAuthTypeEx(NodeId node, std::uint32_t hardwareType, std::string_view userId,
                                                std::uint32_t authType);
GK_EXPORT ResultCode GKCOM_UpdateUserGroup(NodeId node, std::string_view userId, std::uint32_t groupId);
GK_EXPORT ResultCode GKCOM_UpdateUserFRID(NodeId node, std::string_view userId, std::uint32_t cardNumber);
GK_EXPORT ResultCode GKCOM_UpdateUserTimezoneCode(NodeId node, std::string_view userId, std::uint32_t code);
GK_EXPORT ResultCode GKCOM_GetUserRFID(NodeId node, std::string_view userId, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_Entrymenu_EnrollUser(NodeId node, std::string_view userId);
GK_EXPORT ResultCode GKCOM_DeleteUser(NodeId node, std::string_view userId);

/// A long command. The target may be null.
GK_EXPORT ResultCode GKCOM_DeleteUserAll(NodeId node, const GKProgressTarget* target);

GK_EXPORT ResultCode GKCOM_GetUserCount(NodeId node, const GKTerminalListQuery* query, std::uint32_t* count);

/// `rows` has room for `capacity` rows. `count` may be null; it never exceeds the rows that arrived.
GK_EXPORT ResultCode GKCOM_GetUserList(NodeId node, const GKTerminalListQuery* query, GKTerminalUserRow* rows,
                                       std::uint32_t capacity, std::uint32_t* count);

// Settings

GK_EXPORT ResultCode GKCOM_SetTerminalInitInfo(NodeId node, const GKTerminalInitInfo* info);
GK_EXPORT ResultCode GKCOM_GetTerminalInitInfo(NodeId node, GKTerminalInitInfo* info);
GK_EXPORT ResultCode GKCOM_SetTerminal(NodeId node, const GKTerminalSettings* settings);
GK_EXPORT ResultCode GKCOM_GetTerminal(NodeId node, GKTerminalSettings* settings);
GK_EXPORT ResultCode GKCOM_SetTerminal2(NodeId node, const GKTerminalSettings2* settings);
GK_EXPORT ResultCode GKCOM_GetTerminal2(NodeId node, GKTerminalSettings2* settings);
GK_EXPORT ResultCode GKCOM_SetSensor(NodeId node, const GKSensorSettings* settings);
GK_EXPORT ResultCode GKCOM_GetSensor(NodeId node, GKSensorSettings* settings);
GK_EXPORT ResultCode GKCOM_SetTerminalTZMinute(NodeId node, const GKTZMinuteTable* table);
GK_EXPORT ResultCode GKCOM_GetTerminalTZMinute(NodeId node, GKTZMinuteTable* table);
GK_EXPORT ResultCode GKCOM_SetTerminalStatus(NodeId node, NodeStatus status);
GK_EXPORT ResultCode GKCOM_GetTerminalStatus(NodeId node, NodeStatus* status);

/// Without `wait` the result only says whether the command was sent.
GK_EXPORT ResultCode GKCOM_SetTerminalTime(NodeId node, const GKTerminalTime* time, bool wait);
GK_EXPORT ResultCode GKCOM_GetTerminalTime(NodeId node, GKTerminalTime* time);
GK_EXPORT ResultCode GKCOM_SetTerminalAPBValue(NodeId node, std::uint32_t value, bool wait);
GK_EXPORT ResultCode GKCOM_GetTerminalAPBValue(NodeId node, std::uint32_t* value);

/// Setting renumbers the entries of the caller's table and sends all of them. Getting clears the table first.
GK_EXPORT ResultCode GKCOM_SetTerminalTimezone(NodeId node, GKTimezoneTable* table);
GK_EXPORT ResultCode GKCOM_GetTerminalTimezone(NodeId node, GKTimezoneTable* table);
GK_EXPORT ResultCode GKCOM_SetTerminalTimezone2(NodeId node, GKTimezoneTable2* table);
GK_EXPORT ResultCode GKCOM_GetTerminalTimezone2(NodeId node, GKTimezoneTable2* table);

/// `GKCOMSVR_ERR_CONVERTLOGO_BMPTOLCD` for a bitmap that is not a logo.
GK_EXPORT ResultCode GKCOM_SetLogo(NodeId node, const GKLogoBitmap* bitmap);
GK_EXPORT ResultCode GKCOM_GetLogo(NodeId node, GKLogoBitmap* bitmap);

/// `count` is 1 to 10 and `menu` 0 or 1. Getting fills `count` items, whatever the terminal holds.
GK_EXPORT ResultCode GKCOM_SetTerminal_CustomMenu2(NodeId node, std::uint32_t count, const GKCustomMenuItem* items,
                                                   std::uint32_t menu);
GK_EXPORT ResultCode GKCOM_GetTerminal_CustomMenu2(NodeId node, std::uint32_t count, GKCustomMenuItem* items,
                                                   std::uint32_t menu);
GK_EXPORT ResultCode GKCOM_GetTerminal_CustomMenuSize2(NodeId node, std::uint32_t* count, std::uint32_t menu);

// Single settings. Hours go up to 24 and the two levels up to 10; the other values are the terminal's to judge.

GK_EXPORT ResultCode GKCOM_SetTerminal_Language(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_UseVoice(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_UseBeep(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_DoorOpenTime(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_DoorOpenWarningTime(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_EncType(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_UseLog(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_UseRF(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_UseWiegand(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_TerminalMode(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_DaysAllowed(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_TimeAllowed(NodeId node, std::uint32_t fromHour, std::uint32_t toHour);
GK_EXPORT ResultCode GKCOM_SetTerminal_NetworkTimeout(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminal_TimezoneCode(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_Gain(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_Brightness(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_Contrast(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_VerifyLevel(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_IdentifyLevel(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_UseLatent(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_SetTerminalSensor_CaptureTime(NodeId node, std::uint32_t value);

// The device

GK_EXPORT ResultCode GKCOM_ControlGate(NodeId node, std::uint32_t command);
GK_EXPORT ResultCode GKCOM_ControlGate2(NodeId node, std::uint32_t command, std::uint32_t option);
GK_EXPORT ResultCode GKCOM_GetFirmwareVer(NodeId node, std::uint32_t* version);
GK_EXPORT ResultCode GKCOM_GetTerminalLogCount(NodeId node, std::uint32_t* count);

/// `events` has room for the `wanted` number. `count` never exceeds the events that arrived.
GK_EXPORT ResultCode GKCOM_GetTerminalLog(NodeId node, std::uint32_t first, std::uint32_t wanted, std::uint32_t* count,
                                          GKTerminalEvent* events);

/// A long command. The target may be null.
GK_EXPORT ResultCode GKCOM_FormatTerminal(NodeId node, const GKProgressTarget* target);

/// Sends the image in chunks and has the terminal install it, which is a long command. The first error ends the
/// download, and nothing is installed. The target may be null.
GK_EXPORT ResultCode GKCOM_UpdateFirmware(NodeId node, const std::uint8_t* image, std::uint32_t size,
                                          std::uint32_t chunkSize, const GKProgressTarget* target);
GK_EXPORT ResultCode GKCOM_UpdateFirmwareEx(NodeId node, const std::uint8_t* image, std::uint32_t size,
                                            std::uint32_t chunkSize, const GKProgressTarget* target, bool extended);

/// Long commands. `GKCOM_GetImage` gives the length that arrived, `GKCOM_DisplayImage` always a whole picture.
GK_EXPORT ResultCode GKCOM_GetImage(NodeId node, GKTerminalImage* image);
GK_EXPORT ResultCode GKCOM_DisplayImage(NodeId node, GKTerminalImage* image, std::int32_t which);

/// `images` is one picture for kind 1 and three for any other. Every block is sent; the first failure is returned.
GK_EXPORT ResultCode GKCOM_DebugImgSend(NodeId node, std::uint32_t kind, const GKTerminalImage* images);
GK_EXPORT ResultCode GKCOM_DebugImgSendStart(NodeId node, std::uint32_t value);
GK_EXPORT ResultCode GKCOM_DebugImgSendEnd(NodeId node);

}  // extern "C"

template <class Table>
void RegisterCallbacks(void* user, const Table& table) {
    GKCOM_SetCallbackFunctions(user, Table::kGroup, &table);
}

}  // namespace gk::termlink
