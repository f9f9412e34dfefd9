#pragma once

#include "protocol/console_requests.h"
#include "protocol/result_codes.h"
#include "protocol/terminal_model.h"

namespace gk::sdk {

struct LoginState;

/// What must hold before a member sends anything: a log-in, rights, and sound arguments, in that order.
///
///     CCallRule(PVREQ_GET_USER_INFO).Check(userId.Filled())
class CCallRule {
public:
    /// Needs what the server demands for the request.
    CCallRule(ConsoleRequestId request) : m_request(FindConsoleRequest(request)), m_needs(m_request->needs) {}

    /// For a member that sends no request of its own, or leaves the checks to the server.
    CCallRule(CRequirement needs) : m_needs(needs) {}

    /// For the member that is stricter than the weakest one that sends its request.
    CCallRule& Also(CRequirement needs);

    /// Storing the server's own timezones needs more than passing them on to a terminal.
    CCallRule& StoresTimezonesOf(NodeId node);

    /// A first run stands in for the log-in.
    CCallRule& OrFirstRun();

    /// The first check that fails gives the outcome.
    CCallRule& Check(bool holds, ResultCode otherwise = GKPVAPI_ERROR_INVALIDPARAMETER);

    /// `kOk` when the call may go ahead.
    ResultCode Judge(const LoginState& login) const;

    /// Only of a rule that was made from one.
    const ConsoleRequest& Request() const { return *m_request; }

private:
    const ConsoleRequest* m_request = nullptr;
    CRequirement m_needs;
    CRequirement m_alsoNeeds = kAnyone;
    bool m_firstRunSuffices = false;
    ResultCode m_arguments = kOk;
};

}  // namespace gk::sdk
