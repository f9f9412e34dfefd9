#pragma once

#include <cstddef>
#include <vector>

namespace gk::fingerprint {

bool IsSecurityLevel(int level);

/// The share of strangers that a level stands for.
double FalseMatchRate(int securityLevel);

/// The score that a match must reach, so that a stranger who is given so many comparisons passes at the level's rate.
float Threshold(int securityLevel, std::size_t comparisons);

/// The same for the score of a user of several samples in a search (user_score.h), where a stranger is given so many
/// pairs of samples.
float SearchThreshold(int securityLevel, std::size_t samplePairs, float siteRaise = 0);

/// The share of a site's own strangers whose score tells how high that sensor's strangers reach: the top of the tails
/// that the lines were fitted to, where enough of a site's strangers lie to be counted.
inline constexpr double kSiteStrangersShare = 1e-2;

/// The fewest strangers' scores that a site's raise is drawn from, so that five of them reach the share above; with
/// fewer the line of users stays as it is.
inline constexpr std::size_t kLeastSiteStrangers = 500;

/// A share a decade further down the same tail, where a sensor whose strangers' tail is heavier than the tuning
/// sensors' shows it, though its bulk lies where theirs did; and the fewest strangers that it is read from, so that
/// five reach it. With fewer a site's raise comes from the share above alone.
inline constexpr double kSiteTailShare = 1e-3;
inline constexpr std::size_t kLeastSiteTailStrangers = 5000;

/// The scores that a site's own strangers, users of several samples scored against the probes of other users, reach
/// at `kSiteStrangersShare` and at `kSiteTailShare`; NaN for one that they are too few to tell.
struct SiteLevels {
    float atShare;
    float atTail;
};

/// How far the line of users rises at a site whose own strangers reach these levels: the part of the start that the
/// site's sensor asks for beyond the line's own, by whichever level asks for more, and nothing when neither asks more.
float SiteRaise(SiteLevels levels);

/// The levels that a site's strangers' scores, in any order, reach: each NaN when they are too few for it.
SiteLevels SiteLevelsOf(std::vector<float> siteStrangers);

/// The site's raise from its strangers' scores in any order: none when they are fewer than `kLeastSiteStrangers`.
float SiteRaise(std::vector<float> siteStrangers);

}  // namespace gk::fingerprint
