#pragma once

#include <cstdint>
#include <mutex>

#include "platform/ole_date.h"
#include "protocol/timezone_records.h"
#include "server/storage/database.h"

namespace gk::server {

/// The server's timezones with their holiday lists, and the minute table that refines them.
class CTimezoneStore {
public:
    /// Reads both from the database and stores the defaults where it has none. A database that had version 0 at this
    /// start takes its set from the file "timezone.dat" beside it, if there is one.
    ResultCode Load(CDatabase& database, std::int32_t schemaVersionAtStart);

    GKTimezoneTable2 Timezones() const;
    GKTZMinuteTable Minutes() const;

    /// Of the set. A terminal that reports another is out of date.
    std::uint32_t Revision() const;

    /// Both commit the record under the next revision, whatever it names itself, and only then put it in force.
    ResultCode Store(CDatabase& database, GKTimezoneTable2 timezones);
    ResultCode Store(CDatabase& database, GKTZMinuteTable minutes);

    /// Whether the timezone admits at that moment. Code 0 always does, and a code that names no timezone never.
    bool CheckTimePermission(std::uint32_t code, OleDate moment) const;

private:
    template <class Table, class Write>
    ResultCode Replace(Table& inForce, Table& table, CDatabase& database, Write write);
    ResultCode LoadTimezones(CDatabase& database);
    ResultCode LoadMinutes(CDatabase& database);

    std::mutex m_storeMutex;  // Keeps the database and the memory in the same order.
    mutable std::mutex m_mutex;
    GKTimezoneTable2 m_timezones = DefaultTimezoneTable();
    GKTZMinuteTable m_minutes;
};

/// Whether both counts lie between 1 and 16, and no code among that many timezones or holiday lists is 0 or repeated.
bool ValidateTimezoneSet(const GKTimezoneTable2& timezones);

}  // namespace gk::server
