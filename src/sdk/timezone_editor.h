#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/timezone_records.h"
#include "sdk/object.h"
#include "sdk/text_argument.h"

namespace gk::sdk {

/// A top object's copies of the timezones, in the older and the newer form. They are empty until they are read or
/// filled, and again after a read that failed.
struct TimezoneSets {
    GKTimezoneTable first;
    GKTimezoneTable2 second;
};

/// The properties of a top object that edit its timezone sets; those that end in 2 belong to the second set.
///
/// One entry is reached at a time. Reading `TimeZone`(i) or `Holiday`(i) makes entry i the current one, whose code and
/// name the other properties then show. To write an entry, put its name and holiday code first: putting the array then
/// stores all of it in place i, with code i + 1. Both sets share the current holiday list.
///
/// An index outside 0 to 15 gives nothing. A put with such an index or with too few values is ignored.
class GK_EXPORT CTimezoneEditor : public CClientObject {
public:
    /// Hour masks for holidays, Monday to Saturday, and Sunday.
    using Hours = std::array<std::int32_t, kTimezoneRows>;

    /// The same days, each as its hour mask and its second word.
    using Hours2 = std::array<std::int32_t, 2 * kTimezoneRows>;

    /// Month times 100 plus day; 0 in an unused slot.
    using Dates = decltype(GKHolidayList::dates);

    std::uint32_t get_TZVer() const { return m_sets.first.version; }
    std::uint32_t get_TZCount() const { return m_sets.first.timezoneCount; }
    std::uint32_t get_TZHDCount() const { return m_sets.first.holidayCount; }
    std::uint32_t get_TZVer2() const { return m_sets.second.version; }
    std::uint32_t get_TZCount2() const { return m_sets.second.timezoneCount; }
    std::uint32_t get_TZHDCount2() const { return m_sets.second.holidayCount; }

    std::optional<Hours> get_TimeZone(std::int32_t index);
    void put_TimeZone(std::int32_t index, std::span<const std::int32_t> hours);
    std::uint32_t get_TZTimezoneCode() const { return m_timezone.code; }
    std::string get_TZTimezoneName() const { return m_timezone.name.String(); }
    void put_TZTimezoneName(TextArgument name) { name.StoreIn(m_timezone.name); }
    std::uint32_t get_TZHolidayCode() const { return m_timezone.holidayCode; }

    /// A code above 16 is ignored.
    void put_TZHolidayCode(std::uint32_t code);

    std::optional<Hours2> get_TimeZone2(std::int32_t index);
    void put_TimeZone2(std::int32_t index, std::span<const std::int32_t> hours);
    std::uint32_t get_TZTimezoneCode2() const { return m_timezone2.code; }
    std::string get_TZTimezoneName2() const { return m_timezone2.name.String(); }
    void put_TZTimezoneName2(TextArgument name) { name.StoreIn(m_timezone2.name); }
    std::uint32_t get_TZHolidayCode2() const { return m_timezone2.holidayCode; }
    void put_TZHolidayCode2(std::uint32_t code) { m_timezone2.holidayCode = code; }

    std::optional<Dates> get_Holiday(std::int32_t index);
    void put_Holiday(std::int32_t index, std::span<const std::int16_t> dates);
    std::optional<Dates> get_Holiday2(std::int32_t index);
    void put_Holiday2(std::int32_t index, std::span<const std::int16_t> dates);
    std::uint32_t get_TZHDHolidayCode() const { return m_holidays.code; }
    std::string get_TZHDHolidayName() const { return m_holidays.name.String(); }
    void put_TZHDHolidayName(TextArgument name) { name.StoreIn(m_holidays.name); }

protected:
    /// The sets belong to the engine, where the terminal objects reach them too.
    explicit CTimezoneEditor(TimezoneSets& sets) : m_sets(sets) {}

    TimezoneSets& m_sets;

private:
    template <class Set>
    std::optional<Dates> LoadHolidays(const Set& set, std::int32_t index);
    template <class Set>
    void StoreHolidays(Set& set, std::int32_t index, std::span<const std::int16_t> dates);

    GKTimezone m_timezone;
    GKTimezone2 m_timezone2;
    GKHolidayList m_holidays;
};

}  // namespace gk::sdk
