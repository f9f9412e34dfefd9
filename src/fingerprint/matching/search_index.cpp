#include "fingerprint/matching/search_index.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::fingerprint {

Result CSearchIndex::Add(std::uint32_t userNumber, const std::vector<Template>& templates) {
    User user{.number = userNumber};
    std::ranges::transform(templates, std::back_inserter(user.templates), Prepare);

    const auto lock = LockForChange();
    if (m_positions.contains(userNumber)) return HXBIO_ERROR_INDEX_USER_EXISTS;
    m_users.push_back(std::move(user));
    m_positions[userNumber] = m_users.size() - 1;
    m_templateCount += templates.size();
    return HXBIO_OK;
}

Result CSearchIndex::Remove(std::uint32_t userNumber) {
    const auto lock = LockForChange();
    const auto found = m_positions.find(userNumber);
    if (found == m_positions.end()) return HXBIO_ERROR_INDEX_NO_USER;

    const std::size_t position = found->second;
    m_templateCount -= m_users[position].templates.size();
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
    m_templateCount = 0;
}

std::size_t CSearchIndex::UserCount() const {
    const auto lock = LockForReading();
    return m_users.size();
}

Result CSearchIndex::Identify(const std::vector<Template>& probes, int securityLevel, const CandidateFilter& filter,
                              std::uint32_t& userNumber) const {
    const std::vector<CMatcher> matchers(probes.begin(), probes.end());

    const auto lock = LockForReading();
    const float threshold = Threshold(securityLevel, m_templateCount * probes.size());
    const auto matches = [&](const PreparedTemplate& stored) {
        return std::ranges::any_of(
            matchers, [&](const CMatcher& matcher) { return matcher.Score(stored, Effort::RejectEarly) >= threshold; });
    };
    for (const User& user : m_users) {
        const CandidateAction action = filter ? filter(user.number) : CandidateAction::Compare;
        if (action == CandidateAction::Stop) return HXBIO_ERROR_IDENTIFY_STOP;
        if (action == CandidateAction::Compare && std::ranges::any_of(user.templates, matches)) {
            userNumber = user.number;
            return HXBIO_OK;
        }
    }
    return HXBIO_ERROR_IDENTIFY_FAIL;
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
