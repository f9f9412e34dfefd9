#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/mutex.h"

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
///
/// A log-in that succeeds forgets the pair's failures and trusts the pair from then on, for the sixteen addresses at
/// which the user has logged in last, so that nobody who may log in makes it remember without bound. The trusted
/// pairs are kept in a file, one "address id" a line, the latest last, so that a restart does not put an operator's
/// attempts from his own address behind a stranger's; a file that cannot be read or written costs that memory and
/// nothing else, and one that another user may write, or that is a link, is not read. Any thread may call it.
class CLoginThrottle {
public:
    /// The longest that an attempt waits for the turn of its address and id.
    static constexpr Duration kLongestWait = std::chrono::seconds(30);

    /// Whether the user has logged in from the address.
    bool IsTrusted(const std::string& address, const std::string& userId) const GK_EXCLUDES(m_mutex);

    /// Whether any operator has logged in from the address, as far as the trusted pairs tell.
    bool IsKnownAddress(const std::string& address) const GK_EXCLUDES(m_mutex);

    /// Without a file the trusted pairs are forgotten when the throttle goes.
    explicit CLoginThrottle(const CClock& clock, Path remembered = {});
    ~CLoginThrottle() { Stop(); }

    /// Says, before it waits, how long. `gone` is asked while the attempt waits: one whose connection ends is
    /// dropped.
    /// `queued` is told that the attempt joins the queue of guesses at its id, whose wait may last minutes; it runs
    /// under the throttle's lock, so it must not wait for anything.
    struct Waiting {
        std::function<void(Duration)> announce;
        std::function<bool()> gone;
        std::function<void()> queued;
    };

    /// Waits until the attempt may be checked. False when it was dropped, or the throttle stops.
    bool AwaitTurn(const std::string& address, const std::string& userId, const Waiting& waiting = {})
        GK_EXCLUDES(m_mutex);

    void NoteFailure(const std::string& address, const std::string& userId) GK_EXCLUDES(m_mutex);
    void NoteSuccess(const std::string& address, const std::string& userId) GK_EXCLUDES(m_mutex);

    /// Ends every wait, now and later.
    void Stop() GK_EXCLUDES(m_mutex);

    /// How many pairs and ids it remembers, which a stranger must not raise without bound.
    std::size_t Entries() const GK_EXCLUDES(m_mutex);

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

    /// Trusts the pair as the latest of its id. True when that made the id's oldest trusted address go.
    bool Trust(const std::string& address, const std::string& userId) GK_REQUIRES(m_mutex);
    /// Counts the pair at its address, or no longer.
    void CountTrusted(const std::string& address, bool trusted) GK_REQUIRES(m_mutex);
    std::size_t UntrustedPairs() const GK_REQUIRES(m_mutex) { return m_pairs.size() - m_trustedCount; }
    /// The trusted pairs as the file holds them.
    std::string RememberedLines() const GK_REQUIRES(m_mutex);
    /// Puts them in place of what the file holds.
    void Rewrite() GK_REQUIRES(m_fileMutex) GK_EXCLUDES(m_mutex);

    /// Waits on the lock, which holds `m_mutex`, until `ready` holds, or the attempt is dropped or the throttle stops:
    /// then false. `ready` runs with the lock held.
    bool Wait(CUniqueLock& lock, TimePoint until, const Waiting& waiting, const std::function<bool()>& ready)
        GK_REQUIRES(m_mutex);

    /// Announces the wait, without the lock: `lock` holds `m_mutex`, which the analysis cannot tie to it, and holds it
    /// again on return.
    static void Announce(CUniqueLock& lock, const Waiting& waiting, Duration wait) GK_NO_THREAD_SAFETY_ANALYSIS;

    /// Forgets what has not failed for a long time, once there is much of it, and keeps the memory bounded under a
    /// flood of guesses at many ids. Trusted pairs are kept.
    void Prune(TimePoint now) GK_REQUIRES(m_mutex);

    const CClock& m_clock;
    Path m_remembered;  ///< Empty when there is none, or it is not to be trusted.
    mutable CMutex m_mutex;
    CConditionVariable m_stopped;
    bool m_stopping GK_GUARDED_BY(m_mutex) = false;
    std::unordered_map<std::string, Pair> m_pairs GK_GUARDED_BY(m_mutex);
    std::unordered_map<std::string, Target> m_targets GK_GUARDED_BY(m_mutex);
    std::uint64_t m_lastTicket GK_GUARDED_BY(m_mutex) = 0;
    std::size_t m_pruneAt GK_GUARDED_BY(m_mutex) = 0;
    /// For each user, the addresses that he has logged in from, the latest last.
    std::unordered_map<std::string, std::deque<std::string>> m_trusted GK_GUARDED_BY(m_mutex);
    std::size_t m_trustedCount GK_GUARDED_BY(m_mutex) = 0;
    /// For each address, how many users it is trusted for.
    std::unordered_map<std::string, std::size_t> m_trustedAt GK_GUARDED_BY(m_mutex);
    /// Taken before `m_mutex`, so that the file takes appends and replacements one at a time.
    CMutex m_fileMutex;
};

}  // namespace gk::server::console_port
