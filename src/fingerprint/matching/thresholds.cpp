#include "fingerprint/matching/thresholds.h"

#include <algorithm>
#include <cmath>

#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {
namespace {

constexpr double kLowestLevelRate = 1e-3;
constexpr double kDecadesPerLevel = 0.5;

constexpr double kScoreAtLowestLevel = 35;
constexpr double kScorePerDecade = 7;

}  // namespace

bool IsSecurityLevel(int level) {
    return level >= kLowestSecurityLevel && level <= kHighestSecurityLevel;
}

double FalseMatchRate(int securityLevel) {
    return kLowestLevelRate * std::pow(10, -kDecadesPerLevel * (securityLevel - kLowestSecurityLevel));
}

float Threshold(int securityLevel, std::size_t comparisons) {
    const double rateOfEach = FalseMatchRate(securityLevel) / std::max<std::size_t>(comparisons, 1);
    return static_cast<float>(kScoreAtLowestLevel + kScorePerDecade * std::log10(kLowestLevelRate / rateOfEach));
}

}  // namespace gk::fingerprint
