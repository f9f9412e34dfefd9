#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/cylinder.h"
#include "fingerprint/matching/search_lock.h"
#include "fingerprint/matching/search_pool.h"
#include "platform/mutex.h"

namespace gk::fingerprint {

/// The prepared templates of all users, for one-to-many searches. Searches share its lock; changes hold it alone, and
/// for a time that does not depend on the number of users. A change waits only for the searches that began before it,
/// and for a thread of the pool that is still finishing a share of one of them after the search has returned. Each
/// search is spread over the threads of the index's pool.
///
/// After every change a thread of its own, at the lowest priority, surveys the site's strangers: the users' templates
/// scored against other users, as a stranger's probe would be. How high they reach tells how high the strangers of
/// the site's own sensor reach, and raises the line of users where it asks for more than the tuning sensors did
/// (thresholds.h). A search only reads the raise that the last survey left.
class CSearchIndex {
public:
    /// A pool as large as the processors that the process may use.
    CSearchIndex() : CSearchIndex(UsableProcessors()) {}
    explicit CSearchIndex(std::size_t threads);
    CSearchIndex(const CSearchIndex&) = delete;
    CSearchIndex& operator=(const CSearchIndex&) = delete;
    ~CSearchIndex();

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

    /// How far the line of users stands raised for the site's own strangers, by the last survey.
    float SiteRaise() const { return m_siteRaise.load(std::memory_order_relaxed); }

    /// Waits until a survey has seen every change made before the call.
    void AwaitSurvey() const GK_EXCLUDES(m_surveyMutex);

private:
    struct User {
        std::uint32_t number;
        std::vector<PreparedTemplate> templates;
    };

    /// A stranger's probe and the templates of a user of several.
    struct Strangers {
        PreparedTemplate probe;
        std::vector<PreparedTemplate> user;
    };

    class CSearch;

    void Changed() GK_EXCLUDES(m_surveyMutex);
    void Survey() GK_EXCLUDES(m_surveyMutex);
    bool Stopping() const GK_EXCLUDES(m_surveyMutex);

    /// The scores of the site's strangers that a survey draws: none when they could not be enough to tell.
    std::vector<float> SurveyStrangers(std::mt19937_64& random) const;

    /// The pairs of a template and a user of several other than its own; `PairsLocked` under a hold already taken.
    std::size_t StrangerPairs() const;
    std::size_t PairsLocked() const;

    /// The `draw`th of all the site's pairs of strangers when they are few, or one at random; none when there is none.
    std::optional<Strangers> DrawStrangers(std::size_t draw, std::mt19937_64& random) const;

    mutable CSearchLock m_lock;
    std::vector<User> m_users;
    std::unordered_map<std::uint32_t, std::size_t> m_positions;  ///< In `m_users`, by user number.
    std::size_t m_samplePairs = 0;  ///< The tries that a search counts, for all users together.
    std::size_t m_templates = 0;
    std::size_t m_usersOfSeveral = 0;  ///< Those whom the line of users holds, and whom a survey scores.
    std::size_t m_templatesOfSeveral = 0;

    std::atomic<float> m_siteRaise = 0;
    mutable CMutex m_surveyMutex;
    mutable CConditionVariable m_surveyChange;  ///< A change was made, a survey ended, or the index is closing.
    std::uint64_t m_changes GK_GUARDED_BY(m_surveyMutex) = 0;
    std::uint64_t m_surveyedChanges GK_GUARDED_BY(m_surveyMutex) = 0;
    bool m_stopping GK_GUARDED_BY(m_surveyMutex) = false;
    std::thread m_surveyor;  ///< Joined before any member goes.
    /// Last, so that its threads end first: one may still hold a search's part of `m_lock`.
    mutable CSearchPool m_pool;
};

}  // namespace gk::fingerprint
