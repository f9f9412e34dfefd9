#include "fingerprint/matching/thresholds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {
namespace {

constexpr double kLowestLevelRate = 1e-3;
constexpr double kDecadesPerLevel = 0.5;

/// The score that a share of strangers reaches, as a line over the decades below `kLowestLevelRate`.
struct Line {
    double atLowestLevel;
    double perDecade;
};

// The share of strangers that reach a score falls tenfold for every 1.8 to 2.2 points, from 1e-2 to about 1e-4 on
// one sensor and 1e-5 on all together. Each line was fitted on the seven tuning sensors of bench_fingerprint, each
// weighing the same, and drawn 0.13 points a decade steeper than the data, rounded up to a tenth, as smaller rates,
// which means levels 6 to 9 and nearly every search, are extrapolated. Sensors differ most in how high their strangers
// reach: each asks for the lowest tenth at which it lets through no more than 0.9 of the stated rate at the first
// three levels, and a door's sensor is none of them, so a line starts at the upper 95 % bound of one more sensor's
// start predicted from the seven (0.4 points above the highest of them here). The benchmark checks the rule on each
// sensor fitted without it, and on sensors never tuned on.
constexpr Line kComparisonLine{.atLowestLevel = 11.9, .perDecade = 2.2};

/// Fitted in the same way to the scores of a probe with users of two samples of one finger (0.6 points above the
/// highest sensor). Two samples of different fingers give strangers no more, so the line holds for them too.
constexpr Line kUserLine{.atLowestLevel = 12.3, .perDecade = 2.2};

// A site's own strangers tell much of how high its sensor's tail reaches: on the seven tuning sensors the start that
// each asks for lies 1.9 to 2.8 points above the score that one in a hundred of its strangers reaches, a narrower
// spread than that of the starts themselves. So a site predicts its own start from its strangers, at the upper 95 %
// bound of one more sensor's distance from the seven (their mean, and Student's t of six degrees times their spread
// times the root of 1 + 1/7, rounded up to a tenth), and the line of users rises where that lies above its start.
constexpr double kSiteStartAboveStrangers = 3.0;

// The same distance from the score that one in a thousand of a site's strangers reach, 0 to 0.64 points on the seven,
// bounded in the same way. It sees a tail that rises further in its last decade than the tuning sensors' do, which one
// in a hundred cannot; the line rises by whichever of the two asks more.
constexpr double kSiteStartAboveTail = 0.8;

float Along(const Line& line, int securityLevel, std::size_t tries) {
    const double rateOfEach = FalseMatchRate(securityLevel) / std::max<std::size_t>(tries, 1);
    return static_cast<float>(line.atLowestLevel + line.perDecade * std::log10(kLowestLevelRate / rateOfEach));
}

}  // namespace

bool IsSecurityLevel(int level) {
    return level >= kLowestSecurityLevel && level <= kHighestSecurityLevel;
}

double FalseMatchRate(int securityLevel) {
    return kLowestLevelRate * std::pow(10, -kDecadesPerLevel * (securityLevel - kLowestSecurityLevel));
}

float Threshold(int securityLevel, std::size_t comparisons) {
    return Along(kComparisonLine, securityLevel, comparisons);
}

float SearchThreshold(int securityLevel, std::size_t samplePairs, float siteRaise) {
    return Along(kUserLine, securityLevel, samplePairs) + siteRaise;
}

float SiteRaise(SiteLevels levels) {
    // A level that is NaN compares false, and so asks for nothing.
    double raise = 0;
    for (const double asked : {levels.atShare + kSiteStartAboveStrangers, levels.atTail + kSiteStartAboveTail}) {
        if (asked - kUserLine.atLowestLevel > raise) raise = asked - kUserLine.atLowestLevel;
    }
    return static_cast<float>(raise);
}

SiteLevels SiteLevelsOf(std::vector<float> siteStrangers) {
    const auto reached = [&](double share) {
        const auto reaching = static_cast<std::ptrdiff_t>(share * static_cast<double>(siteStrangers.size()));
        const auto at = siteStrangers.end() - reaching;
        std::ranges::nth_element(siteStrangers, at);
        return *at;
    };
    SiteLevels levels{.atShare = std::numeric_limits<float>::quiet_NaN(),
                      .atTail = std::numeric_limits<float>::quiet_NaN()};
    if (siteStrangers.size() >= kLeastSiteStrangers) levels.atShare = reached(kSiteStrangersShare);
    if (siteStrangers.size() >= kLeastSiteTailStrangers) levels.atTail = reached(kSiteTailShare);
    return levels;
}

float SiteRaise(std::vector<float> siteStrangers) {
    return SiteRaise(SiteLevelsOf(std::move(siteStrangers)));
}

}  // namespace gk::fingerprint
