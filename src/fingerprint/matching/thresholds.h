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

/// How far the line of users rises at a site whose own strangers, users of several samples scored against the probes
/// of other users, reach this score at `kSiteStrangersShare`: the part of the start that the site's sensor asks for
/// beyond the line's own, and nothing when it asks no more.
float SiteRaise(float siteStrangersAtShare);

/// The site's raise from its strangers' scores in any order: none when they are fewer than `kLeastSiteStrangers`.
float SiteRaise(std::vector<float> siteStrangers);

}  // namespace gk::fingerprint
