#pragma once

#include <tuple>

namespace gk::server {

class CAntiPassback;
class CAuthenticator;
class CEnrolment;
class CImageDumps;
class CLogIntake;
class CTerminalPresence;
class CTerminalRegistry;
class CUserLookups;

/// The components that serve the terminals.
using TerminalHandlers = std::tuple<CTerminalRegistry&, CTerminalPresence&, CAuthenticator&, CAntiPassback&,
                                    CUserLookups&, CEnrolment&, CLogIntake&, CImageDumps&>;

/// Hands the terminal link its callback tables. The handlers must stay until its port has been closed.
///
/// This is the one place where trust is checked. Any terminal may log in, report its status and leave. Every other
/// request of one that is not trusted is answered `GKSERVER_ERROR_INVALID_NODE_STATUS` and reaches no handler.
void RegisterTerminalCallbacks(TerminalHandlers& handlers);

}  // namespace gk::server
