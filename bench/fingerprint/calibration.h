#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "fingerprint/matching/thresholds.h"

namespace gk::bench {

/// The sensors that the engine's constants and its lines of thresholds are chosen on. Every other set only checks
/// them, as a sensor that the engine has never seen would.
inline constexpr std::string_view kTuningSets[] = {"crossmatch",  "fvc2000_db1", "fvc2000_db2", "fvc2002_db1",
                                                   "fvc2002_db3", "fvc2004_db1", "fvc2004_db3"};

bool IsTuningSet(std::string_view name);

/// The levels whose false matches a line is held to: those with enough strangers to count.
inline constexpr int kCheckedLevels = 3;

/// Whether no more strangers passed than the rate lets expect, give or take twice the noise of so few.
bool IsWithinRate(double seen, double expected);

/// The strangers that several sets let through at one level, each set weighing the same however many strangers it
/// has, as a share of the rate; and the highest share still within the rate, give or take twice its noise. A sum of
/// counts is ruled by the set with the most strangers, so a small sensor far over the rate hides in it; this shows it.
struct ShareOfRate {
    double seen = 0;
    double allowed = 0;

    bool IsWithin() const { return seen <= allowed; }
};

/// `seen[i]` of `expected[i]` strangers for each set. Sets that expect none are left out.
ShareOfRate EachWeighingTheSame(std::span<const double> seen, std::span<const double> expected);

/// A line of thresholds as the calibration draws it from the strangers' tails of the tuning sensors.
struct FittedLine {
    /// How many points the share of strangers that reach a score falls by for each tenfold, in the tails themselves.
    double dataSlope;

    /// The line itself: steeper than the data and rounded up to a tenth, because every rate below the tails is
    /// extrapolated along it.
    double perDecade;

    /// The lowest tenth at which no tuning sensor lets through more than its share of the rate at the checked levels,
    /// raised by the margin.
    double atLowestLevel;

    /// How far the start lies above the lowest tenth that the sensors themselves ask for, so that a sensor never
    /// seen, whose strangers may reach higher than all those fitted, still keeps to the rate: from the spread of the
    /// starts that each sensor alone asks for.
    double margin = 0;

    /// How far above the score that `kSiteStrangersShare` of a sensor's strangers reach a sensor never seen may ask
    /// for its start: the upper 95 % bound of predicting one more sensor's distance from those of the sensors fitted,
    /// in whole tenths. A site whose own strangers reach high raises the line by what this asks beyond its start;
    /// minus infinity where too few sensors were fitted to tell, and no site raises it.
    double siteAbove = 0;

    /// The same from the score that `kSiteTailShare` of a sensor's strangers reach, a decade further down their tail.
    double siteTailAbove = 0;

    /// The threshold at a level for a stranger who is given so many tries, computed as the engine computes its own.
    float Threshold(int securityLevel, std::size_t tries = 1) const;

    /// What a site whose strangers reach these levels adds to every threshold of the line: what the level that asks
    /// for more asks beyond its start.
    float Raise(fingerprint::SiteLevels siteLevels) const;
};

/// Fits a line to the strangers' scores of each tuning sensor, each in rising order and each sensor weighing the same.
/// The slope is one least-squares slope of all the sensors' tails, each with a start of its own, from 1e-2 down by
/// quarter decades to the last share that enough strangers reach. The start is then raised by the margin, the upper
/// 95 % bound of one more sensor's start predicted from the sensors' own, less the highest of them. Nothing when no
/// sensor's tail has two such points.
std::optional<FittedLine> FitLine(std::span<const std::vector<float>* const> sensors);

/// A set's strangers, in rising order, for one line of thresholds.
struct SetTail {
    std::string_view name;
    const std::vector<float>& strangers;

    /// The strangers passing each line of a site's own thresholds, by their probes' fingers, for a line that a site's
    /// strangers raise; none for one that they do not.
    std::function<std::size_t(std::span<const float> thresholds)> passingAtSite = {};

    /// Each probe finger's threshold, from the line's own and what the site's strangers add to it.
    std::function<std::vector<float>(float threshold, const std::function<float(fingerprint::SiteLevels)>& raise)>
        siteThresholds = {};
};

/// What the calibration of one line found.
struct Calibration {
    /// 1 when the engine's line lies below the fitted one at any level up to 5, since the engine may be stricter than
    /// the calibration but never looser, and 1 for each checked level at which the unseen sets together let through
    /// more strangers than the rate allows, along either line; 0 when no line was fitted.
    int misses = 0;

    /// Nothing when not every tuning set was given, or their strangers were too few.
    std::optional<FittedLine> line;
};

/// Fits the line on the tuning sets among `sets`, prints it beside the engine's `threshold` with what it lets through
/// at the checked levels on the tuning sets and on the others, holds the others together to the rate along both
/// lines, and says so when it fits none.
Calibration ReportCalibration(std::string_view lineName, std::span<const SetTail> sets,
                              float (*threshold)(int securityLevel, std::size_t tries));

/// How many of the set's strangers pass a line at a level, with the site's raise as `raise` gives it where the set's
/// line is one that a site raises.
std::size_t SetPassing(const SetTail& set, float threshold, const std::function<float(fingerprint::SiteLevels)>& raise);

}  // namespace gk::bench
