#pragma once

#include <cstddef>

namespace gk::fingerprint {

/// What one probe says for a user of several samples: its best score with any of them, and of its second best the
/// part above what one stranger in a hundred reaches. An owner's probe usually scores well with both samples of his
/// finger; a stranger's seldom does, but one who comes near a sample often comes part of the way to the other, and
/// counted in full that part would add more for strangers than for owners.
class CUserScore {
public:
    void Add(float score);
    float Value() const;

private:
    float m_best = 0;
    float m_second = 0;
};

/// The pairs of samples that a user of so many gives a stranger to try, and at least one: a search's threshold counts
/// them, as a user's score is that of his best pair.
std::size_t SamplePairs(std::size_t samples);

}  // namespace gk::fingerprint
