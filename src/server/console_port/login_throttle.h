#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/clock.h"

namespace gk::server::console_port {

/// Slows the guessing of operators' credentials, so that an attacker gets a few guesses a minute, while an operator
/// gets in, at worst after half a minute, even while a stranger guesses his credential from his own address.
///
/// Failures are counted for each source address and user id together, so guesses at other ids from an address slow
/// no operator there. Such a pair may fail five times in a row at once; after that each attempt waits for the pair's
/// turn: one second after the fifth failure, twice as long after each further one, and at most thirty seconds. A
/// pair's turn is fixed when an attempt comes and is kept however many attempts follow, so every attempt is checked in
/// its turn, and none is refused unchecked.
///
/// The attempts on one user id from addresses at which he has never logged in are counted together: after ten, they are
/// checked one at a time, four a minute, in the order in which they came, however many addresses they come from; one
/// that is dropped while it waits leaves the queue. Where he has logged in, only the pair's turn holds his attempts.
/// Where he has logged in is forgotten when the server stops.
///
/// A log-in that succeeds forgets the pair's failures and trusts the pair from then on. Any thread may call it.
class CLoginThrottle {
public:
    explicit CLoginThrottle(const CClock& clock) : m_clock(clock) {}
    ~CLoginThrottle() { Stop(); }

    /// Says, before it waits, how long. `gone` is asked while the attempt waits: one whose connection ends is
    /// dropped.
    struct Waiting {
        std::function<void(Duration)> announce;
        std::function<bool()> gone;
    };

    /// Waits until the attempt may be checked. False when it was dropped, or the throttle stops.
    bool AwaitTurn(const std::string& address, const std::string& userId, const Waiting& waiting = {});

    void NoteFailure(const std::string& address, const std::string& userId);
    void NoteSuccess(const std::string& address, const std::string& userId);

    /// Ends every wait, now and later.
    void Stop();

private:
    struct Pair {
        int failures = 0;
        TimePoint nextAttempt;
        bool trusted = false;  ///< The user has logged in from the address.
    };
    /// The attempts on a user from addresses that he has not logged in from.
    struct Target {
        int guesses = 0;  ///< Checked since the last pause of a quarter of an hour.
        TimePoint lastGuess;
        TimePoint nextGuess;              ///< The earliest check of the attempt at the head of the queue.
        std::deque<std::uint64_t> queue;  ///< The attempts from addresses that are not trusted, in their order.
    };

    static std::string KeyOf(const std::string& address, const std::string& userId);

    /// Waits on the lock until `ready` holds, or the attempt is dropped or the throttle stops: then false.
    bool Wait(std::unique_lock<std::mutex>& lock, TimePoint until, const Waiting& waiting,
              const std::function<bool()>& ready);

    /// Announces the wait, without the lock.
    void Announce(std::unique_lock<std::mutex>& lock, const Waiting& waiting, Duration wait);

    /// Forgets what has not failed for a long time, once there is much of it. Trusted pairs are kept.
    void Prune(TimePoint now);

    const CClock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::unordered_map<std::string, Pair> m_pairs;
    std::unordered_map<std::string, Target> m_targets;
    std::uint64_t m_lastTicket = 0;
    std::size_t m_pruneAt = 0;
};

}  // namespace gk::server::console_port
