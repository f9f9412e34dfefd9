#pragma once

#include <string>

#include "protocol/user_records.h"
#include "server/console_port/request.h"

// No operator can raise himself. Whoever knows or sets an operator's password or fingerprints can log in as him, so
// they are for that operator and for privilege 1 alone.

namespace gk::server::console_port {

bool IsManager(const Request& request);

/// Whether the console must neither see nor change this user's password and fingerprints.
bool IsShielded(const Request& request, const GKDB_USERINFO& user);

/// Reads the user for such a check. One who does not exist reads as empty and is no failure here: what the request
/// goes on to do reports him in its own way.
ResultCode ReadStoredUser(const Request& request, const std::string& userId, GKDB_USERINFO& user);

/// `GKSERVER_ERROR_USERNOTADMIN` when the user is shielded.
ResultCode CheckNotShielded(const Request& request, const std::string& userId);

/// Whether the console may turn `stored`, which is empty for a new user, into `wanted`. The empty password that it was
/// shown in place of a shielded one becomes the stored one again.
ResultCode ReviewUserChange(const Request& request, const GKDB_USERINFO& stored, GKDB_USERINFO& wanted);

}  // namespace gk::server::console_port
