#pragma once

#include <cstdint>

#include "protocol/terminal_records.h"
#include "server/services.h"

namespace gk::server {

/// Answers what terminals ask about users, from the database.
class CUserLookups {
public:
    CUserLookups(const Services& services, CDatabase& database) : m_services(services), m_database(database) {}

    ResultCode OnCheckUserExist(NodeId node, const GKUserID& userId, std::uint32_t& exists) const;

    /// The first serves the ordinary users and the second the special ones of the edition that has them. Both give
    /// `GKSERVER_ERROR_USEREXPIRED` for a user who is not valid at the terminal now.
    ResultCode OnGetUserInfo(NodeId node, const GKUserID& userId, GKUserProperty& property) const;
    ResultCode OnGetUserInfo2(NodeId node, const GKUserID& userId, GKUserProperty& property) const;

    /// The user's own message for today, or else the one for everybody.
    ResultCode OnGetCustomMessage(NodeId node, const GKUserID& userId, GKCustomMessages& lines,
                                  std::uint32_t& unused) const;

private:
    ResultCode ReadProperty(NodeId node, const GKUserID& userId, GKUserProperty& property) const;

    const Services& m_services;
    CDatabase& m_database;
};

}  // namespace gk::server
