#pragma once

#include "db/lists/list_family.h"
#include "protocol/user_lists.h"

// U is the user, TU a link to a terminal, PU a place in a privilege's scope and Q a row of the queue. A column without
// a table is one that several sources have. Privilege 1 is that of administrators; from 4 on a privilege has a scope.

namespace gk::db::user_searches {

using enum UserSearch;

inline constexpr ListSource kUsers = {"HVGK_USERINFO U", "U.userid"};
inline constexpr ListSource kScopes = {"HVGK_PRIVUSER PU JOIN HVGK_USERINFO U ON U.userid = PU.userid",
                                       "U.userid, PU.privid"};
inline constexpr std::string_view kLinkJoin = "HVGK_TERMINALUSER TU JOIN HVGK_USERINFO U ON U.userid = TU.userid";
inline constexpr ListSource kLinks = {kLinkJoin, "U.userid, TU.nodeid"};
inline constexpr ListSource kLinksENT = {kLinkJoin, "U.userid, TU.serverid, TU.nodeid"};
inline constexpr ListSource kQueue = {"HVGK_TERMINALSYNC Q", "Q.userid, Q.nodeid"};
inline constexpr ListSource kQueueENT = {"HVGK_TERMINALSYNC Q", "Q.userid, Q.serverid, Q.nodeid"};
inline constexpr ListSource kServerUsers = {"HVGK_TERMINALUSER_QUERY U", "U.userid, U.serverid, U.nodeid"};

inline constexpr Search kPlain[] = {
    {UserIdPrefix, "U.userid {begins}"},
    {NamePrefix, "U.username {begins}"},
    {GroupId, "U.groupid = {number}"},
    {ExpiredBefore, "U.expdate < {day}"},
    {Node, "TU.nodeid = {number}"},
    {NodeReservedSaved, "TU.nodeid = {number} AND TU.reserve = 1 AND TU.saved = 1"},
    {NodeUnreservedSaved, "TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 1"},
    {UserReservedSaved, "TU.userid {begins} AND TU.reserve = 1 AND TU.saved = 1"},
    {UserUnreservedSaved, "TU.userid {begins} AND TU.reserve = 0 AND TU.saved = 1"},
    {NodeReservedUnsaved, "TU.nodeid = {number} AND TU.reserve = 1 AND TU.saved = 0"},
    {NodeUnreservedUnsaved, "TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 0"},
    {UserReservedUnsaved, "TU.userid {begins} AND TU.reserve = 1 AND TU.saved = 0"},
    {UserUnreservedUnsaved, "TU.userid {begins} AND TU.reserve = 0 AND TU.saved = 0"},
    {NodeSaved, "TU.nodeid = {number} AND TU.saved = 1"},
    {NodeUnsaved, "TU.nodeid = {number} AND TU.saved = 0"},
    {UserSaved, "TU.userid {begins} AND TU.saved = 1"},
    {UserUnsaved, "TU.userid {begins} AND TU.saved = 0"},
    {Server, "serverid = {server} AND nodeid = {number}"},
    {EmployeeNoPrefix, "employeeno {begins}"},
    {Ordinary, "privilege IN (2, 3)"},
    {OrdinaryOutsideScopeOf, "userid NOT IN {users of number} AND privilege IN (2, 3)"},
    {InScopeOf, "PU.privid = {number}", nullptr, "U.userid"},
    {AnyUserIdPrefix, "userid {begins}"},
    {NotFingerprintOnly, "U.authtype <> 1"},
    {NodeSavedNotFingerprintOnly, "TU.nodeid = {number} AND TU.saved = 1 AND U.authtype <> 1"},
    {NodeUnsavedNotFingerprintOnly, "TU.nodeid = {number} AND TU.saved = 0 AND U.authtype <> 1"},
};

/// Its differences from `kPlain`.
inline constexpr Search kMultiServer[] = {
    {Node, "TU.serverid = {server} AND TU.nodeid = {number}"},
    {NodeReservedSaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.reserve = 1 AND TU.saved = 1"},
    {NodeUnreservedSaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 1"},
    {NodeReservedUnsaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.reserve = 1 AND TU.saved = 0"},
    {NodeUnreservedUnsaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 0"},
    {NodeSaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.saved = 1"},
    {NodeUnsaved, "TU.serverid = {server} AND TU.nodeid = {number} AND TU.saved = 0"},
    {Server, "serverid = {number}"},
    {Ordinary, "privilege > 1"},
    {OrdinaryOutsideScopeOf, "userid NOT IN {users of number} AND privilege > 1"},
};

/// What both scoped families have in common.
inline constexpr Search kBothScoped[] = {
    {UserReservedSaved, "TU.userid {begins} AND TU.reserve = 1 AND TU.saved = 1 AND U.privilege > 1"},
    {UserUnreservedSaved, "TU.userid {begins} AND TU.reserve = 0 AND TU.saved = 1 AND U.privilege > 1"},
    {UserReservedUnsaved, "TU.userid {begins} AND TU.reserve = 1 AND TU.saved = 0 AND U.privilege > 1"},
    {UserUnreservedUnsaved, "TU.userid {begins} AND TU.reserve = 0 AND TU.saved = 0 AND U.privilege > 1"},
    {UserSaved, "TU.userid {begins} AND TU.saved = 1 AND U.privilege > 1"},
    {UserUnsaved, "TU.userid {begins} AND TU.saved = 0 AND U.privilege > 1"},
    {Ordinary, "U.privilege > 1"},
    {OrdinaryOutsideScopeOf, "userid NOT IN {users of number} AND privilege > 1"},
    {InScopeOf, "PU.privid = {number}"},
    {AnyUserIdPrefix, "userid {begins}"},
    {InScope, "PU.privid = {priv}", &kScopes},
    {ScopeMembers, "PU.privid = {priv}", &kScopes},
    {GroupInScope, "groupid = {number} AND userid IN {users}"},
};

inline constexpr Search kScoped[] = {
    {All, "PU.privid = {priv}"},
    {UserIdPrefix, "U.userid {begins} AND PU.privid = {priv}"},
    {NamePrefix, "U.username {begins} AND PU.privid = {priv}"},
    {GroupId, "U.groupid = {number} AND PU.privid = {priv}"},
    {ExpiredBefore, "U.expdate < {day} AND PU.privid = {priv}"},
    {Node, "TU.nodeid = {number} AND U.userid IN {users}", nullptr, "U.userid"},
    {NodeReservedSaved, "TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 1 AND U.privilege > 1"},
    {NodeUnreservedSaved, "TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 1"},
    {NodeReservedUnsaved, "TU.nodeid = {number} AND TU.reserve = 1 AND TU.saved = 0 AND U.privilege > 1"},
    {NodeUnreservedUnsaved, "TU.nodeid = {number} AND TU.reserve = 0 AND TU.saved = 0 AND U.privilege > 1"},
    {NodeSaved, "TU.saved = 1 AND TU.nodeid = {number} AND TU.userid IN {users}", nullptr, "U.userid"},
    {NodeUnsaved, "TU.saved = 0 AND TU.nodeid = {number} AND TU.userid IN {users}", nullptr, "U.userid"},
    {Server, "TU.serverid = {server} AND TU.nodeid = {number} AND U.privilege > 1"},
    {EmployeeNoPrefix, "U.employeeno {begins} AND PU.privid = {priv}"},
    {NodeUnsavedInScope, "TU.saved = 0 AND TU.nodeid = {number} AND TU.userid IN {users}", &kLinks},
    {NodeSavedInScope, "TU.saved = 1 AND TU.nodeid = {number} AND TU.userid IN {users}", &kLinks},
    {NotFingerprintOnly, "PU.privid = {priv} AND U.authtype <> 1"},
    {NodeSavedNotFingerprintOnly, "TU.nodeid = {number} AND TU.saved = 1 AND U.authtype <> 1 AND TU.userid IN {users}"},
    {NodeUnsavedNotFingerprintOnly,
     "TU.nodeid = {number} AND TU.saved = 0 AND U.authtype <> 1 AND TU.userid IN {users}"},
    {InScopeNotFingerprintOnly, "PU.privid = {priv} AND U.authtype <> 1", &kScopes},
};

inline constexpr Search kScopedMultiServer[] = {
    {All, "privilege > 1"},
    {UserIdPrefix, "U.userid {begins} AND privilege > 1"},
    {NamePrefix, "username {begins} AND privilege > 1"},
    {GroupId, "groupid = {number} AND privilege > 1"},
    {ExpiredBefore, "expdate < {day} AND privilege > 1"},
    {Node, "serverid = {server} AND nodeid = {number} AND privilege > 1"},
    {NodeReservedSaved, "serverid = {server} AND nodeid = {number} AND reserve = 1 AND saved = 1 AND privilege > 1"},
    {NodeUnreservedSaved, "serverid = {server} AND nodeid = {number} AND reserve = 0 AND saved = 1 AND privilege > 1"},
    {NodeReservedUnsaved, "serverid = {server} AND nodeid = {number} AND reserve = 1 AND saved = 0 AND privilege > 1"},
    {NodeUnreservedUnsaved,
     "serverid = {server} AND nodeid = {number} AND reserve = 0 AND saved = 0 AND privilege > 1"},
    {NodeSaved, "serverid = {server} AND nodeid = {number} AND saved = 1 AND privilege > 1"},
    {NodeUnsaved, "serverid = {server} AND nodeid = {number} AND saved = 0 AND privilege > 1"},
    {Server, "serverid = {number} AND privilege > 1"},
    {EmployeeNoPrefix, "employeeno {begins} AND privilege > 1"},
    {NodeUnsavedInScope, "saved = 0 AND serverid = {server} AND nodeid = {number} AND U.userid IN {users}", &kLinksENT},
    {NodeSavedInScope, "saved = 1 AND serverid = {server} AND nodeid = {number} AND U.userid IN {users}", &kLinksENT},
};

}  // namespace gk::db::user_searches
