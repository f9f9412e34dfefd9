#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/cylinder.h"
#include "fingerprint/matching/search_lock.h"
#include "fingerprint/matching/search_pool.h"

namespace gk::fingerprint {

/// The prepared templates of all users, for one-to-many searches. Searches share its lock; changes hold it alone, and
/// for a time that does not depend on the number of users. A change waits only for the searches that began before it,
/// and for a thread of the pool that is still finishing a share of one of them after the search has returned. Each
/// search is spread over the threads of the index's pool.
class CSearchIndex {
public:
    /// A pool as large as the processors that the process may use.
    CSearchIndex() : CSearchIndex(UsableProcessors()) {}
    explicit CSearchIndex(std::size_t threads) : m_pool(threads) {}

    Result Add(std::uint32_t userNumber, const std::vector<Template>& templates);
    Result Remove(std::uint32_t userNumber);
    void Clear();
    std::size_t UserCount() const;

    /// The filter is asked about the users in the order of the index, by one thread at a time, each user before he is
    /// compared. A user matches when one probe's score with all his templates together reaches the threshold of a
    /// user of as many (user_score.h), at the level's rate over the tries of all users. The first user found to match
    /// ends the search, and so does `CandidateAction::Stop`.
    Result Identify(const std::vector<Template>& probes, int securityLevel, const CandidateFilter& filter,
                    std::uint32_t& userNumber) const;

private:
    struct User {
        std::uint32_t number;
        std::vector<PreparedTemplate> templates;
    };

    class CSearch;

    mutable CSearchLock m_lock;
    std::vector<User> m_users;
    std::unordered_map<std::uint32_t, std::size_t> m_positions;  ///< In `m_users`, by user number.
    std::size_t m_samplePairs = 0;  ///< The tries that a search counts, for all users together.
    /// Last, so that its threads end first: one may still hold a search's part of `m_lock`.
    mutable CSearchPool m_pool;
};

}  // namespace gk::fingerprint
