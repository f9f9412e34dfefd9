// bench_fingerprint [--scores DIR] [SET...]
//
// Measures the engine on folders of <finger>_<impression>.png, comparing all ordered pairs within each. With --scores
// it writes the one-to-one scores to DIR/<set>.txt. Then it measures the search of large sites of synthetic fingers.
// Exits with 1 when a figure misses its target.

#include <cmath>
#include <deque>
#include <exception>
#include <future>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "accuracy.h"
#include "fingerprint/matching/thresholds.h"
#include "search_scale.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

constexpr double kTargetEqualErrorRate = 0.0071;
constexpr double kTargetRefusals = 0.035;
constexpr double kTargetComparisonsPerSecond = 200'000;

/// Owners refused by a search among all the samples of a large site, at its default level.
constexpr double kTargetSiteRefusals = 0.025;

/// The levels whose false matches are held against their rate: those with enough strangers to count.
constexpr int kCheckedLevels = 3;

struct Measurement {
    explicit Measurement(SampleSet loaded)
        : set(std::move(loaded)), verify(set, Effort::Thorough), search(set, Effort::RejectEarly) {}

    SampleSet set;
    CScoreTable verify;
    CScoreTable search;
};

using Measurements = std::deque<Measurement>;

template <class Figure>
double Sum(const Measurements& measurements, Figure figure) {
    double sum = 0;
    for (const Measurement& measurement : measurements) {
        sum += figure(measurement);
    }
    return sum;
}

template <class Figure>
double Mean(const Measurements& measurements, Figure figure) {
    return Sum(measurements, figure) / measurements.size();
}

double RefusalsAtNoFalseMatch(const CScoreTable& table) {
    return table.TwoSampleRefusals(table.NoFalseMatchThreshold());
}

struct Column {
    std::string_view title;
    double (*figure)(const Measurement&);
    double target;
    bool higherIsBetter = false;
};

constexpr Column kColumns[] = {
    {"equal error %", [](const Measurement& m) { return 100 * m.verify.EqualErrorRate(); },
     100 * kTargetEqualErrorRate},
    {"1:1 refusals %", [](const Measurement& m) { return 100 * RefusalsAtNoFalseMatch(m.verify); },
     100 * kTargetRefusals},
    {"1:N refusals %", [](const Measurement& m) { return 100 * RefusalsAtNoFalseMatch(m.search); },
     100 * kTargetRefusals},
    {"1:N thousand/s", [](const Measurement& m) { return m.search.ComparisonsPerSecond() / 1000; },
     kTargetComparisonsPerSecond / 1000, true},
};

template <class Cell>
void PrintRow(std::string_view name, Cell cell) {
    fmt::print("{:<16}", name);
    for (const Column& column : kColumns) {
        fmt::print("{:>16}", cell(column));
    }
    fmt::print("\n");
}

/// Returns the number of means that miss their targets.
int ReportSets(const Measurements& measurements) {
    const auto number = [](double value) { return fmt::format("{:.2f}", value); };
    fmt::print("Refusals are with two enrolled samples, at no false match.\n");
    PrintRow("set", [](const Column& column) { return column.title; });
    for (const Measurement& measurement : measurements) {
        PrintRow(measurement.set.name, [&](const Column& column) { return number(column.figure(measurement)); });
    }
    PrintRow("mean", [&](const Column& column) { return number(Mean(measurements, column.figure)); });
    PrintRow("mean / target",
             [&](const Column& column) { return number(Mean(measurements, column.figure) / column.target); });
    int misses = 0;
    for (const Column& column : kColumns) {
        // To the precision in which the figures are printed and the targets stated.
        const auto rounded = [](double value) { return std::round(100 * value); };
        const double mean = rounded(Mean(measurements, column.figure));
        misses += column.higherIsBetter ? mean < rounded(column.target) : mean > rounded(column.target);
    }
    return misses;
}

/// Whether no more strangers passed than the rate lets expect, give or take twice the noise of so few.
bool IsWithinRate(double seen, double expected) {
    return seen <= expected + 2 * std::sqrt(expected);
}

int ReportLevels(const Measurements& measurements) {
    const double strangers = Sum(measurements, [](const Measurement& m) { return m.verify.StrangerScores().size(); });
    const double pairs = Sum(measurements, [](const Measurement& m) { return m.search.StrangerBestOfTwo().size(); });
    const auto printLine = [&](std::string_view name, int level, float threshold, double expected, double seen,
                               double refusals) {
        fmt::print("{:<24}{:>8.0e}{:>12.1f}{:>12.2g}{:>12}{:>12.2f}\n", name, FalseMatchRate(level), threshold,
                   expected, seen, 100 * refusals);
    };
    fmt::print(
        "\nFalse matches among {} comparisons of strangers; in searches, among {} with two samples of a finger\n",
        strangers, pairs);
    fmt::print("{:<24}{:>8}{:>12}{:>12}{:>12}{:>12}\n", "level", "rate", "threshold", "expected", "seen", "refusals %");
    int misses = 0;
    for (int level = kLowestSecurityLevel; level <= kHighestSecurityLevel; ++level) {
        const float threshold = Threshold(level, 1);
        const float thresholdOfTwo = Threshold(level, kSamplesPerFinger);
        const double seen =
            Sum(measurements, [&](const Measurement& m) { return CountPassing(m.verify.StrangerScores(), threshold); });
        const double expected = strangers * FalseMatchRate(level);
        if (level < kLowestSecurityLevel + kCheckedLevels) misses += !IsWithinRate(seen, expected);
        printLine(fmt::format("{}", level), level, threshold, expected, seen,
                  Mean(measurements, [&](const Measurement& m) { return m.verify.TwoSampleRefusals(thresholdOfTwo); }));
    }
    for (const std::size_t templates : {kSiteTemplates / 100, kSiteTemplates}) {
        const float threshold = Threshold(kDefaultSearchLevel, templates);
        const double refusals =
            Mean(measurements, [&](const Measurement& m) { return m.search.TwoSampleRefusals(threshold); });
        const double seen = Sum(
            measurements, [&](const Measurement& m) { return CountPassing(m.search.StrangerBestOfTwo(), threshold); });
        printLine(fmt::format("{} among {} samples", kDefaultSearchLevel, templates), kDefaultSearchLevel, threshold,
                  pairs * kSamplesPerFinger * FalseMatchRate(kDefaultSearchLevel) / templates, seen, refusals);
        if (templates == kSiteTemplates) {
            fmt::print("  owners refused among {} samples: {:.2f} of the target {}%\n", templates,
                       refusals / kTargetSiteRefusals, 100 * kTargetSiteRefusals);
            misses += refusals > kTargetSiteRefusals;
        }
    }
    fmt::print("Levels 1 to {} may show no more false matches than expected, give or take twice its root\n",
               kCheckedLevels);
    return misses;
}

/// What the line of thresholds is fitted to: the scores that shares of each sensor's strangers reach, and how many of
/// them pass the first levels.
void ReportTails(const Measurements& measurements) {
    constexpr double kShares[] = {1e-2, 1e-3, 1e-4};
    fmt::print("\nScores that a share of the strangers reaches, and the strangers passing each level\n{:<16}", "set");
    for (const double share : kShares) {
        fmt::print("{:>10.0e}", share);
    }
    for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
        fmt::print("{:>14}", fmt::format("level {}", level));
    }
    fmt::print("\n");
    for (const Measurement& measurement : measurements) {
        const std::vector<float>& scores = measurement.verify.StrangerScores();
        fmt::print("{:<16}", measurement.set.name);
        for (const double share : kShares) {
            fmt::print("{:>10.1f}", ScoreAtShare(scores, share));
        }
        for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
            fmt::print("{:>14}", fmt::format("{} of {:.1f}", CountPassing(scores, Threshold(level, 1)),
                                             scores.size() * FalseMatchRate(level)));
        }
        fmt::print("\n");
    }
}

/// Returns the number of figures that miss their targets.
int Run(const std::vector<Path>& folders, const std::optional<Path>& scoreFolder) {
    // Extracting is most of the work and is not what is measured, so the sets are read side by side.
    std::vector<std::future<SampleSet>> loading;
    for (const Path& folder : folders) {
        loading.push_back(std::async(std::launch::async, [folder] { return LoadSampleSet(folder); }));
    }
    Measurements measurements;
    for (std::future<SampleSet>& set : loading) {
        const Measurement& measurement = measurements.emplace_back(set.get());
        if (!scoreFolder) continue;
        std::filesystem::create_directories(*scoreFolder);
        ReplaceFile(*scoreFolder / (measurement.set.name + ".txt"), measurement.verify.Listing(), kOrdinaryFile);
    }
    int misses = ReportSets(measurements);
    misses += ReportLevels(measurements);
    ReportTails(measurements);
    return misses;
}

}  // namespace
}  // namespace gk::bench

int main(int argc, char** argv) try {
    std::vector<gk::Path> folders(argv + 1, argv + argc);
    std::optional<gk::Path> scoreFolder;
    if (folders.size() > 2 && folders[0] == "--scores") {
        scoreFolder = folders[1];
        folders.erase(folders.begin(), folders.begin() + 2);
    }
    if (!folders.empty() && folders[0].string().starts_with('-')) {
        fmt::print(stderr, "Usage: bench_fingerprint [--scores DIR] [SET...]\n");
        return 2;
    }
    int misses = 0;
    if (folders.empty()) {
        fmt::print("No sample set given: the accuracy is not measured.\n");
    } else {
        misses += gk::bench::Run(folders, scoreFolder);
    }
    misses += gk::bench::ReportSearchAtScale();
    fmt::print("\n{} figures missed their targets\n", misses);
    return misses == 0 ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
