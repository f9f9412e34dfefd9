#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"
#include "sample_set.h"

namespace gk::bench {

/// A score of one attempt, with the finger of its probe: a set samples fingers, and one finger's attempts fail or pass
/// together far more often than those of two, so the noise of a share is told by fingers.
struct Attempt {
    std::size_t finger;
    float score;
};

/// A share of attempts with its standard error over the fingers.
struct Share {
    double value;
    double noise;
};

/// The share of the attempts that stay under the threshold.
Share ShareUnder(const std::vector<Attempt>& attempts, float threshold);

/// The scores of all ordered pairs of a set, which must outlive it.
class CScoreTable {
public:
    /// Throws unless the set has two fingers, and three impressions of one.
    CScoreTable(const SampleSet& set, fingerprint::Effort effort);

    /// From the lines that `Listing` gave for the same set, as another build of the engine scored it; it measures no
    /// speed. Throws when a line is no score of two of its files.
    CScoreTable(const SampleSet& set, std::string_view listing);

    double ComparisonsPerSecond() const { return m_comparisonsPerSecond; }

    /// Both in rising order.
    const std::vector<float>& GenuineScores() const { return m_genuine; }
    const std::vector<float>& StrangerScores() const { return m_strangers; }

    /// A probe and two other impressions of one finger, as a user enrolled with them.
    struct Enrolment {
        std::size_t probe;
        std::size_t probeFinger;
        std::size_t first;
        std::size_t second;
        std::size_t finger;  ///< Of `first` and `second`.
        bool isOwn;
    };

    /// Every probe with every choice of two impressions of every finger.
    const std::vector<Enrolment>& Enrolments() const { return m_enrolments; }

    float Score(std::size_t probe, std::size_t stored) const { return m_scores[probe][stored]; }

    /// The rate at which as many strangers pass as owners are refused.
    double EqualErrorRate() const { return EqualError().value; }

    /// With its noise, half that of the refused owners and of the admitted strangers at its threshold together.
    Share EqualError() const;

    /// The share of attempts that stay under the threshold, for every choice of two other impressions as enrolment,
    /// with the better of the two scores, as a verification compares them.
    double TwoSampleRefusals(float threshold) const;
    Share TwoSampleRefusalShare(float threshold) const { return ShareUnder(m_bestOfTwoByFinger, threshold); }

    /// The lowest threshold that no stranger of the set reaches.
    float NoFalseMatchThreshold() const;

    /// Lines of `probe-file gallery-file score`.
    std::string Listing() const;

    /// Lines of `file finger minutiae skin-cells cell-size mean-quality`, one for each impression that the template
    /// format took: what the strangers' scores may be told apart by.
    std::string SampleListing() const;

private:
    /// Sorts the scores into owners' and strangers' and draws the enrolments.
    void Tally(const std::string& setName);

    const std::vector<Sample>& m_samples;
    std::vector<std::vector<float>> m_scores;
    std::vector<float> m_genuine;
    std::vector<float> m_strangers;
    std::vector<Enrolment> m_enrolments;
    std::vector<float> m_bestOfTwo;
    std::vector<Attempt> m_genuineByFinger;
    std::vector<Attempt> m_strangersByFinger;
    std::vector<Attempt> m_bestOfTwoByFinger;
    double m_comparisonsPerSecond = 0;
};

/// The scores of every enrolment of a set as a search gives them to users of two samples (user_score.h), from the
/// quick scores of a search and the thorough ones that it asks for, with the second sample counted as given.
class CUserScoreTable {
public:
    CUserScoreTable(const CScoreTable& quick, const CScoreTable& thorough,
                    fingerprint::SecondSample second = fingerprint::kSecondSample);

    /// In rising order.
    const std::vector<float>& OwnerScores() const { return m_owners; }
    const std::vector<float>& StrangerScores() const { return m_strangers; }

    double Refusals(float threshold) const;
    Share RefusalShare(float threshold) const { return ShareUnder(m_ownersByFinger, threshold); }

    /// For each probe's finger, the scores that the strangers of the other fingers reach at the shares that a site
    /// reads (thresholds.h), neither the probe's nor the user's being that finger: how high the site's enrolled
    /// samples tell its strangers reach, without the probes of that finger. NaN where they are too few for a share.
    const std::vector<fingerprint::SiteLevels>& SiteLevels() const { return m_siteLevels; }

    /// As `Refusals` and `CountPassing`, with the threshold that each probe's finger is held to.
    Share RefusalShare(std::span<const float> thresholds) const;
    std::size_t StrangersPassing(std::span<const float> thresholds) const;

private:
    /// A stranger's score, with the finger of the probe and that of the user.
    struct StrangerAttempt {
        std::size_t probeFinger;
        std::size_t finger;
        float score;
    };

    std::vector<Attempt> m_ownersByFinger;
    std::vector<StrangerAttempt> m_strangersByFingers;
    std::vector<fingerprint::SiteLevels> m_siteLevels;
    std::vector<float> m_owners;
    std::vector<float> m_strangers;
};

/// The thresholds that a site's line of users sets for each probe's finger: the line's own, raised by what the
/// finger's site level asks beyond it, as `raise` gives it from the level.
std::vector<float> SiteThresholds(const CUserScoreTable& users, float threshold,
                                  const std::function<float(fingerprint::SiteLevels)>& raise);

/// How many of the sorted scores reach the threshold.
std::size_t CountPassing(const std::vector<float>& scores, float threshold);

/// The lowest of the sorted scores that the given share of them reaches, or NaN when they are too few to tell.
float ScoreAtShare(const std::vector<float>& scores, double share);

}  // namespace gk::bench
