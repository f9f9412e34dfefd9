#pragma once

#include <cstdint>

#include "platform/mutex.h"
#include "platform/ole_date.h"
#include "protocol/result_codes.h"
#include "protocol/timezone_records.h"

namespace gk::server {

class CDatabase;

/// The server's timezones with their holiday lists, and the minute table that refines them.
class CTimezoneStore {
public:
    /// Reads both from the database and stores the defaults where it has none. A database that had version 0 at this
    /// start takes its set from the file "timezone.dat" beside it, if there is one.
    ResultCode Load(CDatabase& database, std::int32_t schemaVersionAtStart) GK_EXCLUDES(m_mutex);

    GKTimezoneTable2 Timezones() const GK_EXCLUDES(m_mutex);
    GKTZMinuteTable Minutes() const GK_EXCLUDES(m_mutex);

    /// Of the set. A terminal that reports another is out of date.
    std::uint32_t Revision() const GK_EXCLUDES(m_mutex);

    /// Both commit the record under the next revision, whatever it names itself, and only then put it in force.
    ResultCode Store(CDatabase& database, GKTimezoneTable2 timezones) GK_EXCLUDES(m_storeMutex, m_mutex);
    ResultCode Store(CDatabase& database, GKTZMinuteTable minutes) GK_EXCLUDES(m_storeMutex, m_mutex);

    /// Whether the timezone admits at that moment. Code 0 always does, and a code that names no timezone never.
    bool CheckTimePermission(std::uint32_t code, OleDate moment) const GK_EXCLUDES(m_mutex);

private:
    /// `inForce()` names the member that the table replaces, and is called with `m_mutex` held.
    template <class Table, class Write, class InForce>
    ResultCode Replace(Table& table, CDatabase& database, Write write, InForce inForce)
        GK_EXCLUDES(m_storeMutex, m_mutex);
    ResultCode LoadTimezones(CDatabase& database) GK_REQUIRES(m_mutex);
    ResultCode LoadMinutes(CDatabase& database) GK_REQUIRES(m_mutex);

    CMutex m_storeMutex;  // Keeps the database and the memory in the same order; taken before `m_mutex`.
    mutable CMutex m_mutex;
    GKTimezoneTable2 m_timezones GK_GUARDED_BY(m_mutex) = DefaultTimezoneTable();
    GKTZMinuteTable m_minutes GK_GUARDED_BY(m_mutex);
};

/// Whether both counts lie between 1 and 16, and no code among that many timezones or holiday lists is 0 or repeated.
bool ValidateTimezoneSet(const GKTimezoneTable2& timezones);

}  // namespace gk::server
