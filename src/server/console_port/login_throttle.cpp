#include "server/console_port/login_throttle.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "protocol/user_records.h"
#include "server/observer.h"

namespace gk::server::console_port {
namespace {

constexpr int kFreeFailures = 5;
constexpr Duration kFirstDelay = std::chrono::seconds(1);
constexpr Duration kLongestDelay = CLoginThrottle::kLongestWait;

/// Checked against one user from all addresses that he has not logged in from.
constexpr int kFreeGuesses = 10;
constexpr Duration kGuessSpacing = std::chrono::seconds(15);

/// What has not failed for this long starts afresh.
constexpr Duration kForgetAfter = std::chrono::minutes(15);
constexpr std::size_t kFewEntries = 1024;

/// Anybody may guess at as many ids as he likes, each of which the throttle would remember. Beyond this many pairs or
/// targets, what slows nobody is forgotten first, and then, under a flood that no operator makes, whatever is neither
/// trusted nor waited for, rather than the server's memory.
constexpr std::size_t kMostEntries = 65536;

/// How often a waiting attempt looks whether its connection has ended.
constexpr Duration kLookAgain = std::chrono::milliseconds(200);

/// Where each user has logged in last, which is all that is trusted.
constexpr std::size_t kAddressesPerId = 16;

/// The lines of the file that are read at most, and the longest that one can be.
constexpr std::size_t kMostRemembered = 65536;
constexpr std::size_t kLongestLine = INET6_ADDRSTRLEN + 1 + sizeof(GKDB_USERINFO::userid);

bool IsAddress(std::string_view text) {
    const std::string address(text);
    in6_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1 || inet_pton(AF_INET6, address.c_str(), &parsed) == 1;
}

bool IsUserId(std::string_view text) {
    return !text.empty() && text.size() <= sizeof(GKDB_USERINFO::userid) &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isgraph(c) != 0; });
}

/// The file when it is the server's own, no other user may write to it and it is no link; else nothing, and a line
/// tells why, and `usable` is cleared, so that nothing is written to it either. At most as long as the lines that are
/// read.
std::optional<std::string> ReadOwnFile(const Path& path, bool& usable) {
    const CDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file && errno == ENOENT) return std::nullopt;
    struct stat status {};
    usable = false;
    if (!file || fstat(file.Get(), &status) != 0) {
        WriteErrorLine(fmt::format("Cannot read {}: {}", path.string(), std::strerror(errno)));
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & kOthersWrite) != 0) {
        WriteErrorLine(fmt::format("Ignoring {}: it is not the server's own file, or another user may write to it",
                                   path.string()));
        return std::nullopt;
    }
    usable = true;
    std::string content;
    char block[16 * 1024];
    while (content.size() < kMostRemembered * kLongestLine) {
        const ssize_t count = TEMP_FAILURE_RETRY(read(file.Get(), block, sizeof block));
        if (count <= 0) break;
        content.append(block, count);
    }
    return content;
}

/// After the given number of failures in a row.
Duration DelayAfter(int failures) {
    if (failures < kFreeFailures) return Duration::zero();
    const int doublings = std::min(failures - kFreeFailures, 5);  // 2^5 seconds are beyond the longest already.
    return std::min(kFirstDelay * (1 << doublings), kLongestDelay);
}

}  // namespace

CLoginThrottle::CLoginThrottle(const CClock& clock, Path remembered)
    : m_clock(clock), m_remembered(std::move(remembered)) {
    if (m_remembered.empty()) return;
    bool usable = true;
    const std::optional<std::string> lines = ReadOwnFile(m_remembered, usable);
    if (!usable) m_remembered.clear();
    if (!lines) return;
    const CLock fileLock(m_fileMutex);
    bool compact = false;
    {
        const CLock lock(m_mutex);
        // A last line without its end was cut short by a crash, and could name another id: it is left out.
        std::string_view rest = *lines;
        std::size_t count = 0;
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(end + 1);
            const std::size_t space = line.find(' ');
            const bool valid =
                space != std::string_view::npos && IsAddress(line.substr(0, space)) && IsUserId(line.substr(space + 1));
            if (!valid || ++count > kMostRemembered) {
                compact = true;
                continue;
            }
            const std::string address(line.substr(0, space));
            const std::string userId(line.substr(space + 1));
            if (m_pairs[KeyOf(address, userId)].trusted || Trust(address, userId)) compact = true;
        }
        compact = compact || !rest.empty();
    }
    // So that an append never runs into a cut line, and what was dropped stays out.
    if (compact) Rewrite();
}

bool CLoginThrottle::AwaitTurn(const std::string& address, const std::string& userId, const Waiting& waiting) {
    CUniqueLock lock(m_mutex);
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
    if (waiting.queued) waiting.queued();
    const auto ahead = static_cast<int>(target.queue.size());
    Announce(lock, waiting,
             std::max(std::chrono::ceil<Duration>(target.nextGuess - m_clock.Now()), Duration::zero()) +
                 (ahead - 1) * kGuessSpacing);
    const bool turn = Wait(lock, TimePoint::min(), waiting, [&]() GK_REQUIRES(m_mutex) {
        return target.queue.front() == ticket && m_clock.Now() >= target.nextGuess;
    });
    std::erase(target.queue, ticket);
    if (turn) {
        ++target.guesses;
        target.lastGuess = m_clock.Now();
        target.nextGuess = target.lastGuess + kGuessSpacing;
    }
    m_stopped.NotifyAll();
    return turn;
}

bool CLoginThrottle::Wait(CUniqueLock& lock, TimePoint until, const Waiting& waiting,
                          const std::function<bool()>& ready) {
    while (!m_stopping) {
        if (m_clock.Now() >= until && ready()) return true;
        if (waiting.gone && waiting.gone()) return false;
        const TimePoint next = m_clock.Now() < until ? until : m_clock.Now() + kLookAgain;
        m_stopped.WaitFor(lock, std::min(m_clock.BlockingTime(next), kLookAgain));
    }
    return false;
}

void CLoginThrottle::Announce(CUniqueLock& lock, const Waiting& waiting, Duration wait) {
    if (!waiting.announce) return;
    lock.Unlock();
    waiting.announce(wait);
    lock.Lock();
}

bool CLoginThrottle::IsTrusted(const std::string& address, const std::string& userId) const {
    const CLock lock(m_mutex);
    const auto pair = m_pairs.find(KeyOf(address, userId));
    return pair != m_pairs.end() && pair->second.trusted;
}

bool CLoginThrottle::IsKnownAddress(const std::string& address) const {
    const CLock lock(m_mutex);
    return m_trustedAt.contains(address);
}

void CLoginThrottle::NoteFailure(const std::string& address, const std::string& userId) {
    const CLock lock(m_mutex);
    const TimePoint now = m_clock.Now();
    Prune(now);
    Pair& pair = m_pairs[KeyOf(address, userId)];
    ++pair.failures;
    pair.nextAttempt = now + DelayAfter(pair.failures);
}

void CLoginThrottle::NoteSuccess(const std::string& address, const std::string& userId) {
    const std::string key = KeyOf(address, userId);
    const CLock fileLock(m_fileMutex);
    bool dropped = false;
    {
        const CLock lock(m_mutex);
        Pair& pair = m_pairs[key];
        const bool known = pair.trusted;
        pair.failures = 0;
        pair.nextAttempt = {};
        // It was no guess.
        const auto target = m_targets.find(userId);
        if (!known && target != m_targets.end() && target->second.guesses > 0) --target->second.guesses;
        dropped = Trust(address, userId);
        if (known || m_remembered.empty()) return;
    }
    if (dropped) return Rewrite();
    try {
        // Lines of this size are appended whole, or not at all unless the disk is full. Never through a link.
        WriteAll(OpenFile(m_remembered, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW), key + '\n', m_remembered);
    } catch (const std::system_error&) {
        // A line cut short would join the next, which could then read as another pair: the whole file is put in place.
        // Should that fail too, the pair is trusted until the server stops.
        Rewrite();
    }
}

bool CLoginThrottle::Trust(const std::string& address, const std::string& userId) {
    m_pairs[KeyOf(address, userId)].trusted = true;
    std::deque<std::string>& addresses = m_trusted[userId];
    if (const auto known = std::ranges::find(addresses, address); known != addresses.end()) {
        addresses.erase(known);
        CountTrusted(address, false);
    }
    addresses.push_back(address);
    CountTrusted(address, true);
    if (addresses.size() <= kAddressesPerId) return false;

    const auto oldest = m_pairs.find(KeyOf(addresses.front(), userId));
    if (oldest != m_pairs.end()) {
        oldest->second.trusted = false;
        if (oldest->second.failures == 0) m_pairs.erase(oldest);
    }
    CountTrusted(addresses.front(), false);
    addresses.pop_front();
    return true;
}

void CLoginThrottle::CountTrusted(const std::string& address, bool trusted) {
    if (trusted) {
        ++m_trustedCount;
        ++m_trustedAt[address];
        return;
    }
    --m_trustedCount;
    if (const auto count = m_trustedAt.find(address); count != m_trustedAt.end() && --count->second == 0) {
        m_trustedAt.erase(count);
    }
}

std::string CLoginThrottle::RememberedLines() const {
    std::string lines;
    for (const auto& [userId, addresses] : m_trusted) {
        for (const std::string& address : addresses) {
            lines += KeyOf(address, userId) + '\n';
        }
    }
    return lines;
}

void CLoginThrottle::Rewrite() {
    std::string lines;
    {
        const CLock lock(m_mutex);
        lines = RememberedLines();
    }
    try {
        ReplaceFile(m_remembered, lines);
    } catch (const std::system_error& error) {
        WriteErrorLine(fmt::format("Cannot rewrite {}: {}", m_remembered.string(), error.what()));
    }
}

void CLoginThrottle::Stop() {
    {
        const CLock lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.NotifyAll();
}

std::size_t CLoginThrottle::Entries() const {
    const CLock lock(m_mutex);
    return m_pairs.size() + m_targets.size();
}

std::string CLoginThrottle::KeyOf(const std::string& address, const std::string& userId) {
    // No user id holds a space, so the two parts cannot run into each other.
    return address + ' ' + userId;
}

void CLoginThrottle::Prune(TimePoint now) {
    if (UntrustedPairs() + m_targets.size() < m_pruneAt) return;
    // A target with a queue is never forgotten: its waiting attempts refer to it.
    std::erase_if(m_pairs, [&](const auto& entry) {
        return !entry.second.trusted && now >= entry.second.nextAttempt + kForgetAfter;
    });
    std::erase_if(m_targets, [&](const auto& entry) {
        return entry.second.queue.empty() && now >= entry.second.lastGuess + kForgetAfter;
    });
    if (UntrustedPairs() > kMostEntries) {
        std::erase_if(m_pairs,
                      [](const auto& entry) { return !entry.second.trusted && entry.second.failures < kFreeFailures; });
        for (auto entry = m_pairs.begin(); UntrustedPairs() > kMostEntries / 2 && entry != m_pairs.end();) {
            entry = entry->second.trusted ? std::next(entry) : m_pairs.erase(entry);
        }
    }
    if (m_targets.size() > kMostEntries) {
        std::erase_if(m_targets, [](const auto& entry) {
            return entry.second.queue.empty() && entry.second.guesses < kFreeGuesses;
        });
        for (auto entry = m_targets.begin(); m_targets.size() > kMostEntries / 2 && entry != m_targets.end();) {
            entry = entry->second.queue.empty() ? m_targets.erase(entry) : std::next(entry);
        }
    }
    // Twice what is left, so that each entry costs a look or two at most.
    m_pruneAt = std::clamp(2 * (UntrustedPairs() + m_targets.size()), kFewEntries, 4 * kMostEntries);
}

}  // namespace gk::server::console_port
