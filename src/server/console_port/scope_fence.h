#pragma once

#include <string_view>

#include "server/console_port/request.h"

// An operator whose privilege has a scope works only on the terminals and users in it. Lists choose their scope in
// their queries and are not fenced here, and neither are the reads of records that the monitor makes of every terminal
// and user; what is fenced is every request that changes or commands a terminal or a user who exists, and every read
// of a user's fingerprints or of what a terminal stores. The operator's own record and a user who does not exist yet
// lie inside every scope; a user or terminal that the operator
// registers enters no scope but his.

namespace gk::server::console_port {

/// Whether the console's operator may see that user's password, card and fingerprints, as far as scopes go.
bool IsWithinScope(const Request& request, std::string_view userId);

/// `GKSERVER_ERROR_USERNOTADMIN` when the request names a terminal or an existing user outside the operator's scope.
ResultCode CheckScope(const Request& request);

}  // namespace gk::server::console_port
