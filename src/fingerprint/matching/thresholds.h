#pragma once

#include <cstddef>

namespace gk::fingerprint {

bool IsSecurityLevel(int level);

/// The share of strangers that a level stands for.
double FalseMatchRate(int securityLevel);

/// The score that a match must reach, so that a stranger who is given so many comparisons passes at the level's rate.
float Threshold(int securityLevel, std::size_t comparisons);

}  // namespace gk::fingerprint
