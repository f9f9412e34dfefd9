// bench_fingerprint [--scores DIR] SET...
//
// Measures the engine on folders of <finger>_<impression>.png, comparing all ordered pairs within each. With --scores
// it writes the one-to-one scores to DIR/<set>.txt. Without a set it measures the search of a large site instead.

#include <deque>
#include <exception>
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

constexpr double kTargetEqualErrorRate = 0.02;
constexpr double kTargetRefusals = 0.035;
constexpr double kTargetComparisonsPerSecond = 100'000;

struct Measurement {
    explicit Measurement(const Path& folder)
        : set(LoadSampleSet(folder)), verify(set, Effort::Thorough), search(set, Effort::RejectEarly) {}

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
};

constexpr Column kColumns[] = {
    {"equal error %", [](const Measurement& m) { return 100 * m.verify.EqualErrorRate(); },
     100 * kTargetEqualErrorRate},
    {"1:1 refusals %", [](const Measurement& m) { return 100 * RefusalsAtNoFalseMatch(m.verify); },
     100 * kTargetRefusals},
    {"1:N refusals %", [](const Measurement& m) { return 100 * RefusalsAtNoFalseMatch(m.search); },
     100 * kTargetRefusals},
    {"1:N thousand/s", [](const Measurement& m) { return m.search.ComparisonsPerSecond() / 1000; },
     kTargetComparisonsPerSecond / 1000},
};

template <class Cell>
void PrintRow(std::string_view name, Cell cell) {
    fmt::print("{:<16}", name);
    for (const Column& column : kColumns) {
        fmt::print("{:>16}", cell(column));
    }
    fmt::print("\n");
}

void ReportSets(const Measurements& measurements) {
    const auto number = [](double value) { return fmt::format("{:.2f}", value); };
    fmt::print("Refusals are with two enrolled samples, at no false match.\n");
    PrintRow("set", [](const Column& column) { return column.title; });
    for (const Measurement& measurement : measurements) {
        PrintRow(measurement.set.name, [&](const Column& column) { return number(column.figure(measurement)); });
    }
    PrintRow("mean", [&](const Column& column) { return number(Mean(measurements, column.figure)); });
    PrintRow("mean / target",
             [&](const Column& column) { return number(Mean(measurements, column.figure) / column.target); });
}

void ReportLevels(const Measurements& measurements) {
    const double strangers = Sum(measurements, [](const Measurement& m) { return m.verify.StrangerScores().size(); });
    const auto printLine = [&](std::string_view name, int level, std::size_t comparisons,
                               CScoreTable Measurement::*table) {
        const float threshold = Threshold(level, comparisons);
        const float thresholdOfTwo = Threshold(level, std::max(comparisons, kSamplesPerFinger));
        fmt::print("{:<24}{:>8.0e}{:>12.1f}{:>12.2g}{:>12}{:>12.2f}\n", name, FalseMatchRate(level), threshold,
                   strangers * FalseMatchRate(level) / comparisons,
                   Sum(measurements,
                       [&](const Measurement& m) { return CountPassing((m.*table).StrangerScores(), threshold); }),
                   Mean(measurements,
                        [&](const Measurement& m) { return 100 * (m.*table).TwoSampleRefusals(thresholdOfTwo); }));
    };
    fmt::print("\nFalse matches among {} comparisons of strangers\n", strangers);
    fmt::print("{:<24}{:>8}{:>12}{:>12}{:>12}{:>12}\n", "level", "rate", "threshold", "expected", "seen", "refusals %");
    for (int level = kLowestSecurityLevel; level <= kHighestSecurityLevel; ++level) {
        printLine(fmt::format("{}", level), level, 1, &Measurement::verify);
    }
    for (const std::size_t templates : {kSiteTemplates / 100, kSiteTemplates}) {
        printLine(fmt::format("{} among {} samples", kDefaultSearchLevel, templates), kDefaultSearchLevel, templates,
                  &Measurement::search);
    }
}

void Run(const std::vector<Path>& folders, const std::optional<Path>& scoreFolder) {
    Measurements measurements;
    for (const Path& folder : folders) {
        const Measurement& measurement = measurements.emplace_back(folder);
        if (!scoreFolder) continue;
        std::filesystem::create_directories(*scoreFolder);
        ReplaceFile(*scoreFolder / (measurement.set.name + ".txt"), measurement.verify.Listing(), kOrdinaryFile);
    }
    ReportSets(measurements);
    ReportLevels(measurements);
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
    if (folders.empty()) {
        gk::bench::ReportSearchAtScale();
    } else if (folders[0].string().starts_with('-')) {
        fmt::print(stderr, "Usage: bench_fingerprint [--scores DIR] SET...\n");
        return 2;
    } else {
        gk::bench::Run(folders, scoreFolder);
    }
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
