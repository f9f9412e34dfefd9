#include "platform/ole_date.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace gk::inline platform {
namespace {

using namespace std::chrono;

constexpr local_days kDayZero{1899y / December / 30};
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr double kFirstDay = (local_days{year{kFirstYear} / January / 1} - kDayZero).count();
constexpr double kLastDay = (local_days{year{kLastYear} / December / 31} - kDayZero).count();
constexpr double kSecondsPerDay = 86'400;

constexpr bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

// Before day zero the whole days count backwards but the fraction still counts forwards: -1.25 is 06:00 of day -1.
OleDate::OleDate(local_seconds moment) {
    const local_days date = floor<days>(moment);
    const auto wholeDays = static_cast<double>((date - kDayZero).count());
    const double fraction = static_cast<double>((moment - date).count()) / kSecondsPerDay;
    m_days = wholeDays < 0 ? wholeDays - fraction : wholeDays + fraction;
}

local_seconds OleDate::Moment() const {
    if (!IsValid()) return kDayZero;
    double wholeDays = 0;
    const double fraction = std::abs(std::modf(m_days, &wholeDays));
    return kDayZero + days(static_cast<long>(wholeDays)) + seconds(std::lround(fraction * kSecondsPerDay));
}

std::optional<OleDate> OleDate::FromFields(const DateFields& fields) {
    if (!InRange(fields.year, kFirstYear, kLastYear) || !InRange(fields.month, 1, 12) || !InRange(fields.day, 1, 31) ||
        !InRange(fields.hour, 0, 23) || !InRange(fields.minute, 0, 59) || !InRange(fields.second, 0, 59)) {
        return std::nullopt;
    }
    const year_month_day date = year{fields.year} / fields.month / fields.day;
    if (!date.ok()) return std::nullopt;
    return OleDate(local_days{date} + hours(fields.hour) + minutes(fields.minute) + seconds(fields.second));
}

std::optional<OleDate> OleDate::Parse(std::string_view text) {
    constexpr std::string_view kSeparators = "-- ::";
    DateFields fields;
    int* const targets[] = {&fields.year, &fields.month, &fields.day, &fields.hour, &fields.minute, &fields.second};

    for (std::size_t i = 0;; ++i) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *targets[i]);
        if (error != std::errc{}) return std::nullopt;
        text.remove_prefix(end - text.data());
        if (text.empty()) return targets[i] == &fields.hour ? std::nullopt : FromFields(fields);
        if (i == kSeparators.size() || text.front() != kSeparators[i]) return std::nullopt;
        text.remove_prefix(1);
    }
}

bool OleDate::IsValid() const {
    return m_days > kFirstDay - 1 && m_days < kLastDay + 1 - 0.5 / kSecondsPerDay;
}

DateFields OleDate::Fields() const {
    const local_seconds moment = Moment();
    const local_days midnight = floor<days>(moment);
    const year_month_day date{midnight};
    const hh_mm_ss time{moment - midnight};
    return {.year = static_cast<int>(date.year()),
            .month = static_cast<int>(static_cast<unsigned>(date.month())),
            .day = static_cast<int>(static_cast<unsigned>(date.day())),
            .hour = static_cast<int>(time.hours().count()),
            .minute = static_cast<int>(time.minutes().count()),
            .second = static_cast<int>(time.seconds().count())};
}

int OleDate::DayOfWeek() const {
    return static_cast<int>(weekday{floor<days>(Moment())}.c_encoding());
}

OleDate OleDate::StartOfDay() const {
    return OleDate(local_seconds{floor<days>(Moment())});
}

std::string OleDate::ToString() const {
    const DateFields f = Fields();
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", f.year, f.month, f.day, f.hour, f.minute, f.second);
}

}  // namespace gk::inline platform
