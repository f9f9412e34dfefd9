#include "fingerprint/matching/user_score.h"

#include <algorithm>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::fingerprint {
namespace {

// Strangers reach 6.2 to 8.6 at 1e-2 on the sensors that the thresholds were fitted on. Below this floor the
// second score is what strangers have too; above it, it counts at this weight. A stranger seldom comes near both of
// a user's samples, an owner nearly always does, so a second score above the floor is worth more than the same gain
// of the best one: it is the agreement of two samples that strangers lack.
constexpr float kSecondSampleFloor = 9;
constexpr float kSecondSampleWeight = 1.25F;

}  // namespace

void CUserScore::Add(float score) {
    if (score > m_best) {
        m_second = m_best;
        m_best = score;
    } else {
        m_second = std::max(m_second, score);
    }
}

float CUserScore::Value() const {
    return m_best + kSecondSampleWeight * std::max(m_second - kSecondSampleFloor, 0.0F);
}

bool IsCandidate(float bestQuickScore) {
    // A stranger's single comparison reaches it at most at the rate of the lowest level, and quick scores are lower:
    // on the sensors of the fit about one stranger in ten thousand is compared again.
    return bestQuickScore >= Threshold(kLowestSecurityLevel, 1);
}

std::size_t SamplePairs(std::size_t samples) {
    return std::max<std::size_t>(samples * (samples - 1) / 2, 1);
}

CUserThresholds::CUserThresholds(int securityLevel, std::size_t tries)
    : m_ofOne(Threshold(securityLevel, tries)), m_ofSeveral(SearchThreshold(securityLevel, tries)) {}

}  // namespace gk::fingerprint
