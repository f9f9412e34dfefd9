#include "server/console_port/login_throttle.h"

#include <algorithm>

namespace gk::server::console_port {
namespace {

constexpr int kFreeFailures = 5;
constexpr Duration kFirstDelay = std::chrono::seconds(1);
constexpr Duration kLongestDelay = std::chrono::seconds(30);

/// An address that has not failed for this long starts afresh.
constexpr Duration kForgetAfter = std::chrono::minutes(15);
constexpr std::size_t kFewAddresses = 1024;

/// After the given number of failures in a row.
Duration DelayAfter(int failures) {
    if (failures < kFreeFailures) return Duration::zero();
    const int doublings = std::min(failures - kFreeFailures, 5);  // 2^5 seconds are beyond the longest already.
    return std::min(kFirstDelay * (1 << doublings), kLongestDelay);
}

}  // namespace

bool CLoginThrottle::TryBegin(const std::string& address) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_failures.find(address);
    if (found == m_failures.end() || found->second.count < kFreeFailures) return true;

    const TimePoint now = m_clock.Now();
    Failures& failures = found->second;
    if (now < failures.nextAttempt) return false;
    failures.nextAttempt = now + DelayAfter(failures.count);
    return true;
}

void CLoginThrottle::NoteFailure(const std::string& address) {
    const std::lock_guard lock(m_mutex);
    const TimePoint now = m_clock.Now();
    Prune(now);
    Failures& failures = m_failures[address];
    ++failures.count;
    failures.nextAttempt = now + DelayAfter(failures.count);
}

void CLoginThrottle::NoteSuccess(const std::string& address) {
    const std::lock_guard lock(m_mutex);
    m_failures.erase(address);
}

void CLoginThrottle::Prune(TimePoint now) {
    if (m_failures.size() < m_pruneAt) return;
    std::erase_if(m_failures, [&](const auto& entry) { return now >= entry.second.nextAttempt + kForgetAfter; });
    m_pruneAt = std::max(kFewAddresses, 2 * m_failures.size());
}

}  // namespace gk::server::console_port
