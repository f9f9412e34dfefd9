#pragma once

#include <atomic>

#include "platform/clock.h"

namespace gk::testkit {

/// The date of fields that the test knows to be valid.
inline OleDate At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return OleDate::FromFields({year, month, day, hour, minute, second}).value();
}

/// A clock that moves only when told to, from any thread. Waiting threads notice within a millisecond or two.
class CManualClock final : public CClock {
public:
    explicit CManualClock(OleDate localStart = At(2026, 1, 14, 12)) : m_localStartDays(localStart.Days()) {}

    TimePoint Now() const override { return kStart + m_elapsed.load(); }
    OleDate LocalNow() const override { return OleDate(m_localStartDays) + ElapsedSeconds(); }
    Duration BlockingTime(TimePoint deadline) const override { return Duration(deadline > Now() ? 1 : 0); }

    /// Moves both times on. Only one thread at a time may move the clock.
    void Advance(Duration span) { m_elapsed = m_elapsed.load() + span; }

    /// Sets the wall clock and leaves time-outs alone.
    void SetLocal(OleDate now) { m_localStartDays = (now - ElapsedSeconds()).Days(); }

private:
    static constexpr TimePoint kStart{std::chrono::hours(1)};

    std::chrono::seconds ElapsedSeconds() const { return std::chrono::floor<std::chrono::seconds>(m_elapsed.load()); }

    std::atomic<double> m_localStartDays;
    std::atomic<Duration> m_elapsed{Duration::zero()};
};

}  // namespace gk::testkit
