#include "accuracy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string_view>

#include <fmt/format.h>

#include "fingerprint/matching/thresholds.h"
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

Share ShareUnder(const std::vector<Attempt>& attempts, float threshold) {
    // The ratio of the fingers' sums, whose error comes from how far each finger's count lies from its share.
    std::vector<double> tried;
    std::vector<double> under;
    for (const Attempt& attempt : attempts) {
        if (attempt.finger >= tried.size()) {
            tried.resize(attempt.finger + 1);
            under.resize(attempt.finger + 1);
        }
        ++tried[attempt.finger];
        under[attempt.finger] += attempt.score < threshold;
    }
    const double total = static_cast<double>(attempts.size());
    if (total == 0) return {.value = 0, .noise = 0};
    const double share = std::accumulate(under.begin(), under.end(), 0.0) / total;
    double spread = 0;
    std::size_t fingers = 0;
    for (std::size_t finger = 0; finger < tried.size(); ++finger) {
        if (tried[finger] == 0) continue;
        ++fingers;
        spread += (under[finger] - share * tried[finger]) * (under[finger] - share * tried[finger]);
    }
    if (fingers < 2) return {.value = share, .noise = 0};
    const double count = static_cast<double>(fingers);
    return {.value = share, .noise = std::sqrt(count / (count - 1) * spread) / total};
}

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
    Tally(set.name);
    m_comparisonsPerSecond = (m_genuine.size() + m_strangers.size()) / seconds;
}

CScoreTable::CScoreTable(const SampleSet& set, std::string_view listing) : m_samples(set.samples) {
    std::map<std::string_view, std::size_t> places;
    for (const Sample& sample : m_samples) {
        places.emplace(sample.file, places.size());
    }
    m_scores.assign(m_samples.size(), std::vector<float>(m_samples.size()));
    const auto place = [&](std::string_view file) {
        const auto found = places.find(file);
        if (found == places.end()) throw std::runtime_error(fmt::format("No {} in {}", file, set.name));
        return found->second;
    };
    for (std::size_t start = 0; start < listing.size();) {
        const std::size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string_view line = listing.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const std::size_t first = line.find(' ');
        const std::size_t second = line.find(' ', first + 1);
        if (second == std::string_view::npos) throw std::runtime_error(fmt::format("Not a score: {}", line));
        float score = 0;
        const std::string_view number = line.substr(second + 1);
        if (std::from_chars(number.data(), number.data() + number.size(), score).ec != std::errc{}) {
            throw std::runtime_error(fmt::format("Not a score: {}", line));
        }
        m_scores[place(line.substr(0, first))][place(line.substr(first + 1, second - first - 1))] = score;
    }
    Tally(set.name);
}

void CScoreTable::Tally(const std::string& setName) {
    std::map<std::string_view, std::vector<std::size_t>> fingers;
    for (std::size_t index = 0; index < m_samples.size(); ++index) {
        fingers[m_samples[index].finger].push_back(index);
    }
    std::map<std::string_view, std::size_t> fingerNumbers;
    for (const auto& [finger, impressions] : fingers) {
        fingerNumbers.emplace(finger, fingerNumbers.size());
    }
    for (std::size_t probe = 0; probe < m_samples.size(); ++probe) {
        const std::size_t probeFinger = fingerNumbers.at(m_samples[probe].finger);
        for (const auto& [finger, impressions] : fingers) {
            const bool isOwn = finger == m_samples[probe].finger;
            std::vector<std::size_t> others;
            std::ranges::copy_if(impressions, std::back_inserter(others), [&](std::size_t at) { return at != probe; });
            for (std::size_t first = 0; first < others.size(); ++first) {
                const float score = m_scores[probe][others[first]];
                (isOwn ? m_genuine : m_strangers).push_back(score);
                (isOwn ? m_genuineByFinger : m_strangersByFinger).push_back({probeFinger, score});
                for (std::size_t second = first + 1; second < others.size(); ++second) {
                    m_enrolments.push_back(
                        {probe, probeFinger, others[first], others[second], fingerNumbers.at(finger), isOwn});
                    if (isOwn) {
                        m_bestOfTwo.push_back(std::max(score, m_scores[probe][others[second]]));
                        m_bestOfTwoByFinger.push_back({probeFinger, m_bestOfTwo.back()});
                    }
                }
            }
        }
    }
    if (m_strangers.empty() || m_bestOfTwo.empty()) throw std::runtime_error("Too few images in " + setName);
    for (std::vector<float>* scores : {&m_genuine, &m_strangers, &m_bestOfTwo}) {
        std::ranges::sort(*scores);
    }
}

Share CScoreTable::EqualError() const {
    double smallestGap = std::numeric_limits<double>::max();
    double rate = 0;
    float at = 0;
    for (const std::vector<float>* thresholds : {&m_genuine, &m_strangers}) {
        for (const float threshold : *thresholds) {
            const double admitted = SharePassing(m_strangers, threshold);
            const double refused = 1 - SharePassing(m_genuine, threshold);
            if (std::abs(admitted - refused) >= smallestGap) continue;
            smallestGap = std::abs(admitted - refused);
            rate = (admitted + refused) / 2;
            at = threshold;
        }
    }
    const double refused = ShareUnder(m_genuineByFinger, at).noise;
    const double admitted = ShareUnder(m_strangersByFinger, at).noise;
    return {.value = rate, .noise = std::hypot(refused, admitted) / 2};
}

double CScoreTable::TwoSampleRefusals(float threshold) const {
    return 1 - SharePassing(m_bestOfTwo, threshold);
}

CUserScoreTable::CUserScoreTable(const CScoreTable& quick, const CScoreTable& thorough, SecondSample second) {
    for (const CScoreTable::Enrolment& enrolment : quick.Enrolments()) {
        const std::size_t samples[] = {enrolment.first, enrolment.second};
        const auto scoreOf = [&](const CScoreTable& table) {
            return [&](std::size_t sample) { return table.Score(enrolment.probe, samples[sample]); };
        };
        const float score = ScoreUser(std::size(samples), std::numeric_limits<float>::infinity(), scoreOf(quick),
                                      scoreOf(thorough), second);
        (enrolment.isOwn ? m_owners : m_strangers).push_back(score);
        if (enrolment.isOwn) {
            m_ownersByFinger.push_back({enrolment.probeFinger, score});
        } else {
            m_strangersByFingers.push_back({enrolment.probeFinger, enrolment.finger, score});
        }
    }
    std::ranges::sort(m_owners);
    std::ranges::sort(m_strangers);
    std::size_t fingers = 0;
    for (const Attempt& owner : m_ownersByFinger) {
        fingers = std::max(fingers, owner.finger + 1);
    }
    std::vector<float> others;
    for (std::size_t finger = 0; finger < fingers; ++finger) {
        others.clear();
        for (const StrangerAttempt& stranger : m_strangersByFingers) {
            if (stranger.probeFinger != finger && stranger.finger != finger) others.push_back(stranger.score);
        }
        m_siteLevels.push_back(fingerprint::SiteLevelsOf(others));
    }
}

Share CUserScoreTable::RefusalShare(std::span<const float> thresholds) const {
    // Each finger's attempts under its own threshold, counted as one threshold would count them.
    std::vector<Attempt> held;
    for (const Attempt& owner : m_ownersByFinger) {
        held.push_back({owner.finger, owner.score - thresholds[owner.finger]});
    }
    return ShareUnder(held, 0);
}

std::size_t CUserScoreTable::StrangersPassing(std::span<const float> thresholds) const {
    return std::ranges::count_if(m_strangersByFingers, [&](const StrangerAttempt& stranger) {
        return stranger.score >= thresholds[stranger.probeFinger];
    });
}

std::vector<float> SiteThresholds(const CUserScoreTable& users, float threshold,
                                  const std::function<float(fingerprint::SiteLevels)>& raise) {
    std::vector<float> thresholds;
    for (const fingerprint::SiteLevels& levels : users.SiteLevels()) {
        thresholds.push_back(threshold + raise(levels));
    }
    return thresholds;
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
