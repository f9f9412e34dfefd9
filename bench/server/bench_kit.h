#pragma once

// What the server's measurements share: timing, the verdict against the targets, and the users' ids.

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "db/storage/connection.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/text.h"
#include "testkit/site/site.h"

namespace gk::testkit {

using Seconds = std::chrono::duration<double>;

inline void Require(bool succeeded, const char* failure) {
    if (!succeeded) throw std::runtime_error(failure);
}

inline double Time(const std::function<void()>& work) {
    const TimePoint start = SystemClock().Now();
    work();
    return Seconds(SystemClock().Now() - start).count();
}

/// The sample below which `share` of them lie.
inline double Percentile(std::vector<double> samples, double share) {
    std::ranges::sort(samples);
    return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * samples.size()))];
}

inline double Median(std::vector<double> samples) {
    return Percentile(std::move(samples), 0.5);
}

/// The server's peak with 255 terminals, which delivering changes in batches must not raise.
constexpr double kPeakMegabytes = 150;

inline double PeakMegabytes(const CProcess& process) {
    constexpr std::string_view kLabel = "VmHWM:";
    const std::string status = ReadFile(fmt::format("/proc/{}/status", process.Id())).value_or("");
    return LeadingNumber(status.substr(status.find(kLabel) + kLabel.size())) / 1024.0;
}

class CVerdict {
public:
    void AtMost(std::string_view what, double value, double target) {
        Print(what, value, "<=", target, value <= target);
    }
    void AtLeast(std::string_view what, double value, double target) {
        Print(what, value, ">=", target, value >= target);
    }
    bool AllMet() const { return m_allMet; }

private:
    void Print(std::string_view what, double value, std::string_view relation, double target, bool met) {
        fmt::print("{:<62}{:8.2f}  (target {} {}){}\n", what, value, relation, target, met ? "" : "  MISSED");
        m_allMet = m_allMet && met;
    }

    bool m_allMet = true;
};

inline std::string IdOf(int user) {
    return fmt::format("{:04}", user);
}

/// To the site's database, past the server.
inline db::CConnection ConnectDirectly(const CSite& site) {
    return db::CConnection({.name = site.Home().File(GK_DB_FILE.fallback).string()});
}

inline void InsertEvent(db::CConnection& connection, int number) {
    connection.Execute(
        {fmt::format("INSERT INTO HVGK_LOG (nodeindex, logtime, userid, nodeid, authtype, authresult) "
                     "VALUES ({}, '2010-01-13 08:05:09', '000100000000000', 1, 4, 0)",
                     number)});
}

}  // namespace gk::testkit
