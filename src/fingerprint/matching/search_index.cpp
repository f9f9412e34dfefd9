#include "fingerprint/matching/search_index.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"

namespace gk::fingerprint {

/// One search, whose shares are single users by their place in the index. It holds the index's users unchanged until
/// the last thread that takes part leaves it.
class CSearchIndex::CSearch final : public CSearchPool::CWork {
public:
    CSearch(CSearchLock::CHold hold, const CSearchIndex& index, std::vector<CMatcher> matchers, int securityLevel,
            const CandidateFilter& filter)
        : m_hold(std::move(hold)),
          m_users(index.m_users),
          m_matchers(std::move(matchers)),
          m_thresholds(securityLevel, index.m_samplePairs * m_matchers.size()),
          m_filter(filter) {}

    /// The next user whom the filter lets through, or none when the search is over.
    std::optional<std::size_t> Next() override {
        while (!m_over && m_next < m_users.size()) {
            const std::size_t position = m_next++;
            const CandidateAction action = m_filter ? m_filter(m_users[position].number) : CandidateAction::Compare;
            if (action == CandidateAction::Compare) return position;
            if (action == CandidateAction::Stop) {
                m_stopped = true;
                break;
            }
        }
        return std::nullopt;
    }

    bool Ends(std::size_t position) override {
        if (!Matches(m_users[position])) return false;
        m_over = true;
        return true;
    }

    Result Outcome(std::optional<std::size_t> found, std::uint32_t& userNumber) const {
        if (found) {
            userNumber = m_users[*found].number;
            return HXBIO_OK;
        }
        return m_stopped ? HXBIO_ERROR_IDENTIFY_STOP : HXBIO_ERROR_IDENTIFY_FAIL;
    }

private:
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

    const CSearchLock::CHold m_hold;
    const std::vector<User>& m_users;
    const std::vector<CMatcher> m_matchers;
    const CUserThresholds m_thresholds;
    const CandidateFilter& m_filter;  ///< Asked only while `Identify` runs, as the pool asks for no share after.

    std::size_t m_next = 0;  ///< Asked for by one thread at a time, as are the two below.
    bool m_stopped = false;
    std::atomic<bool> m_over = false;  ///< A user matched: the filter need be asked no more.
};

Result CSearchIndex::Add(std::uint32_t userNumber, const std::vector<Template>& templates) {
    User user{.number = userNumber};
    std::ranges::transform(templates, std::back_inserter(user.templates), Prepare);

    const auto hold = m_lock.ForChange();
    if (m_positions.contains(userNumber)) return HXBIO_ERROR_INDEX_USER_EXISTS;
    m_users.push_back(std::move(user));
    m_positions[userNumber] = m_users.size() - 1;
    m_samplePairs += SamplePairs(templates.size());
    return HXBIO_OK;
}

Result CSearchIndex::Remove(std::uint32_t userNumber) {
    const auto hold = m_lock.ForChange();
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
    const auto hold = m_lock.ForChange();
    m_users.clear();
    m_positions.clear();
    m_samplePairs = 0;
}

std::size_t CSearchIndex::UserCount() const {
    const auto hold = m_lock.ForSearch();
    return m_users.size();
}

Result CSearchIndex::Identify(const std::vector<Template>& probes, int securityLevel, const CandidateFilter& filter,
                              std::uint32_t& userNumber) const {
    std::vector<CMatcher> matchers(probes.begin(), probes.end());
    const auto search =
        std::make_shared<CSearch>(m_lock.ForSearch(), *this, std::move(matchers), securityLevel, filter);
    const std::optional<std::size_t> found = m_pool.Run(search);
    return search->Outcome(found, userNumber);
}

}  // namespace gk::fingerprint
