#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/clock.h"

namespace gk::server::console_port {

/// Slows the guessing of operators' credentials, one source address at a time, so that an attacker gets a few guesses a
/// minute while an operator at another address logs in as always.
///
/// An address may fail five times in a row at once. After that each attempt must wait: one second after the fifth
/// failure, twice as long after each further one, and at most thirty seconds. A log-in that succeeds forgets the
/// address's failures. Any thread may call it.
class CLoginThrottle {
public:
    explicit CLoginThrottle(const CClock& clock) : m_clock(clock) {}

    /// Whether an attempt from the address may be checked now. One that may is given the address's turn, so that
    /// attempts on several connections at once do not slip through together.
    bool TryBegin(const std::string& address);

    void NoteFailure(const std::string& address);
    void NoteSuccess(const std::string& address);

private:
    struct Failures {
        int count = 0;
        TimePoint nextAttempt;
    };

    /// Forgets the addresses that have not failed for a long time, once there are many.
    void Prune(TimePoint now);

    const CClock& m_clock;
    std::mutex m_mutex;
    std::unordered_map<std::string, Failures> m_failures;
    std::size_t m_pruneAt = 0;
};

}  // namespace gk::server::console_port
