#include "fingerprint/matching/search_index.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <utility>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"

namespace gk::fingerprint {

/// One search, whose shares are single users.
class CSearchIndex::CSearch {
public:
    CSearch(const CSearchIndex& index, const std::vector<CMatcher>& matchers, int securityLevel,
            const CandidateFilter& filter)
        : m_users(index.m_users),
          m_matchers(matchers),
          m_thresholds(securityLevel, index.m_samplePairs * matchers.size()),
          m_filter(filter) {}

    bool TakeShare() {
        const User* user = Next();
        if (!user) return false;
        if (!Matches(*user)) return true;
        const User* none = nullptr;
        m_found.compare_exchange_strong(none, user);
        m_over = true;
        return false;
    }

    Result Outcome(std::uint32_t& userNumber) const {
        if (const User* found = m_found) {
            userNumber = found->number;
            return HXBIO_OK;
        }
        return m_stopped ? HXBIO_ERROR_IDENTIFY_STOP : HXBIO_ERROR_IDENTIFY_FAIL;
    }

private:
    /// The next user whom the filter lets through, or none when the search is over.
    const User* Next() {
        const std::lock_guard turn(m_turn);
        while (!m_over && m_next < m_users.size()) {
            const User& user = m_users[m_next++];
            const CandidateAction action = Ask(user.number);
            if (action == CandidateAction::Compare) return &user;
            if (action == CandidateAction::Stop) m_stopped = m_over = true;
        }
        return nullptr;
    }

    CandidateAction Ask(std::uint32_t userNumber) {
        if (!m_filter) return CandidateAction::Compare;
        try {
            return m_filter(userNumber);
        } catch (...) {
            m_over = true;
            throw;
        }
    }

    /// Each probe speaks for the user alone.
    bool Matches(const User& user) const {
        const float threshold = m_thresholds.Of(user.templates.size());
        return std::ranges::any_of(m_matchers, [&](const CMatcher& matcher) {
            const auto comparing = [&](Effort effort) {
                return [&, effort](std::size_t sample) { return matcher.Score(user.templates[sample], effort); };
            };
            return ScoreUser(user.templates.size(), threshold, comparing(Effort::RejectEarly),
                             comparing(Effort::Thorough)) >= threshold;
        });
    }

    const std::vector<User>& m_users;
    const std::vector<CMatcher>& m_matchers;
    const CUserThresholds m_thresholds;
    const CandidateFilter& m_filter;

    std::mutex m_turn;  ///< Lets one thread at a time ask the filter.
    std::size_t m_next = 0;
    bool m_stopped = false;
    std::atomic<bool> m_over = false;
    std::atomic<const User*> m_found = nullptr;
};

Result CSearchIndex::Add(std::uint32_t userNumber, const std::vector<Template>& templates) {
    User user{.number = userNumber};
    std::ranges::transform(templates, std::back_inserter(user.templates), Prepare);

    const auto lock = LockForChange();
    if (m_positions.contains(userNumber)) return HXBIO_ERROR_INDEX_USER_EXISTS;
    m_users.push_back(std::move(user));
    m_positions[userNumber] = m_users.size() - 1;
    m_samplePairs += SamplePairs(templates.size());
    return HXBIO_OK;
}

Result CSearchIndex::Remove(std::uint32_t userNumber) {
    const auto lock = LockForChange();
    const auto found = m_positions.find(userNumber);
    if (found == m_positions.end()) return HXBIO_ERROR_INDEX_NO_USER;

    const std::size_t position = found->second;
    m_samplePairs -= SamplePairs(m_users[position].templates.size());
    std::swap(m_users[position], m_users.back());
    m_positions[m_users[position].number] = position;
    m_users.pop_back();
    m_positions.erase(userNumber);
    return HXBIO_OK;
}

void CSearchIndex::Clear() {
    const auto lock = LockForChange();
    m_users.clear();
    m_positions.clear();
    m_samplePairs = 0;
}

std::size_t CSearchIndex::UserCount() const {
    const auto lock = LockForReading();
    return m_users.size();
}

Result CSearchIndex::Identify(const std::vector<Template>& probes, int securityLevel, const CandidateFilter& filter,
                              std::uint32_t& userNumber) const {
    const std::vector<CMatcher> matchers(probes.begin(), probes.end());

    const auto lock = LockForReading();
    CSearch search(*this, matchers, securityLevel, filter);
    m_pool.Run([&] { return search.TakeShare(); });
    return search.Outcome(userNumber);
}

std::unique_lock<std::shared_mutex> CSearchIndex::LockForChange() {
    const std::lock_guard turn(m_turnstile);
    return std::unique_lock(m_mutex);
}

std::shared_lock<std::shared_mutex> CSearchIndex::LockForReading() const {
    const std::lock_guard turn(m_turnstile);
    return std::shared_lock(m_mutex);
}

}  // namespace gk::fingerprint
