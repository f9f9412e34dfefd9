#include "sdk/timezone_editor.h"

#include <algorithm>

namespace gk::sdk {
namespace {

/// The rows of a timezone entry in the order of the array properties, where Sunday comes last.
constexpr std::array<std::size_t, kTimezoneRows> kRowOrder = {
    kHolidayRow,         TimezoneRowOfDay(1), TimezoneRowOfDay(2), TimezoneRowOfDay(3),
    TimezoneRowOfDay(4), TimezoneRowOfDay(5), TimezoneRowOfDay(6), TimezoneRowOfDay(0)};

bool IsPlace(std::int32_t index) {
    return static_cast<std::uint32_t>(index) < kTimezoneCount;
}

/// A set that is filled by hand grows to hold the entry.
template <class Entry>
void StoreEntry(Entry& current, std::int32_t index, std::array<Entry, kTimezoneCount>& entries, std::uint32_t& count) {
    current.code = index + 1;
    entries[index] = current;
    count = std::max(count, current.code);
}

}  // namespace

std::optional<CTimezoneEditor::Hours> CTimezoneEditor::get_TimeZone(std::int32_t index) {
    if (!IsPlace(index)) return std::nullopt;
    m_timezone = m_sets.first.timezones[index];
    Hours hours;
    for (std::size_t i = 0; i < kTimezoneRows; ++i) {
        hours[i] = static_cast<std::int32_t>(m_timezone.hours[kRowOrder[i]]);
    }
    return hours;
}

void CTimezoneEditor::put_TimeZone(std::int32_t index, std::span<const std::int32_t> hours) {
    if (!IsPlace(index) || hours.size() < Hours().size()) return;
    for (std::size_t i = 0; i < kTimezoneRows; ++i) {
        m_timezone.hours[kRowOrder[i]] = hours[i];
    }
    StoreEntry(m_timezone, index, m_sets.first.timezones, m_sets.first.timezoneCount);
}

void CTimezoneEditor::put_TZHolidayCode(std::uint32_t code) {
    if (code <= kTimezoneCount) m_timezone.holidayCode = code;
}

std::optional<CTimezoneEditor::Hours2> CTimezoneEditor::get_TimeZone2(std::int32_t index) {
    if (!IsPlace(index)) return std::nullopt;
    m_timezone2 = m_sets.second.timezones[index];
    Hours2 hours;
    for (std::size_t i = 0; i < kTimezoneRows; ++i) {
        const GKTimezoneRow& row = m_timezone2.rows[kRowOrder[i]];
        hours[2 * i] = static_cast<std::int32_t>(row.hours);
        hours[2 * i + 1] = static_cast<std::int32_t>(row.secondWord);
    }
    return hours;
}

void CTimezoneEditor::put_TimeZone2(std::int32_t index, std::span<const std::int32_t> hours) {
    if (!IsPlace(index) || hours.size() < Hours2().size()) return;
    for (std::size_t i = 0; i < kTimezoneRows; ++i) {
        GKTimezoneRow& row = m_timezone2.rows[kRowOrder[i]];
        row.hours = hours[2 * i];
        row.secondWord = hours[2 * i + 1];
    }
    StoreEntry(m_timezone2, index, m_sets.second.timezones, m_sets.second.timezoneCount);
}

template <class Set>
std::optional<CTimezoneEditor::Dates> CTimezoneEditor::LoadHolidays(const Set& set, std::int32_t index) {
    if (!IsPlace(index)) return std::nullopt;
    m_holidays = set.holidays[index];
    return m_holidays.dates;
}

template <class Set>
void CTimezoneEditor::StoreHolidays(Set& set, std::int32_t index, std::span<const std::int16_t> dates) {
    if (!IsPlace(index) || dates.size() < m_holidays.dates.size()) return;
    std::copy_n(dates.begin(), m_holidays.dates.size(), m_holidays.dates.begin());
    StoreEntry(m_holidays, index, set.holidays, set.holidayCount);
}

std::optional<CTimezoneEditor::Dates> CTimezoneEditor::get_Holiday(std::int32_t index) {
    return LoadHolidays(m_sets.first, index);
}

void CTimezoneEditor::put_Holiday(std::int32_t index, std::span<const std::int16_t> dates) {
    StoreHolidays(m_sets.first, index, dates);
}

std::optional<CTimezoneEditor::Dates> CTimezoneEditor::get_Holiday2(std::int32_t index) {
    return LoadHolidays(m_sets.second, index);
}

void CTimezoneEditor::put_Holiday2(std::int32_t index, std::span<const std::int16_t> dates) {
    StoreHolidays(m_sets.second, index, dates);
}

}  // namespace gk::sdk
