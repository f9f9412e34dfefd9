#pragma once

#include <chrono>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace gk::inline platform {

/// A moment as a calendar and a wall clock show it.
struct DateFields {
    int year = 0;
    int month = 0;  ///< 1 to 12
    int day = 0;    ///< 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateFields&) const = default;
};

/// A moment in local time, to the second, between the years 100 and 9999.
///
/// Its eight bytes are the form that records carry: a floating-point count of days since 30 December 1899, with the
/// time of day as the fraction. A value from a peer can be anything; one that is not `IsValid` reads as day zero. It is
/// aligned to four bytes, because one record that holds dates has a size that is no multiple of eight. The client
/// library exports it, as `GK_EXPORT` would, in the one attribute list that the class can have.
class [[gnu::packed, gnu::aligned(4), gnu::visibility("default")]] OleDate {
public:
    constexpr OleDate() = default;
    constexpr explicit OleDate(double days) : m_days(days) {}

    /// Nothing when the fields name no real moment.
    static std::optional<OleDate> FromFields(const DateFields& fields);

    /// Reads "YYYY-MM-DD", optionally followed by " hh:mm" or " hh:mm:ss". Leading zeros may be missing.
    static std::optional<OleDate> Parse(std::string_view text);

    constexpr double Days() const {
        return m_days;
    }
    bool IsValid() const;
    DateFields Fields() const;

    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const;
    OleDate StartOfDay() const;

    /// "YYYY-MM-DD hh:mm:ss"
    std::string ToString() const;

    OleDate operator+(std::chrono::seconds span) const {
        return OleDate(Moment() + span);
    }
    OleDate operator-(std::chrono::seconds span) const {
        return OleDate(Moment() - span);
    }
    std::chrono::seconds operator-(OleDate other) const {
        return Moment() - other.Moment();
    }
    std::weak_ordering operator<=>(OleDate other) const {
        return Moment() <=> other.Moment();
    }
    bool operator==(OleDate other) const {
        return Moment() == other.Moment();
    }

private:
    explicit OleDate(std::chrono::local_seconds moment);
    std::chrono::local_seconds Moment() const;

    double m_days = 0;
};

}  // namespace gk::inline platform
