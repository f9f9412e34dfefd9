#pragma once

#include <stop_token>

#include "server/services.h"

namespace gk::server {

class CServerObserver;

/// Fills the user cache, the fingerprint index and the terminal registry from the database, before any port is open.
///
/// A user list that cannot be read is a failure, since an empty cache would turn everybody away and offer the first
/// console a first run. A fingerprint that the index refuses is reported, and its user stays without it. A stop request
/// gives `GKSERVER_ERROR_USERSTOP`.
ResultCode LoadUsersAndTerminals(const Services& services, CDatabase& database, CServerObserver& observer,
                                 const std::stop_token& stop);

}  // namespace gk::server
