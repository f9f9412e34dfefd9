#pragma once

#include <string>
#include <vector>

#include "fingerprint/matching/matcher.h"
#include "sample_set.h"

namespace gk::bench {

/// The scores of all ordered pairs of a set, which must outlive it.
class CScoreTable {
public:
    /// Throws unless the set has two fingers, and three impressions of one.
    CScoreTable(const SampleSet& set, fingerprint::Effort effort);

    double ComparisonsPerSecond() const { return m_comparisonsPerSecond; }

    /// Both in rising order.
    const std::vector<float>& GenuineScores() const { return m_genuine; }
    const std::vector<float>& StrangerScores() const { return m_strangers; }

    /// A probe's score as a search gives it to a user of two impressions of a stranger's finger (user_score.h), for
    /// every choice of two; in rising order.
    const std::vector<float>& StrangerUserScores() const { return m_strangerUserScores; }

    /// The rate at which as many strangers pass as owners are refused.
    double EqualErrorRate() const;

    /// The share of attempts that stay under the threshold, for every choice of two other impressions as enrolment:
    /// with the better of the two scores, as a verification compares them, and with the score of the user that a
    /// search gives them.
    double TwoSampleRefusals(float threshold) const;
    double UserRefusals(float threshold) const;

    /// The lowest threshold that no stranger of the set reaches.
    float NoFalseMatchThreshold() const;

    /// Lines of `probe-file gallery-file score`.
    std::string Listing() const;

private:
    const std::vector<Sample>& m_samples;
    std::vector<std::vector<float>> m_scores;
    std::vector<float> m_genuine;
    std::vector<float> m_strangers;
    std::vector<float> m_bestOfTwo;
    std::vector<float> m_userScores;
    std::vector<float> m_strangerUserScores;
    double m_comparisonsPerSecond = 0;
};

/// How many of the sorted scores reach the threshold.
std::size_t CountPassing(const std::vector<float>& scores, float threshold);

/// The lowest of the sorted scores that the given share of them reaches, or NaN when they are too few to tell.
float ScoreAtShare(const std::vector<float>& scores, double share);

}  // namespace gk::bench
