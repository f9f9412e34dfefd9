#pragma once

#include <cstddef>

namespace gk::fingerprint {

/// How a user's second best score counts: above the floor, at the weight.
struct SecondSample {
    float floor;
    float weight;
};

// Strangers reach 6.3 to 8.2 at 1e-2 on the sensors that the thresholds were fitted on. Below this floor the second
// score is what strangers have too; above it, it counts at this weight. A stranger seldom comes near both of a user's
// samples, an owner nearly always does, so a second score above the floor is worth more than the same gain of the best
// one: it is the agreement of two samples that strangers lack. Both are what bench_fingerprint's choice, which each of
// its tuning sensors left out in turn checks, takes on all of them: the fewest owners of a large site refused along
// the line of users fitted anew for each floor and weight.
inline constexpr SecondSample kSecondSample{.floor = 9, .weight = 2};

/// What one probe says for a user of several samples: its best score with any of them, and of its second best the
/// part above what one stranger in a hundred reaches. An owner's probe usually scores well with both samples of his
/// finger; a stranger's seldom does, but one who comes near a sample often comes part of the way to the other, and
/// that part, counted from zero, would add more for strangers than for owners.
class CUserScore {
public:
    explicit CUserScore(SecondSample second = kSecondSample) : m_second(second) {}

    void Add(float score);
    float Value() const;
    float Best() const { return m_best; }

private:
    SecondSample m_second;
    float m_best = 0;
    float m_secondBest = 0;
};

/// Whether a quick best score makes a user worth comparing thoroughly: few strangers reach it.
bool IsCandidate(float bestQuickScore);

/// The score of a user of so many samples as a search gives it, from quick scores, and from thorough ones once a
/// quick one makes him a candidate: the quick comparison gives up on some of an owner's samples, which then add
/// nothing to his score. `quick` and `thorough` score a sample by its place, and are not asked for more once the
/// score reaches `enough`. Thorough scores are never lower, so the answer for any threshold up to `enough` is the one
/// that all the scores would give.
template <class Quick, class Thorough>
float ScoreUser(std::size_t samples, float enough, Quick quick, Thorough thorough,
                SecondSample second = kSecondSample) {
    CUserScore score(second);
    for (std::size_t sample = 0; sample < samples && score.Value() < enough; ++sample) {
        score.Add(quick(sample));
    }
    if (score.Value() >= enough || !IsCandidate(score.Best())) return score.Value();
    CUserScore closer(second);
    for (std::size_t sample = 0; sample < samples && closer.Value() < enough; ++sample) {
        closer.Add(thorough(sample));
    }
    return closer.Value();
}

/// The pairs of samples that a user of so many gives a stranger to try, and at least one: a search's threshold counts
/// them, as a user's score is that of his best pair.
std::size_t SamplePairs(std::size_t samples);

/// What a search asks of each user's score, so that a stranger who is given so many tries passes any of them at the
/// level's rate for one attempt. A user of one sample scores a single comparison, and is held to the threshold of
/// comparisons; a user of more scores his samples together, whose threshold is higher at the same rate, and higher
/// still by the site's raise (thresholds.h).
class CUserThresholds {
public:
    CUserThresholds(int securityLevel, std::size_t tries, float siteRaise = 0);

    float Of(std::size_t samples) const { return samples > 1 ? m_ofSeveral : m_ofOne; }

private:
    float m_ofOne;
    float m_ofSeveral;
};

}  // namespace gk::fingerprint
