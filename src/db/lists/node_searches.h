#pragma once

#include "db/lists/list_family.h"
#include "protocol/node_lists.h"

// T is the terminal, or the view that joins a link or a row of the queue with it. PT is a place in a privilege's scope.

namespace gk::db::node_searches {

using enum NodeSearch;

inline constexpr ListSource kTerminals = {"HVGK_TERMINAL T", "T.nodeid"};
inline constexpr ListSource kLinks = {"HVGK_TERMINAL_QUERY T", "T.nodeid, T.userid"};
inline constexpr ListSource kQueue = {"HVGK_TERMINALSYNC_QUERY T", "T.nodeid, T.userid"};
inline constexpr ListSource kQueueCounts = {
    "(SELECT nodeid, COUNT(*) AS queued FROM HVGK_TERMINALSYNC GROUP BY nodeid) T", "T.nodeid"};
inline constexpr ListSource kScopes = {"HVGK_PRIVTERMINAL PT JOIN HVGK_TERMINAL T ON T.nodeid = PT.nodeid",
                                       "T.nodeid, PT.privid"};

inline constexpr ListSource kTerminalsENT = {kTerminals.from, "T.serverid, T.nodeid"};
inline constexpr ListSource kLinksENT = {kLinks.from, "T.serverid, T.nodeid, T.userid"};
inline constexpr ListSource kQueueENT = {kQueue.from, "T.serverid, T.nodeid, T.userid"};
inline constexpr ListSource kQueueCountsENT = {
    "(SELECT serverid, nodeid, COUNT(*) AS queued FROM HVGK_TERMINALSYNC_QUERY GROUP BY serverid, nodeid) T",
    "T.serverid, T.nodeid"};
inline constexpr ListSource kScopesENT = {
    "HVGK_PRIVTERMINAL PT JOIN HVGK_TERMINAL T ON T.serverid = PT.serverid AND T.nodeid = PT.nodeid",
    "T.serverid, T.nodeid, PT.privid"};

/// What every family has, unless its own table says otherwise.
inline constexpr Search kCommon[] = {
    {Registered, "T.status <> {empty}"},
    {ById, "T.nodeid = {number} AND T.status <> {empty}"},
    {NamePrefix, "T.nodename {begins} AND T.status <> {empty}"},
    {Status, "T.status = {number}"},
    {User, "T.userid = {user} AND T.status <> {empty}"},
    {UserSaved, "T.userid {begins} AND T.saved = 1"},
    {UserUnsaved, "T.userid {begins} AND T.saved = 0"},
};

inline constexpr Search kPlain[] = {
    {UserSaved, "T.userid = {user} AND T.saved = 1"},
    {UserUnsaved, "T.userid = {user} AND T.saved = 0"},
    {InScopeOf, "PT.privid = {number} AND T.status <> {empty}", &kScopes, "T.nodeid"},
    {CardTerminals, "T.hardwareid = {card}"},
    {FingerprintTerminals, "T.hardwareid <> {card}"},
    {UserOnCardTerminals, "T.userid {begins} AND T.hardwareid = {card}"},
    {UserSavedOnFingerprintTerminals, "T.userid = {user} AND T.saved = 1 AND T.hardwareid <> {card}"},
    {UserUnsavedOnFingerprintTerminals, "T.userid = {user} AND T.saved = 0 AND T.hardwareid <> {card}"},
};

inline constexpr Search kMultiServer[] = {
    {Named, "T.status <> {empty} AND T.nodename <> ''"},
    {InScopeOf, "PT.privid = {number} AND T.status <> {empty}", &kScopesENT, "T.serverid"},
};

inline constexpr Search kScoped[] = {
    {InScopeOf, "PT.privid = {number} AND T.status <> {empty}", &kScopes},
    {UserUnsavedInScope, "T.saved = 0 AND T.userid = {user} AND T.nodeid IN {nodes}"},
    {UserSavedInScope, "T.saved = 1 AND T.userid = {user} AND T.nodeid IN {nodes}"},
    {RegisteredAnywhere, "T.status <> {empty}"},
    {ByIdInScope, "T.nodeid = {number} AND PT.privid = {priv}", &kScopes},
    {FingerprintTerminalsInScopeOf, "PT.privid = {number} AND T.status <> {empty} AND T.hardwareid <> {card}",
     &kScopes},
    {UserSavedOnFingerprintTerminalsInScope,
     "T.userid {begins} AND T.saved = 1 AND T.hardwareid <> {card} AND T.nodeid IN {nodes}"},
    {UserUnsavedOnFingerprintTerminalsInScope,
     "T.userid {begins} AND T.saved = 0 AND T.hardwareid <> {card} AND T.nodeid IN {nodes}"},
};

/// A terminal is in a scope only on its own server.
inline constexpr Search kScopedMultiServer[] = {
    {InScopeOf, "PT.privid = {number} AND T.status <> {empty}", &kScopesENT},
    {UserUnsavedInScope,
     "T.saved = 0 AND T.userid = {user} AND T.nodeid IN "
     "(SELECT S.nodeid FROM HVGK_PRIVTERMINAL S WHERE S.serverid = T.serverid AND S.privid = {priv})"},
    {UserSavedInScope,
     "T.saved = 1 AND T.userid = {user} AND T.nodeid IN "
     "(SELECT S.nodeid FROM HVGK_PRIVTERMINAL S WHERE S.serverid = T.serverid AND S.privid = {priv})"},
    {ByIdInScope, "T.nodeid = {number} AND PT.privid = {priv}", &kScopesENT},
};

}  // namespace gk::db::node_searches
