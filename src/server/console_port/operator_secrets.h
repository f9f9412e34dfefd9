#pragma once

#include <string>

#include "protocol/user_records.h"
#include "server/console_port/request.h"

// The rules of protocol/operator_shield.h, for the operator of a console.

namespace gk::server::console_port {

bool IsManager(const Request& request);

/// Whether the console must neither see nor change this user's password, card and fingerprints.
bool IsShielded(const Request& request, const GKDB_USERINFO& user);

/// Whether the console must not see this user's password, card and fingerprints: he is shielded, or outside the
/// operator's scope.
bool IsConcealed(const Request& request, const GKDB_USERINFO& user);

/// Blanks what the console must not see of the user.
void Conceal(const Request& request, GKDB_USERINFO& user);

/// Reads the user for such a check. One who does not exist reads as empty and is no failure here: what the request
/// goes on to do reports him in its own way.
ResultCode ReadStoredUser(const Request& request, const std::string& userId, GKDB_USERINFO& user);

/// `GKSERVER_ERROR_USERNOTADMIN` when the user is shielded.
ResultCode CheckNotShielded(const Request& request, const std::string& userId);

/// See `UserEditor::ReviewDeletion`.
ResultCode ReviewUserDeletion(const Request& request, const GKDB_USERINFO& stored);

/// See `UserEditor::ReviewChange`.
ResultCode ReviewUserChange(const Request& request, const GKDB_USERINFO& stored, GKDB_USERINFO& wanted);

}  // namespace gk::server::console_port
