#pragma once

#include <cstdint>

#include "platform/mutex.h"
#include "protocol/terminal_records.h"
#include "server/services.h"

namespace gk::server {

/// Lets a user pass a terminal only from the zone that he is known to be in, so that no card is handed back to a second
/// person. The zones live in the database alone.
class CAntiPassback {
public:
    CAntiPassback(const Services& services, CDatabase& database) : m_services(services), m_database(database) {}

    /// `refused` becomes 1 or 0. A user who is let through moves into the zone behind the door. One who may not pass
    /// that door is refused, and stays where he is: a terminal moves only its own users.
    ResultCode OnCheckApb(NodeId node, const GKUserID& userId, std::uint32_t& refused) GK_EXCLUDES(m_mutex);
    ResultCode OnCheckApb2(NodeId node, const GKUserID& userId, std::uint32_t& refused, std::uint32_t direction)
        GK_EXCLUDES(m_mutex);

    /// For an access that a terminal decided alone and reports late: puts the user where his latest access led, if he
    /// may pass both the terminal that reports and the one of that access. It works on the uploads' connection, since a
    /// backlog of them must not hold up the questions from the doors.
    static void CorrectZone(const Services& services, CDatabase& database, NodeId uploader,
                            const GKTerminalEvent& event);

private:
    struct Passage {
        std::int32_t into = 0;
        std::int32_t from = 0;
    };

    static ResultCode ReadPassage(CDatabase& database, NodeId node, Passage& passage);

    /// False when an offline terminal leads into the zone, so that users may have moved unseen.
    bool IsApbZoneFree(std::int32_t zone) const;

    const Services& m_services;
    CDatabase& m_database;
    CMutex m_mutex;  // One card at two doors at once must not pass both.
};

}  // namespace gk::server
