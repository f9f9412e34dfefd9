#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "server/console_port/request.h"
#include "server/users/user_cache_entry.h"

// An operator whose privilege has a scope works only on the terminals and users in it. Fenced is every request that
// changes a terminal or a user who exists, or makes a terminal act (its door, sensor, connection, firmware, stored
// users), and every read of a user's fingerprints or of the users that a terminal stores. Such an operator changes no
// privilege's scope, as that would hand what he may reach to others or widen his own, and announces no bulk deletion,
// which would keep every door busy. A forced deletion of a group changes its members, who must then all lie inside; the
// deletion checks that on the members that it moves, under its own lock. So do the requests that drop the links of
// every user of a terminal, or the rows that it is still owed: one that would reach a user outside the scope is refused
// as a whole. Lists choose their scope in their queries, and they, the records of users and terminals and a terminal's
// settings, clock and menus stay open to reads, as the monitor reads them of every terminal and user; the passwords and
// cards of users outside the scope read as empty. The operator's own record and a user who does not exist yet lie
// inside every scope; a user or terminal that the operator registers enters no scope but his.

namespace gk::server::console_port {

/// Whether the console's operator may see that user's password, card and fingerprints, as far as scopes go.
bool IsWithinScope(const Request& request, std::string_view userId);

/// `GKSERVER_ERROR_USERNOTADMIN` when the request names a terminal or an existing user outside the operator's scope.
ResultCode CheckScope(const Request& request);

/// `GKSERVER_ERROR_USERNOTADMIN` when a user linked to the terminal lies outside the operator's scope, for a request
/// that drops every link of the terminal: it drops those of his own users only when they are all there are. The caller
/// holds the cache's editor, so that no link is made meanwhile.
ResultCode CheckTerminalLinks(const Request& request, NodeId node);

/// The same for the rows that the terminal is still owed, of `userId` or, when it is empty, of every user, for a
/// request that drops them, which would leave the terminal as it was: the row of a user who no longer exists is refused
/// too, as it is the one that removes him from the terminal. The caller holds the cache's editor, so that no change
/// writes a row meanwhile.
ResultCode CheckPendingRows(const Request& request, NodeId node, const std::string& userId);

/// `GKSERVER_ERROR_USERNOTADMIN` when a member of the group that the operator deletes with force lies outside his
/// scope. `members` are all that the deletion moves out of the group.
ResultCode CheckGroupMembers(const Request& request, std::int32_t group, std::span<const UserCacheEntry> members);

}  // namespace gk::server::console_port
