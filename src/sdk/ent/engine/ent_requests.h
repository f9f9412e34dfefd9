#pragma once

#include "protocol/console_requests.h"
#include "protocol/version.h"

// What a multi-server installation speaks besides the console protocol, in that protocol's form and notation.

namespace gk::sdk {

/// What this library calls its version there.
inline constexpr std::uint32_t kEntVersionNumber = kVersionNumber + 1;

/// L node -> as `PVREQ_GET_TIMEZONE`, with the entries of the first form
inline constexpr ConsoleRequest PVREQ_GET_TIMEZONE_SET1{
    .id = ConsoleRequestId{0x3108}, .needs = kAnyOperator, .resend = true};

/// L node or 0. The server reads the set of the first form from the database.
inline constexpr ConsoleRequest PVREQ_NOTIFY_TIMEZONE{
    .id = ConsoleRequestId{0x3109}, .needs = {Area::Terminal, Right::Edit}, .resend = true};

inline constexpr ConsoleRequest PVREQ_KILL_SERVER_PROCESS{.id = ConsoleRequestId{0x310A}, .needs = kAnyOperator};

/// The requests to the agent. Each has the arguments of the console request that it stands for.
constexpr ConsoleRequest AgentRequest(std::int32_t id, bool resend) {
    return {.id = ConsoleRequestId{id}, .needs = kAnyone, .resend = resend};
}

inline constexpr bool kResend = true;
inline constexpr bool kSendOnce = false;

inline constexpr ConsoleRequest PVAGENT_CONNECT = AgentRequest(0x5101, kResend);
inline constexpr ConsoleRequest PVAGENT_CHECK_ADMIN = AgentRequest(0x5102, kResend);
inline constexpr ConsoleRequest PVAGENT_SET_SYSTEM_OPTION = AgentRequest(0x5103, kResend);
inline constexpr ConsoleRequest PVAGENT_REGISTER_USER_INFO = AgentRequest(0x5104, kResend);
inline constexpr ConsoleRequest PVAGENT_UPDATE_USER_INFO = AgentRequest(0x5105, kSendOnce);
inline constexpr ConsoleRequest PVAGENT_UPDATE_USER_FP_DATA = AgentRequest(0x5106, kSendOnce);
inline constexpr ConsoleRequest PVAGENT_DELETE_USER_INFO = AgentRequest(0x5107, kSendOnce);
inline constexpr ConsoleRequest PVAGENT_CHECK_ENROLL_FP = AgentRequest(0x5110, kSendOnce);

}  // namespace gk::sdk
