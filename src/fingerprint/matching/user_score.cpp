#include "fingerprint/matching/user_score.h"

#include <algorithm>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::fingerprint {

void CUserScore::Add(float score) {
    if (score > m_best) {
        m_secondBest = m_best;
        m_best = score;
    } else {
        m_secondBest = std::max(m_secondBest, score);
    }
}

float CUserScore::Value() const {
    return m_best + m_second.weight * std::max(m_secondBest - m_second.floor, 0.0F);
}

bool IsCandidate(float bestQuickScore) {
    // A stranger's single comparison reaches it at most at the rate of the lowest level, and quick scores are lower:
    // on the sensors of the fit about one stranger in ten thousand is compared again.
    return bestQuickScore >= Threshold(kLowestSecurityLevel, 1);
}

std::size_t SamplePairs(std::size_t samples) {
    return std::max<std::size_t>(samples * (samples - 1) / 2, 1);
}

CUserThresholds::CUserThresholds(int securityLevel, std::size_t tries, float siteRaise)
    : m_ofOne(Threshold(securityLevel, tries)), m_ofSeveral(SearchThreshold(securityLevel, tries, siteRaise)) {}

}  // namespace gk::fingerprint
