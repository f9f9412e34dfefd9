#include "fingerprint/matching/search_index.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include <pthread.h>
#include <sched.h>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"

namespace gk::fingerprint {
namespace {

/// The strangers that a survey scores: ten times as many as the fewest that the deeper share of the tail is read
/// from, so that fifty reach it and it moves little between two draws, as five hundred reach the share above it.
constexpr std::size_t kSurveyed = 10 * kLeastSiteTailStrangers;

}  // namespace

/// One search, whose shares are single users by their place in the index. It holds the index's users unchanged until
/// the last thread that takes part leaves it.
class CSearchIndex::CSearch final : public CSearchPool::CWork {
public:
    CSearch(CSearchLock::CHold hold, const CSearchIndex& index, std::vector<CMatcher> matchers, int securityLevel,
            const CandidateFilter& filter)
        : m_hold(std::move(hold)),
          m_users(index.m_users),
          m_matchers(std::move(matchers)),
          m_thresholds(securityLevel, index.m_samplePairs * m_matchers.size(), index.SiteRaise()),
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

CSearchIndex::CSearchIndex(std::size_t threads) : m_surveyor([this] { Survey(); }), m_pool(threads) {}

CSearchIndex::~CSearchIndex() {
    {
        const CLock lock(m_surveyMutex);
        m_stopping = true;
    }
    m_surveyChange.NotifyAll();
    m_surveyor.join();
}

Result CSearchIndex::Add(std::uint32_t userNumber, const std::vector<Template>& templates) {
    User user{.number = userNumber};
    std::ranges::transform(templates, std::back_inserter(user.templates), Prepare);
    {
        const auto hold = m_lock.ForChange();
        if (m_positions.contains(userNumber)) return HXBIO_ERROR_INDEX_USER_EXISTS;
        m_samplePairs += SamplePairs(templates.size());
        m_templates += templates.size();
        if (templates.size() > 1) {
            ++m_usersOfSeveral;
            m_templatesOfSeveral += templates.size();
        }
        m_users.push_back(std::move(user));
        m_positions[userNumber] = m_users.size() - 1;
    }
    Changed();
    return HXBIO_OK;
}

Result CSearchIndex::Remove(std::uint32_t userNumber) {
    {
        const auto hold = m_lock.ForChange();
        const auto found = m_positions.find(userNumber);
        if (found == m_positions.end()) return HXBIO_ERROR_INDEX_NO_USER;

        const std::size_t position = found->second;
        const std::size_t templates = m_users[position].templates.size();
        m_samplePairs -= SamplePairs(templates);
        m_templates -= templates;
        if (templates > 1) {
            --m_usersOfSeveral;
            m_templatesOfSeveral -= templates;
        }
        std::swap(m_users[position], m_users.back());
        m_positions[m_users[position].number] = position;
        m_users.pop_back();
        m_positions.erase(userNumber);
    }
    Changed();
    return HXBIO_OK;
}

void CSearchIndex::Clear() {
    {
        const auto hold = m_lock.ForChange();
        m_users.clear();
        m_positions.clear();
        m_samplePairs = 0;
        m_templates = 0;
        m_usersOfSeveral = 0;
        m_templatesOfSeveral = 0;
    }
    Changed();
}

void CSearchIndex::Changed() {
    {
        const CLock lock(m_surveyMutex);
        ++m_changes;
    }
    m_surveyChange.NotifyAll();
}

void CSearchIndex::AwaitSurvey() const {
    CUniqueLock lock(m_surveyMutex);
    const std::uint64_t changes = m_changes;
    m_surveyChange.Wait(lock, [&]() GK_REQUIRES(m_surveyMutex) { return m_surveyedChanges >= changes || m_stopping; });
}

bool CSearchIndex::Stopping() const {
    const CLock lock(m_surveyMutex);
    return m_stopping;
}

void CSearchIndex::Survey() {
    // The survey only tells how the next searches count, so it runs only where no other thread wants the processor.
    const sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    // The same draws for the same users, so that a site's raise does not move between two surveys of one index.
    constexpr std::uint64_t kSeed = 0x5eed;
    for (;;) {
        std::uint64_t changes = 0;
        {
            CUniqueLock lock(m_surveyMutex);
            m_surveyChange.Wait(
                lock, [&]() GK_REQUIRES(m_surveyMutex) { return m_stopping || m_changes != m_surveyedChanges; });
            if (m_stopping) return;
            changes = m_changes;
        }
        std::mt19937_64 random(kSeed);
        try {
            const std::vector<float> strangers = SurveyStrangers(random);
            if (Stopping()) return;
            m_siteRaise.store(fingerprint::SiteRaise(strangers), std::memory_order_relaxed);
        } catch (const std::exception&) {
            // Out of memory: the raise of the last survey stands until the next change, as no survey means no
            // evidence that the site's strangers moved.
        }
        {
            const CLock lock(m_surveyMutex);
            m_surveyedChanges = changes;
        }
        m_surveyChange.NotifyAll();
    }
}

std::vector<float> CSearchIndex::SurveyStrangers(std::mt19937_64& random) const {
    std::vector<float> strangers;
    if (StrangerPairs() < kLeastSiteStrangers) return strangers;
    for (std::size_t draw = 0; draw < kSurveyed && !Stopping(); ++draw) {
        std::optional<Strangers> drawn = DrawStrangers(draw, random);
        if (!drawn) break;
        const CMatcher probe(std::move(drawn->probe));
        CUserScore score;
        for (const PreparedTemplate& stored : drawn->user) {
            score.Add(probe.Score(stored, Effort::Thorough));
        }
        strangers.push_back(score.Value());
    }
    return strangers;
}

std::size_t CSearchIndex::StrangerPairs() const {
    const auto hold = m_lock.ForSearch();
    return PairsLocked();
}

std::size_t CSearchIndex::PairsLocked() const {
    // Each template with each user of several but its own.
    return m_templates * m_usersOfSeveral - m_templatesOfSeveral;
}

std::optional<CSearchIndex::Strangers> CSearchIndex::DrawStrangers(std::size_t draw, std::mt19937_64& random) const {
    // Copied under the lock and compared after, so that a change waits for no comparison.
    const auto hold = m_lock.ForSearch();
    const std::size_t pairs = PairsLocked();
    if (pairs == 0) return std::nullopt;
    const auto copy = [](const User& prober, std::size_t sample, const User& stored) {
        return Strangers{.probe = prober.templates[sample], .user = stored.templates};
    };
    // Every probe with every other user of several, when they are few enough to take them all.
    if (pairs <= kSurveyed) {
        for (const User& prober : m_users) {
            for (std::size_t sample = 0; sample < prober.templates.size(); ++sample) {
                for (const User& stored : m_users) {
                    if (&stored == &prober || stored.templates.size() < 2) continue;
                    if (draw-- == 0) return copy(prober, sample, stored);
                }
            }
        }
        return std::nullopt;
    }
    std::uniform_int_distribution<std::size_t> anyUser(0, m_users.size() - 1);
    for (;;) {
        const User& prober = m_users[anyUser(random)];
        const User& stored = m_users[anyUser(random)];
        if (&stored == &prober || stored.templates.size() < 2 || prober.templates.empty()) continue;
        return copy(prober, std::uniform_int_distribution<std::size_t>(0, prober.templates.size() - 1)(random), stored);
    }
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
