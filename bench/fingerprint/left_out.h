#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "accuracy.h"
#include "calibration.h"
#include "fingerprint/matching/user_score.h"

namespace gk::bench {

/// A sensor's scores, one to one and as a search gives them, which must outlive what is drawn from them.
struct Scores {
    const CScoreTable* verify;
    const CScoreTable* search;
};

/// A tuning sensor as the engine scores it, and then as each other build of it that the choice may take scored it.
struct TuningSet {
    std::string_view name;
    std::vector<Scores> comparisons;
};

/// The strangers that pass a line at the checked levels, and how many the rate lets expect.
struct Passing {
    std::array<double, kCheckedLevels> seen{};
    std::array<double, kCheckedLevels> expected{};
};

/// What the benchmark chooses for a sensor from the other tuning sensors alone, and what that gives on the sensor.
struct LeftOut {
    std::string_view name;

    /// Chosen, with the comparison, from a grid of floors and weights, as the one that refuses the fewest owners of
    /// a large site on the others, each with the line of users fitted on the others for it.
    std::string_view comparison;
    fingerprint::SecondSample second;
    FittedLine comparisons;
    FittedLine users;

    /// Of the set itself, which nothing that is chosen here moves.
    Share equalError;
    Share twoSampleRefusals;

    /// Owners refused by a search of a large site at the default level, along the fitted line of users.
    Share siteRefusals;

    /// The set's strangers along the fitted lines.
    Passing comparisonsPassing;
    Passing usersPassing;
};

/// The same figures with the engine's own constants and lines, for the pooled row.
struct Pooled {
    std::string_view name;
    Share equalError;
    Share twoSampleRefusals;
    Share siteRefusals;
};

struct LeftOutRun {
    std::vector<LeftOut> folds;  ///< Empty when fewer than two sets were given.
    std::vector<Pooled> pooled;

    /// What the same choice and fit give on all the sets.
    std::string_view comparisonOnAll;
    std::optional<fingerprint::SecondSample> chosenOnAll;
    FittedLine usersOnAll{};
};

/// Leaves out each of the sets in turn and chooses and fits on the others. Every set has the comparisons named, in
/// their order, the engine's first.
LeftOutRun LeaveOneOut(std::span<const TuningSet> sets, std::span<const std::string> comparisons);

/// Prints each set left out beside the pooled figures, the means of both, and the means' targets, and returns the
/// number of left-out means that miss them, and of checked levels at which the sets left out let through more
/// strangers than the rate allows along the lines fitted without them, summed or with each set weighing the same.
int ReportLeftOut(const LeftOutRun& run, std::span<const std::string> comparisons);

/// The mean of a figure of the rows, with the standard error of a mean of independent figures.
template <class Row, class Figure>
Share MeanOf(const std::vector<Row>& rows, Figure figure) {
    double sum = 0;
    double squares = 0;
    for (const Row& row : rows) {
        const Share share = figure(row);
        sum += share.value;
        squares += share.noise * share.noise;
    }
    const double count = static_cast<double>(rows.size());
    return rows.empty() ? Share{.value = 0, .noise = 0}
                        : Share{.value = sum / count, .noise = std::sqrt(squares) / count};
}

/// In percent, with its noise.
std::string Percent(const Share& share);

}  // namespace gk::bench
