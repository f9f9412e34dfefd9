#include "calibration.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "accuracy.h"
#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/thresholds.h"

namespace gk::bench {
namespace {

using fingerprint::FalseMatchRate;
using fingerprint::kLowestSecurityLevel;

/// A tail's points lie at shares of 1e-2, 1e-2.25 and so on, while at least so many strangers reach them: fewer
/// would make a point noise.
constexpr double kFirstDecade = 2;
constexpr double kDecadesPerPoint = 0.25;
constexpr double kLeastStrangersAtAPoint = 5;

/// The line is drawn this much steeper than the data before it is rounded up to a tenth: below the tails the rates
/// are extrapolated, and a tail that bends upwards there must not let strangers through.
constexpr double kSlopeMargin = 0.13;

/// The start keeps every tuning sensor at or below this share of the rate, so that an unseen sensor whose strangers
/// reach a little higher still stays within it.
constexpr double kShareOfRate = 0.9;

/// The lines are drawn in tenths of a point.
constexpr double kTenths = 10;

/// The engine's line is held against the fitted one up to a large site's level. Both are straight, so the two ends
/// decide.
constexpr int kHighestHeldLevel = 5;

/// How far the engine's threshold may lie below the fitted one and still count as the same tenth: both are computed
/// in single precision.
constexpr float kSameThreshold = 1e-3F;

struct Point {
    double decades;
    double score;
};

std::vector<Point> TailPoints(const std::vector<float>& strangers) {
    std::vector<Point> points;
    for (int point = 0;; ++point) {
        const double decades = kFirstDecade + kDecadesPerPoint * point;
        const double share = std::pow(10, -decades);
        if (share * static_cast<double>(strangers.size()) < kLeastStrangersAtAPoint) return points;
        points.push_back({decades, ScoreAtShare(strangers, share)});
    }
}

/// One slope for all sensors, each tail about its own mean, its points weighing one over their number.
std::optional<double> DataSlope(std::span<const std::vector<float>* const> sensors) {
    double covariance = 0;
    double variance = 0;
    for (const std::vector<float>* strangers : sensors) {
        const std::vector<Point> points = TailPoints(*strangers);
        if (points.empty()) continue;
        const double count = static_cast<double>(points.size());
        double meanDecades = 0;
        double meanScore = 0;
        for (const Point& point : points) {
            meanDecades += point.decades / count;
            meanScore += point.score / count;
        }
        for (const Point& point : points) {
            covariance += (point.decades - meanDecades) * (point.score - meanScore) / count;
            variance += (point.decades - meanDecades) * (point.decades - meanDecades) / count;
        }
    }
    if (variance == 0) return std::nullopt;
    return covariance / variance;
}

double RoundUpToTenth(double value) {
    // To a millionth first, so that a slope that is a tenth but for the last bits is not rounded up past it.
    constexpr double kMillionths = 1e6;
    return std::ceil(std::round(value * kTenths * kMillionths) / kMillionths) / kTenths;
}

bool KeepsUnderRate(const FittedLine& line, std::span<const std::vector<float>* const> sensors) {
    for (const std::vector<float>* strangers : sensors) {
        for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
            const double allowed = kShareOfRate * static_cast<double>(strangers->size()) * FalseMatchRate(level);
            if (static_cast<double>(CountPassing(*strangers, line.Threshold(level))) > allowed) return false;
        }
    }
    return true;
}

/// The lowest tenth at which a line of this slope keeps every sensor under its share of the rate.
double LowestStart(FittedLine line, std::span<const std::vector<float>* const> sensors) {
    // Above the highest stranger nothing passes, however the line runs.
    float highest = 0;
    for (const std::vector<float>* strangers : sensors) {
        if (!strangers->empty()) highest = std::max(highest, strangers->back());
    }
    for (int tenth = 0;; ++tenth) {
        line.atLowestLevel = tenth / kTenths;
        if (line.atLowestLevel > highest || KeepsUnderRate(line, sensors)) return line.atLowestLevel;
    }
}

/// The line that the sensors themselves ask for, with no margin for others.
std::optional<FittedLine> FitToSensors(std::span<const std::vector<float>* const> sensors) {
    const std::optional<double> dataSlope = DataSlope(sensors);
    if (!dataSlope) return std::nullopt;
    FittedLine line{.dataSlope = *dataSlope, .perDecade = RoundUpToTenth(*dataSlope + kSlopeMargin)};
    line.atLowestLevel = LowestStart(line, sensors);
    return line;
}

/// The one-sided 95th percentile of Student's t with so many degrees of freedom: a table where it bends most, and
/// beyond it its expansion about the normal one, within 0.2 % there.
double StudentT95(std::size_t degrees) {
    constexpr double kTable[] = {6.314, 2.920, 2.353, 2.132, 2.015, 1.943, 1.895, 1.860, 1.833, 1.812};
    if (degrees <= std::size(kTable)) return kTable[degrees - 1];
    constexpr double kNormal = 1.6449;
    const double z2 = kNormal * kNormal;
    const double df = static_cast<double>(degrees);
    return kNormal + kNormal * (z2 + 1) / (4 * df) + kNormal * (5 * z2 * z2 + 16 * z2 + 3) / (96 * df * df);
}

/// The upper 95 % bound of predicting one more value from these, of which there are at least two: their mean, and
/// Student's t times their spread times the root of 1 + 1/n.
double BoundOfOneMore(const std::vector<double>& values) {
    const double count = static_cast<double>(values.size());
    double mean = 0;
    for (const double value : values) {
        mean += value / count;
    }
    double squares = 0;
    for (const double value : values) {
        squares += (value - mean) * (value - mean);
    }
    const double spread = std::sqrt(squares / (count - 1));
    return mean + StudentT95(values.size() - 1) * spread * std::sqrt(1 + 1 / count);
}

/// How far above the highest start that one sensor asks for, along the line, a sensor never seen but like these may
/// ask: the upper 95 % bound of predicting one more start from theirs, in whole tenths. Sensors differ most in how
/// high their strangers reach, and a door's own sensor is none of the tuning ones, so the line must hold for the
/// next sensor and not only for those it was fitted on. One sensor shows no spread and gives none.
double MarginForUnseen(const FittedLine& line, std::span<const std::vector<float>* const> sensors) {
    if (sensors.size() < 2) return 0;
    std::vector<double> starts;
    for (std::size_t sensor = 0; sensor < sensors.size(); ++sensor) {
        starts.push_back(LowestStart(line, sensors.subspan(sensor, 1)));
    }
    return std::max(0.0, RoundUpToTenth(BoundOfOneMore(starts) - *std::ranges::max_element(starts)));
}

/// How far above the score that a share of its strangers reach each sensor asks a line of this slope to start, for
/// those whose strangers are enough to tell.
std::vector<double> SiteDistances(const FittedLine& line, std::span<const std::vector<float>* const> sensors,
                                  double share) {
    std::vector<double> distances;
    for (std::size_t sensor = 0; sensor < sensors.size(); ++sensor) {
        const float level = ScoreAtShare(*sensors[sensor], share);
        if (!std::isnan(level)) distances.push_back(LowestStart(line, sensors.subspan(sensor, 1)) - level);
    }
    return distances;
}

/// The upper 95 % bound of one more sensor's distance, in whole tenths: what a site predicts its own start from.
/// With fewer than two sensors there is no spread to bound, and no site raises the line.
double SiteAbove(const FittedLine& line, std::span<const std::vector<float>* const> sensors, double share) {
    const std::vector<double> distances = SiteDistances(line, sensors, share);
    if (distances.size() < 2) return -std::numeric_limits<double>::infinity();
    return RoundUpToTenth(BoundOfOneMore(distances));
}

/// A row of the strangers of the sets together that pass the line at the checked levels, of how many are expected.
void PrintPassing(std::string_view name, std::span<const SetTail* const> sets, const FittedLine& line) {
    fmt::print("{:<24}", name);
    for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
        std::size_t seen = 0;
        double expected = 0;
        for (const SetTail* set : sets) {
            seen +=
                SetPassing(*set, line.Threshold(level), [&](fingerprint::SiteLevels site) { return line.Raise(site); });
            expected += static_cast<double>(set->strangers.size()) * FalseMatchRate(level);
        }
        fmt::print("{:>14}", fmt::format("{} of {:.1f}", seen, expected));
    }
    fmt::print("\n");
}

/// The checked levels at which the sets together let through more strangers than the rate allows.
std::vector<int> LevelsOverRate(std::span<const SetTail* const> sets, const auto& threshold, const auto& raise) {
    std::vector<int> over;
    for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
        double seen = 0;
        double expected = 0;
        for (const SetTail* set : sets) {
            seen += static_cast<double>(SetPassing(*set, threshold(level), raise));
            expected += static_cast<double>(set->strangers.size()) * FalseMatchRate(level);
        }
        if (!IsWithinRate(seen, expected)) over.push_back(level);
    }
    return over;
}

/// Holds the unseen sets together to the rate along one line, prints what it finds and returns the levels missed.
int ReportUnseenWithinRate(std::span<const SetTail* const> unseen, std::string_view lineName, const auto& threshold,
                           const auto& raise) {
    const std::vector<int> over = LevelsOverRate(unseen, threshold, raise);
    if (over.empty()) {
        fmt::print("The unseen sets together stay within the rate along {} at levels 1 to {}\n", lineName,
                   kCheckedLevels);
    } else {
        fmt::print("The unseen sets together let through more than the rate along {} at level {}\n", lineName,
                   fmt::join(over, ", "));
    }
    return static_cast<int>(over.size());
}

/// A row for each of the sets, and one for all of them.
void PrintPassingEach(std::span<const SetTail* const> sets, const FittedLine& line, std::string_view together) {
    for (const SetTail* const& set : sets) {
        PrintPassing(set->name, {&set, 1}, line);
    }
    PrintPassing(together, sets, line);
}

/// Prints both lines' thresholds up to the highest level held, and returns the levels where the engine's is lower.
std::vector<int> PrintThresholds(const FittedLine& fitted, float (*threshold)(int securityLevel, std::size_t tries)) {
    std::vector<int> below;
    fmt::print("{:<24}", "level");
    for (int level = kLowestSecurityLevel; level <= kHighestHeldLevel; ++level) {
        fmt::print("{:>8}", level);
    }
    fmt::print("\n{:<24}", "the engine's threshold");
    for (int level = kLowestSecurityLevel; level <= kHighestHeldLevel; ++level) {
        const float engine = threshold(level, 1);
        fmt::print("{:>8.2f}", engine);
        if (engine < fitted.Threshold(level) - kSameThreshold) below.push_back(level);
    }
    fmt::print("\n{:<24}", "the fitted threshold");
    for (int level = kLowestSecurityLevel; level <= kHighestHeldLevel; ++level) {
        fmt::print("{:>8.2f}", fitted.Threshold(level));
    }
    fmt::print("\n");
    return below;
}

}  // namespace

bool IsWithinRate(double seen, double expected) {
    return seen <= expected + 2 * std::sqrt(expected);
}

bool IsTuningSet(std::string_view name) {
    return std::ranges::find(kTuningSets, name) != std::end(kTuningSets);
}

float FittedLine::Threshold(int securityLevel, std::size_t tries) const {
    const double rateOfEach = FalseMatchRate(securityLevel) / static_cast<double>(std::max<std::size_t>(tries, 1));
    const double decades = std::log10(FalseMatchRate(kLowestSecurityLevel) / rateOfEach);
    return static_cast<float>(atLowestLevel + perDecade * decades);
}

float FittedLine::Raise(fingerprint::SiteLevels siteLevels) const {
    // A level that is NaN, or a distance that no sensors gave, asks for nothing.
    double raise = 0;
    for (const double asked : {siteLevels.atShare + siteAbove, siteLevels.atTail + siteTailAbove}) {
        if (asked - atLowestLevel > raise) raise = asked - atLowestLevel;
    }
    return static_cast<float>(raise);
}

std::size_t SetPassing(const SetTail& set, float threshold,
                       const std::function<float(fingerprint::SiteLevels)>& raise) {
    if (!set.passingAtSite) return CountPassing(set.strangers, threshold);
    return set.passingAtSite(set.siteThresholds(threshold, raise));
}

ShareOfRate EachWeighingTheSame(std::span<const double> seen, std::span<const double> expected) {
    // Each set's share of its own rate counts the same; a count of so few varies by its root, so a set's share varies
    // by one over the root of what it expects.
    double shares = 0;
    double variance = 0;
    double sets = 0;
    for (std::size_t set = 0; set < seen.size(); ++set) {
        if (expected[set] <= 0) continue;
        shares += seen[set] / expected[set];
        variance += 1 / expected[set];
        ++sets;
    }
    if (sets == 0) return {};
    return {.seen = shares / sets, .allowed = 1 + 2 * std::sqrt(variance) / sets};
}

std::optional<FittedLine> FitLine(std::span<const std::vector<float>* const> sensors) {
    std::optional<FittedLine> line = FitToSensors(sensors);
    if (!line) return line;
    line->margin = MarginForUnseen(*line, sensors);
    line->siteAbove = SiteAbove(*line, sensors, fingerprint::kSiteStrangersShare);
    line->siteTailAbove = SiteAbove(*line, sensors, fingerprint::kSiteTailShare);
    line->atLowestLevel += line->margin;
    return line;
}

Calibration ReportCalibration(std::string_view lineName, std::span<const SetTail> sets,
                              float (*threshold)(int securityLevel, std::size_t tries)) {
    fmt::print("\n{}: the line of thresholds fitted on {}\n", lineName, fmt::join(kTuningSets, ", "));
    std::vector<const SetTail*> tuning;
    std::vector<const SetTail*> unseen;
    for (const std::string_view name : kTuningSets) {
        const auto set = std::ranges::find(sets, name, &SetTail::name);
        if (set != sets.end()) tuning.push_back(&*set);
    }
    for (const SetTail& set : sets) {
        if (!IsTuningSet(set.name)) unseen.push_back(&set);
    }
    if (tuning.size() < std::size(kTuningSets)) {
        fmt::print("Only {} of the {} tuning sets given: the line is not fitted, nor the engine's held against it\n",
                   tuning.size(), std::size(kTuningSets));
        return {};
    }
    std::vector<const std::vector<float>*> tails;
    for (const SetTail* set : tuning) {
        tails.push_back(&set->strangers);
    }
    const std::optional<FittedLine> fitted = FitLine(tails);
    if (!fitted) {
        fmt::print("Too few strangers in the tuning sets to fit a line: the engine's is not held against one\n");
        return {};
    }
    fmt::print(
        "Fitted: {:.1f} at level 1, of which {:.1f} is the margin for sensors never seen, and {:.1f} points a decade"
        " ({:.3f} in the data)\n",
        fitted->atLowestLevel, fitted->margin, fitted->perDecade, fitted->dataSlope);
    const std::vector<int> below = PrintThresholds(*fitted, threshold);
    fmt::print("{:<24}", "passing the fitted line");
    for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
        fmt::print("{:>14}", fmt::format("level {}", level));
    }
    fmt::print("\n");
    PrintPassingEach(tuning, *fitted, "  the tuning sets");
    int misses = 0;
    if (!unseen.empty()) {
        PrintPassingEach(unseen, *fitted, "  the unseen sets");
        misses += ReportUnseenWithinRate(
            unseen, "the engine's line", [&](int level) { return threshold(level, 1); },
            [](fingerprint::SiteLevels site) { return fingerprint::SiteRaise(site); });
        misses += ReportUnseenWithinRate(
            unseen, "the fitted line", [&](int level) { return fitted->Threshold(level); },
            [&](fingerprint::SiteLevels site) { return fitted->Raise(site); });
    }
    if (tuning.front()->passingAtSite) {
        // Where the fitted rule raises a site's line by a point from either level alone, the engine's must raise it
        // by as much.
        constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
        const auto asking = [&](double above) { return static_cast<float>(fitted->atLowestLevel - above + 1); };
        bool looser = false;
        for (const fingerprint::SiteLevels site : {fingerprint::SiteLevels{asking(fitted->siteAbove), kUnknown},
                                                   fingerprint::SiteLevels{kUnknown, asking(fitted->siteTailAbove)}}) {
            looser |= fingerprint::SiteRaise(site) < fitted->Raise(site) - kSameThreshold;
        }
        fmt::print(
            "A site raises the line where its own strangers' score at {:g} lies more than {:.1f} below its start, or"
            " at {:g} more\nthan {:.1f} (the engine's rule: {})\n",
            fingerprint::kSiteStrangersShare, fitted->siteAbove, fingerprint::kSiteTailShare, fitted->siteTailAbove,
            looser ? "looser, refit it" : "as strict");
        for (const double share : {fingerprint::kSiteStrangersShare, fingerprint::kSiteTailShare}) {
            fmt::print("  each tuning set's start above its strangers' score at {:g}: {:.2f}\n", share,
                       fmt::join(SiteDistances(*fitted, tails, share), ", "));
        }
        misses += looser;
    }
    if (below.empty()) {
        fmt::print("The engine's line lies nowhere below the fitted one from level 1 to {}\n", kHighestHeldLevel);
    } else {
        fmt::print("The engine's line lies below the fitted one at level {}: refit it\n", fmt::join(below, ", "));
        ++misses;
    }
    return {.misses = misses, .line = fitted};
}

}  // namespace gk::bench
