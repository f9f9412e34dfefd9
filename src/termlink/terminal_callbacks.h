#pragma once

#include <cstdint>

#include "msg/net_user_manager.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"
#include "protocol/terminal_records.h"

// What the library asks of its host, in the six tables of `GKCOM_SetCallbackFunctions`.
//
// `user` is the host's own parameter. Pointers are valid during the call, and outputs start as zeros. The result goes
// to the terminal, with the output if it is `kOk`; a request whose slot is null is answered
// `GKCOMSVR_ERR_CALLBACK_FAIL`, and so is every request of a connection that has not logged in. `node` is therefore
// always valid.
//
// Callbacks run on the terminal's own thread, strictly one after another, unless their comment says otherwise. They
// may call the library, also with a command for the same terminal.

namespace gk::termlink {

/// `status` starts as `Undecided` and goes to the terminal with `time`; `FirmwareDiffers` is sent as `Normal`. A result
/// other than `kOk` drops the terminal without an answer.
template <class Login>
using LoginCallback = ResultCode (*)(void* user, const Login* login, NodeStatus* status, GKTerminalTime* time);

/// The result is not used.
using StatusCallback = ResultCode (*)(void* user, NodeId node, const GKTerminalStatus* status);

using EnrolmentCallback = ResultCode (*)(void* user, NodeId node, const GKUserProperty* property,
                                         const GKFingerprintBlock* templates);
using UserCheckCallback = ResultCode (*)(void* user, NodeId node, const GKUserID* userId, std::uint32_t* answer);
using UserInfoCallback = ResultCode (*)(void* user, NodeId node, const GKUserID* userId, GKUserProperty* property);

struct GKCOMEventCallbacks {
    static constexpr std::int32_t kGroup = 1;

    /// Asked before `OnTerminalLogin`, whose result overrides this one.
    ResultCode (*OnTerminalLoginCheck)(void* user, const GKTerminalLogin* login, NodeStatus* status) = nullptr;

    /// Once for each connection that ends while the port is open, on the thread that ended it. `id` is 1000 or more
    /// when it had not logged in. The result is not used.
    ResultCode (*OnTerminalDisconnect)(void* user, msg::ConnectionId id) = nullptr;

    /// After `OnTerminalStatus`. The result is not used.
    ResultCode (*OnTerminalStatusValue)(void* user, NodeId node, std::uint16_t userCount,
                                        std::uint8_t networkTimeout) = nullptr;

    ResultCode (*OnTerminalLog)(void* user, NodeId node, const GKTerminalEvent* event) = nullptr;

    /// `kOk` sends nothing: the host answers with `GKCOM_SendAuthenticateResult` and the same tag.
    ResultCode (*OnAuthenticateRequest)(void* user, NodeId node, std::uint32_t tag, const GKAuthRequest* request,
                                        const GKAuthData* factors) = nullptr;

    ResultCode (*OnAuthenticateCancel)(void* user, NodeId node) = nullptr;
    UserCheckCallback OnCheckUserExist = nullptr;
    EnrolmentCallback OnUserEnrolled = nullptr;
    UserInfoCallback OnGetUserInfo = nullptr;
    UserCheckCallback OnCheckApb = nullptr;

    /// Not answered.
    ResultCode (*OnFingerprintNotice)(void* user, NodeId node, const GKUserID* userId,
                                      const GKTemplateSlot::Data* captured) = nullptr;

    ResultCode (*OnUserValueNotice)(void* user, NodeId node, const GKUserID* userId, std::uint32_t value) = nullptr;

    /// The lines that have a text are sent, each with its place as its number. When none has, the terminal is told
    /// so whatever the result.
    ResultCode (*OnGetCustomMessage)(void* user, NodeId node, const GKUserID* userId, GKCustomMessages* lines,
                                     std::uint32_t* unused) = nullptr;

    UserInfoCallback OnGetUserInfo2 = nullptr;

    /// A `status` other than 0 is the terminal's failure, and the three records are null.
    ResultCode (*OnUserEnrolledWithImage)(void* user, NodeId node, const GKUserProperty* property,
                                          const GKFingerprintBlock* templates, const GKFingerprintImage* image,
                                          std::uint32_t status) = nullptr;

    ResultCode (*OnFingerprintImage)(void* user, NodeId node, const GKFingerprintImage* image) = nullptr;
    ResultCode (*OnCheckApb2)(void* user, NodeId node, const GKUserID* userId, std::uint32_t* answer,
                              std::uint32_t direction) = nullptr;

    /// New factors for a user who exists.
    EnrolmentCallback OnUserEnrolled2 = nullptr;
};

struct GKCOMImageCallbacks {
    static constexpr std::int32_t kGroup = 2;

    /// Not answered.
    ResultCode (*OnAuthImageDump)(void* user, NodeId node, const GKAuthImageDump* dump) = nullptr;
};

struct GKCOMLoginCallbacks {
    static constexpr std::int32_t kGroup = 3;

    LoginCallback<GKTerminalLogin> OnTerminalLogin = nullptr;

    /// The same slot as in the next table: the later registration decides.
    StatusCallback OnTerminalStatus = nullptr;
};

struct GKCOMLoginCallbacks2 {
    static constexpr std::int32_t kGroup = 4;

    LoginCallback<GKTerminalLogin2> OnTerminalLogin2 = nullptr;

    /// An enrolment whose templates came packed per finger.
    EnrolmentCallback OnUserEnrolled3 = nullptr;

    StatusCallback OnTerminalStatus = nullptr;
    LoginCallback<GKTerminalLogin3> OnTerminalLogin3 = nullptr;
};

struct GKCOMMenuCallbacks {
    static constexpr std::int32_t kGroup = 5;

    ResultCode (*OnTerminalMenuEnroll)(void* user, NodeId node, const GKUserProperty* property) = nullptr;
};

struct GKCOMProgressCallbacks {
    static constexpr std::int32_t kGroup = 6;

    /// On the thread that downloads firmware: before each chunk with its number from 1, and after the last with the
    /// next number. The result is not used.
    ResultCode (*OnFirmwareProgress)(void* user, std::uint32_t chunk) = nullptr;
};

}  // namespace gk::termlink
