#include "server/console_port/login_throttle.h"

#include <algorithm>

namespace gk::server::console_port {
namespace {

constexpr int kFreeFailures = 5;
constexpr Duration kFirstDelay = std::chrono::seconds(1);
constexpr Duration kLongestDelay = std::chrono::seconds(30);

/// Checked against one user from all addresses that he has not logged in from.
constexpr int kFreeGuesses = 10;
constexpr Duration kGuessSpacing = std::chrono::seconds(15);

/// What has not failed for this long starts afresh.
constexpr Duration kForgetAfter = std::chrono::minutes(15);
constexpr std::size_t kFewEntries = 1024;

/// How often a waiting attempt looks whether its connection has ended.
constexpr Duration kLookAgain = std::chrono::milliseconds(200);

/// After the given number of failures in a row.
Duration DelayAfter(int failures) {
    if (failures < kFreeFailures) return Duration::zero();
    const int doublings = std::min(failures - kFreeFailures, 5);  // 2^5 seconds are beyond the longest already.
    return std::min(kFirstDelay * (1 << doublings), kLongestDelay);
}

}  // namespace

bool CLoginThrottle::AwaitTurn(const std::string& address, const std::string& userId, const Waiting& waiting) {
    std::unique_lock lock(m_mutex);
    const std::string key = KeyOf(address, userId);
    TimePoint pairTurn = m_clock.Now();
    if (const auto pair = m_pairs.find(key); pair != m_pairs.end() && pair->second.failures >= kFreeFailures) {
        // Fixed as the attempt comes, so that those that follow do not push it back.
        pairTurn = std::max(pairTurn, pair->second.nextAttempt);
    }
    if (pairTurn > m_clock.Now()) Announce(lock, waiting, std::chrono::ceil<Duration>(pairTurn - m_clock.Now()));
    if (!Wait(lock, pairTurn, waiting, [] { return true; })) return false;

    if (const auto pair = m_pairs.find(key); pair != m_pairs.end() && pair->second.trusted) return true;

    // Counted as they pass, so that many at once do not all slip through before the first has failed. References
    // into the map stay valid while a ticket is queued: no target with a queue is pruned.
    Target& target = m_targets[userId];
    const TimePoint now = m_clock.Now();
    if (now >= target.lastGuess + kForgetAfter) target.guesses = 0;
    if (target.guesses < kFreeGuesses && target.queue.empty()) {
        ++target.guesses;
        target.lastGuess = now;
        return true;
    }

    const std::uint64_t ticket = ++m_lastTicket;
    target.queue.push_back(ticket);
    const auto ahead = static_cast<int>(target.queue.size());
    Announce(lock, waiting,
             std::max(std::chrono::ceil<Duration>(target.nextGuess - m_clock.Now()), Duration::zero()) +
                 (ahead - 1) * kGuessSpacing);
    const bool turn = Wait(lock, TimePoint::min(), waiting,
                           [&] { return target.queue.front() == ticket && m_clock.Now() >= target.nextGuess; });
    std::erase(target.queue, ticket);
    if (turn) {
        ++target.guesses;
        target.lastGuess = m_clock.Now();
        target.nextGuess = target.lastGuess + kGuessSpacing;
    }
    m_stopped.notify_all();
    return turn;
}

bool CLoginThrottle::Wait(std::unique_lock<std::mutex>& lock, TimePoint until, const Waiting& waiting,
                          const std::function<bool()>& ready) {
    while (!m_stopping) {
        if (m_clock.Now() >= until && ready()) return true;
        if (waiting.gone && waiting.gone()) return false;
        const TimePoint next = m_clock.Now() < until ? until : m_clock.Now() + kLookAgain;
        m_stopped.wait_for(lock, std::min(m_clock.BlockingTime(next), kLookAgain));
    }
    return false;
}

void CLoginThrottle::Announce(std::unique_lock<std::mutex>& lock, const Waiting& waiting, Duration wait) {
    if (!waiting.announce) return;
    lock.unlock();
    waiting.announce(wait);
    lock.lock();
}

void CLoginThrottle::NoteFailure(const std::string& address, const std::string& userId) {
    const std::lock_guard lock(m_mutex);
    const TimePoint now = m_clock.Now();
    Prune(now);
    Pair& pair = m_pairs[KeyOf(address, userId)];
    ++pair.failures;
    pair.nextAttempt = now + DelayAfter(pair.failures);
}

void CLoginThrottle::NoteSuccess(const std::string& address, const std::string& userId) {
    const std::lock_guard lock(m_mutex);
    Pair& pair = m_pairs[KeyOf(address, userId)];
    if (!pair.trusted) {
        // It was no guess.
        if (const auto target = m_targets.find(userId); target != m_targets.end() && target->second.guesses > 0) {
            --target->second.guesses;
        }
    }
    pair = {.trusted = true};
}

void CLoginThrottle::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
}

std::string CLoginThrottle::KeyOf(const std::string& address, const std::string& userId) {
    // No user id holds a space, so the two parts cannot run into each other.
    return address + ' ' + userId;
}

void CLoginThrottle::Prune(TimePoint now) {
    if (m_pairs.size() + m_targets.size() < m_pruneAt) return;
    std::erase_if(m_pairs, [&](const auto& entry) {
        return !entry.second.trusted && now >= entry.second.nextAttempt + kForgetAfter;
    });
    std::erase_if(m_targets, [&](const auto& entry) {
        return entry.second.queue.empty() && now >= entry.second.lastGuess + kForgetAfter;
    });
    m_pruneAt = std::max(kFewEntries, 2 * (m_pairs.size() + m_targets.size()));
}

}  // namespace gk::server::console_port
