#include "accuracy.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "fingerprint/matching/user_score.h"
#include "thread_time.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

using Gallery = std::vector<std::optional<PreparedTemplate>>;

std::vector<float> ScoreRow(const Sample& probe, const Gallery& gallery, std::size_t ownPlace, Effort effort) {
    std::vector<float> row(gallery.size());
    if (!probe.impression) return row;
    const CMatcher matcher(*probe.impression);
    for (std::size_t index = 0; index < gallery.size(); ++index) {
        const std::optional<PreparedTemplate>& stored = gallery[index];
        if (stored && index != ownPlace) row[index] = matcher.Score(*stored, effort);
    }
    return row;
}

double SharePassing(const std::vector<float>& scores, float threshold) {
    return static_cast<double>(CountPassing(scores, threshold)) / scores.size();
}

}  // namespace

std::size_t CountPassing(const std::vector<float>& scores, float threshold) {
    return scores.end() - std::ranges::lower_bound(scores, threshold);
}

CScoreTable::CScoreTable(const SampleSet& set, Effort effort) : m_samples(set.samples) {
    Gallery gallery;
    for (const Sample& sample : m_samples) {
        gallery.push_back(sample.impression ? std::optional(Prepare(*sample.impression)) : std::nullopt);
    }
    const double seconds = ThreadSeconds([&] {
        for (const Sample& probe : m_samples) {
            m_scores.push_back(ScoreRow(probe, gallery, m_scores.size(), effort));
        }
    });

    std::map<std::string_view, std::vector<std::size_t>> fingers;
    for (std::size_t index = 0; index < m_samples.size(); ++index) {
        fingers[m_samples[index].finger].push_back(index);
    }
    for (std::size_t probe = 0; probe < m_samples.size(); ++probe) {
        for (const auto& [finger, impressions] : fingers) {
            const bool isOwn = finger == m_samples[probe].finger;
            std::vector<std::size_t> others;
            std::ranges::copy_if(impressions, std::back_inserter(others), [&](std::size_t at) { return at != probe; });
            for (std::size_t first = 0; first < others.size(); ++first) {
                (isOwn ? m_genuine : m_strangers).push_back(m_scores[probe][others[first]]);
                for (std::size_t second = first + 1; second < others.size(); ++second) {
                    m_enrolments.push_back({probe, others[first], others[second], isOwn});
                    if (isOwn) {
                        m_bestOfTwo.push_back(
                            std::max(m_scores[probe][others[first]], m_scores[probe][others[second]]));
                    }
                }
            }
        }
    }
    if (m_strangers.empty() || m_bestOfTwo.empty()) throw std::runtime_error("Too few images in " + set.name);
    for (std::vector<float>* scores : {&m_genuine, &m_strangers, &m_bestOfTwo}) {
        std::ranges::sort(*scores);
    }
    m_comparisonsPerSecond = (m_genuine.size() + m_strangers.size()) / seconds;
}

double CScoreTable::EqualErrorRate() const {
    double smallestGap = std::numeric_limits<double>::max();
    double rate = 0;
    for (const std::vector<float>* thresholds : {&m_genuine, &m_strangers}) {
        for (const float threshold : *thresholds) {
            const double admitted = SharePassing(m_strangers, threshold);
            const double refused = 1 - SharePassing(m_genuine, threshold);
            if (std::abs(admitted - refused) >= smallestGap) continue;
            smallestGap = std::abs(admitted - refused);
            rate = (admitted + refused) / 2;
        }
    }
    return rate;
}

double CScoreTable::TwoSampleRefusals(float threshold) const {
    return 1 - SharePassing(m_bestOfTwo, threshold);
}

CUserScoreTable::CUserScoreTable(const CScoreTable& quick, const CScoreTable& thorough) {
    for (const CScoreTable::Enrolment& enrolment : quick.Enrolments()) {
        const std::size_t samples[] = {enrolment.first, enrolment.second};
        const auto scoreOf = [&](const CScoreTable& table) {
            return [&](std::size_t sample) { return table.Score(enrolment.probe, samples[sample]); };
        };
        const float score =
            ScoreUser(std::size(samples), std::numeric_limits<float>::infinity(), scoreOf(quick), scoreOf(thorough));
        (enrolment.isOwn ? m_owners : m_strangers).push_back(score);
    }
    std::ranges::sort(m_owners);
    std::ranges::sort(m_strangers);
}

double CUserScoreTable::Refusals(float threshold) const {
    return 1 - SharePassing(m_owners, threshold);
}

float ScoreAtShare(const std::vector<float>& scores, double share) {
    const auto passing = static_cast<std::size_t>(share * static_cast<double>(scores.size()));
    return passing == 0 || passing > scores.size() ? std::numeric_limits<float>::quiet_NaN()
                                                   : scores[scores.size() - passing];
}

float CScoreTable::NoFalseMatchThreshold() const {
    return std::nextafter(m_strangers.back(), std::numeric_limits<float>::max());
}

std::string CScoreTable::Listing() const {
    std::string listing;
    for (std::size_t probe = 0; probe < m_samples.size(); ++probe) {
        for (std::size_t stored = 0; stored < m_samples.size(); ++stored) {
            if (probe == stored) continue;
            listing +=
                fmt::format("{} {} {:.4f}\n", m_samples[probe].file, m_samples[stored].file, m_scores[probe][stored]);
        }
    }
    return listing;
}

std::string CScoreTable::SampleListing() const {
    std::string listing;
    for (const Sample& sample : m_samples) {
        if (!sample.impression) continue;
        const COrientationGrid& grid = sample.impression->grid;
        int skin = 0;
        for (int cell = 0; cell < grid.CellCount(); ++cell) {
            skin += grid.Orientation(cell).has_value();
        }
        double quality = 0;
        for (const Minutia& minutia : sample.impression->minutiae) {
            quality += minutia.quality;
        }
        const std::size_t minutiae = sample.impression->minutiae.size();
        listing += fmt::format("{} {} {} {} {} {:.3f}\n", sample.file, sample.finger, minutiae, skin, grid.CellSize(),
                               quality / static_cast<double>(std::max<std::size_t>(minutiae, 1)));
    }
    return listing;
}

}  // namespace gk::bench
