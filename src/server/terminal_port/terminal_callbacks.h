#pragma once

#include <tuple>

#include "server/access/anti_passback.h"
#include "server/access/authenticator.h"
#include "server/logs/image_dumps.h"
#include "server/logs/log_intake.h"
#include "server/terminal_port/terminal_presence.h"
#include "server/terminals/terminal_registry.h"
#include "server/users/enrolment.h"
#include "server/users/user_lookups.h"

namespace gk::server {

/// The components that serve the terminals.
using TerminalHandlers = std::tuple<CTerminalRegistry&, CTerminalPresence&, CAuthenticator&, CAntiPassback&,
                                    CUserLookups&, CEnrolment&, CLogIntake&, CImageDumps&>;

/// Hands the terminal link its callback tables. The handlers must stay until its port has been closed.
///
/// This is the one place where trust is checked. Any terminal may log in, report its status and leave. Every other
/// request of one that is not trusted is answered `GKSERVER_ERROR_INVALID_NODE_STATUS` and reaches no handler.
void RegisterTerminalCallbacks(TerminalHandlers& handlers);

}  // namespace gk::server
