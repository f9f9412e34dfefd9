#pragma once

#include <cstddef>

namespace gk::fingerprint {

bool IsSecurityLevel(int level);

/// The share of strangers that a level stands for.
double FalseMatchRate(int securityLevel);

/// The score that a match must reach, so that a stranger who is given so many comparisons passes at the level's rate.
float Threshold(int securityLevel, std::size_t comparisons);

/// The same for the score of a user of several samples in a search (user_score.h), where a stranger is given so many
/// pairs of samples.
float SearchThreshold(int securityLevel, std::size_t samplePairs);

}  // namespace gk::fingerprint
