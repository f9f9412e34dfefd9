#include "server/terminal_port/terminal_callbacks.h"

#include <functional>
#include <type_traits>

#include "server/access/anti_passback.h"
#include "server/access/authenticator.h"
#include "server/logs/image_dumps.h"
#include "server/logs/log_intake.h"
#include "server/terminal_port/terminal_presence.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/enrolment.h"
#include "server/users/user_lookups.h"
#include "termlink/terminal_link.h"

namespace gk::server {
namespace {

template <class Handler, class Function>
Handler& OwnerOf(void* user, Function Handler::* /*member*/) {
    return std::get<Handler&>(*static_cast<TerminalHandlers*>(user));
}

/// The library passes pointers that are never null; the handlers take references.
template <class Argument>
decltype(auto) Unwrapped(Argument& argument) {
    if constexpr (std::is_pointer_v<Argument>) {
        return *argument;
    } else {
        return argument;
    }
}

template <auto kMember, class... Arguments>
ResultCode ForAnyTerminal(void* user, Arguments... arguments) {
    return std::invoke(kMember, OwnerOf(user, kMember), Unwrapped(arguments)...);
}

template <auto kMember, class... Arguments>
ResultCode ForTrusted(void* user, NodeId node, Arguments... arguments) {
    if (!OwnerOf(user, &CTerminalRegistry::Admit).Admit(node)) return GKSERVER_ERROR_INVALID_NODE_STATUS;
    return ForAnyTerminal<kMember>(user, node, arguments...);
}

/// The notice says nothing that the server needs, except that the terminal is alive.
ResultCode OnFingerprintNotice(void* user, NodeId node, const GKUserID* /*userId*/,
                               const GKTemplateSlot::Data* /*captured*/) {
    OwnerOf(user, &CTerminalRegistry::Admit).Admit(node);
    return kOk;
}

}  // namespace

void RegisterTerminalCallbacks(TerminalHandlers& handlers) {
    using namespace termlink;
    RegisterCallbacks(&handlers, GKCOMEventCallbacks{
                                     .OnTerminalDisconnect = ForAnyTerminal<&CTerminalPresence::OnTerminalDisconnect>,
                                     .OnTerminalLog = ForTrusted<&CLogIntake::OnTerminalLog>,
                                     .OnAuthenticateRequest = ForTrusted<&CAuthenticator::OnAuthenticateRequest>,
                                     .OnAuthenticateCancel = ForTrusted<&CAuthenticator::OnAuthenticateCancel>,
                                     .OnCheckUserExist = ForTrusted<&CUserLookups::OnCheckUserExist>,
                                     .OnUserEnrolled = ForTrusted<&CEnrolment::OnUserEnrolled>,
                                     .OnGetUserInfo = ForTrusted<&CUserLookups::OnGetUserInfo>,
                                     .OnCheckApb = ForTrusted<&CAntiPassback::OnCheckApb>,
                                     .OnFingerprintNotice = OnFingerprintNotice,
                                     .OnGetCustomMessage = ForTrusted<&CUserLookups::OnGetCustomMessage>,
                                     .OnGetUserInfo2 = ForTrusted<&CUserLookups::OnGetUserInfo2>,
                                     .OnCheckApb2 = ForTrusted<&CAntiPassback::OnCheckApb2>,
                                     .OnUserEnrolled2 = ForTrusted<&CEnrolment::OnUserEnrolled2>,
                                 });
    RegisterCallbacks(&handlers, GKCOMImageCallbacks{.OnAuthImageDump = ForTrusted<&CImageDumps::OnAuthImageDump>});
    RegisterCallbacks(&handlers, GKCOMLoginCallbacks{
                                     .OnTerminalLogin = ForAnyTerminal<&CTerminalPresence::OnTerminalLogin>,
                                     .OnTerminalStatus = ForAnyTerminal<&CTerminalPresence::OnTerminalStatus>,
                                 });
    RegisterCallbacks(&handlers, GKCOMLoginCallbacks2{
                                     .OnTerminalLogin2 = ForAnyTerminal<&CTerminalPresence::OnTerminalLogin2>,
                                     .OnUserEnrolled3 = ForTrusted<&CEnrolment::OnUserEnrolled3>,
                                     .OnTerminalStatus = ForAnyTerminal<&CTerminalPresence::OnTerminalStatus>,
                                     .OnTerminalLogin3 = ForAnyTerminal<&CTerminalPresence::OnTerminalLogin3>,
                                 });
    RegisterCallbacks(&handlers,
                      GKCOMMenuCallbacks{.OnTerminalMenuEnroll = ForTrusted<&CEnrolment::OnTerminalMenuEnroll>});
}

}  // namespace gk::server
