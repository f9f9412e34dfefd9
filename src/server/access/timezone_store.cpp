#include "server/access/timezone_store.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <system_error>

#include "platform/bytes.h"
#include "platform/file.h"
#include "server/storage/database.h"

namespace gk::server {
namespace {

constexpr std::size_t kDatabasePathSize = 4096;
constexpr int kHoursPerDay = 24;

/// The set in the file beside the database. Of its timezones only the first keeps its hours.
std::optional<GKTimezoneTable2> LoadTimezoneFile() {
    std::array<char, kDatabasePathSize> databasePath{};
    if (db::GKDB_GetMDBPath(databasePath.data(), databasePath.size()) != kOk) return std::nullopt;

    std::optional<GKTimezoneTable2> table;
    try {
        const auto content = ReadFile(Path(databasePath.data()).replace_filename("timezone.dat"));
        table = ReadRecord<GKTimezoneTable2>(TextAsBytes(content.value_or("")));
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    if (!table) return std::nullopt;

    table->timezoneCount = table->holidayCount = kTimezoneCount;
    const GKTimezone2 first = table->timezones.front();
    table->Renumber();
    for (GKTimezone2& timezone : table->timezones) {
        timezone.rows.fill({.hours = kAllHours});
    }
    table->timezones.front() = first;
    return table;
}

constexpr bool NamesEntry(std::uint32_t code) {
    return code >= 1 && code <= kTimezoneCount;
}

bool IsHoliday(const GKTimezoneTable2& table, std::uint32_t listCode, const DateFields& date) {
    if (!NamesEntry(listCode)) return false;
    const auto& dates = table.holidays[listCode - 1].dates;
    return std::ranges::find(dates, date.month * 100 + date.day) != dates.end();
}

/// The minute limit of an hour counts only at an edge of the allowed time, and a limit of 0 leaves the hour whole.
bool Admits(std::uint32_t allowedHours, int minuteLimit, const DateFields& time) {
    const auto allowed = [allowedHours](int hour) { return (allowedHours >> (hour % kHoursPerDay) & 1) != 0; };
    const bool thisHour = allowed(time.hour);
    if (thisHour == allowed(time.hour + 1) || minuteLimit == 0) return thisHour;
    return thisHour ? time.minute < minuteLimit : time.minute > minuteLimit;
}

template <class Entry>
bool HasDistinctCodes(const std::array<Entry, kTimezoneCount>& entries, std::uint32_t count) {
    if (!NamesEntry(count)) return false;
    std::set<std::uint32_t> seen = {0};
    return std::all_of(entries.begin(), entries.begin() + count,
                       [&seen](const Entry& entry) { return seen.insert(entry.code).second; });
}

}  // namespace

ResultCode CTimezoneStore::Load(CDatabase& database, std::int32_t schemaVersionAtStart) {
    const CLock lock(m_mutex);
    if (schemaVersionAtStart != 0) {
        // The defaults admit at every hour, so they must not stand in for a set that could not be read.
        const ResultCode result = LoadTimezones(database);
        return result == kOk ? LoadMinutes(database) : result;
    }
    const auto fromFile = LoadTimezoneFile();
    if (!fromFile) return kOk;
    m_timezones = *fromFile;
    return db::GKDB_SetTimezone2(database.Handle(), &m_timezones, nullptr, db::kCommit);
}

GKTimezoneTable2 CTimezoneStore::Timezones() const {
    const CLock lock(m_mutex);
    return m_timezones;
}

GKTZMinuteTable CTimezoneStore::Minutes() const {
    const CLock lock(m_mutex);
    return m_minutes;
}

std::uint32_t CTimezoneStore::Revision() const {
    const CLock lock(m_mutex);
    return m_timezones.version;
}

ResultCode CTimezoneStore::Store(CDatabase& database, GKTimezoneTable2 timezones) {
    return Replace(timezones, database, db::GKDB_SetTimezone2,
                   [this]() GK_REQUIRES(m_mutex) -> GKTimezoneTable2& { return m_timezones; });
}

ResultCode CTimezoneStore::Store(CDatabase& database, GKTZMinuteTable minutes) {
    return Replace(minutes, database, db::GKDB_SetTZMinute,
                   [this]() GK_REQUIRES(m_mutex) -> GKTZMinuteTable& { return m_minutes; });
}

bool CTimezoneStore::CheckTimePermission(std::uint32_t code, OleDate moment) const {
    if (!NamesEntry(code)) return code == 0;
    const DateFields time = moment.Fields();

    const CLock lock(m_mutex);
    const GKTimezone2& timezone = m_timezones.timezones[code - 1];
    const bool holiday = IsHoliday(m_timezones, timezone.holidayCode, time);
    const GKTimezoneRow& row = timezone.rows[holiday ? kHolidayRow : TimezoneRowOfDay(moment.DayOfWeek())];
    const auto& limits = m_minutes.limits[code - 1][holiday ? kHolidayRow : MinuteRowOfDay(moment.DayOfWeek())];
    return Admits(row.hours, limits[time.hour], time);
}

template <class Table, class Write, class InForce>
ResultCode CTimezoneStore::Replace(Table& table, CDatabase& database, Write write, InForce inForce) {
    const CLock turn(m_storeMutex);
    {
        const CLock lock(m_mutex);
        table.version = inForce().version + 1;
    }
    if (const ResultCode result = write(database.Handle(), &table, nullptr, db::kCommit); result != kOk) return result;

    const CLock lock(m_mutex);
    inForce() = table;
    return kOk;
}

ResultCode CTimezoneStore::LoadTimezones(CDatabase& database) {
    GKTimezoneTable2 stored;
    if (const ResultCode result = db::GKDB_GetTimezone2(database.Handle(), &stored, nullptr); result != kOk) {
        return result;
    }
    if (stored.version != 0) {
        m_timezones = stored;
    } else {
        db::GKDB_SetTimezone2(database.Handle(), &m_timezones, nullptr, db::kCommit);  // The defaults hold anyway.
    }
    return kOk;
}

ResultCode CTimezoneStore::LoadMinutes(CDatabase& database) {
    const ResultCode result = db::GKDB_GetTZMinute(database.Handle(), &m_minutes, nullptr);
    if (result != kOk || m_minutes.version != 0) return result;
    return db::GKDB_SetTZMinute(database.Handle(), &m_minutes, nullptr, db::kCommit);
}

bool ValidateTimezoneSet(const GKTimezoneTable2& timezones) {
    return HasDistinctCodes(timezones.timezones, timezones.timezoneCount) &&
           HasDistinctCodes(timezones.holidays, timezones.holidayCount);
}

}  // namespace gk::server
