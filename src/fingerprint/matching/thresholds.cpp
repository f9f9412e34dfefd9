#include "fingerprint/matching/thresholds.h"

#include <algorithm>
#include <cmath>

#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {
namespace {

constexpr double kLowestLevelRate = 1e-3;
constexpr double kDecadesPerLevel = 0.5;

// The share of strangers that reach a score falls tenfold for every 2.0 to 2.8 points, from 1e-2 to about 1e-4 on
// one sensor and 1e-5 on all together. The slope was fitted on three sensors of bench_fingerprint, each weighing the
// same, and drawn 0.13 points a decade steeper than the data, rounded up to a tenth, as smaller rates, which means
// levels 6 to 9 and nearly every search, are extrapolated. Sensors differ most in how high their strangers reach, so
// the line starts at the lowest tenth at which none of the three lets through more than 0.9 of the stated rate at
// the first three levels; it was checked on four others that it had not seen.
constexpr double kScoreAtLowestLevel = 12.9;
constexpr double kScorePerDecade = 2.4;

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
