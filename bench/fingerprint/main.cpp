// bench_fingerprint [--scores DIR] [--choose-from DIR]... [SET...]
//
// Measures the engine on folders of <finger>_<impression>.png, comparing all ordered pairs within each. With --scores
// it writes the one-to-one scores to DIR/<set>.txt, those of a search to DIR/<set>.quick.txt and what describes each
// impression to DIR/<set>.samples.txt. It draws both lines of thresholds anew on the tuning sets (calibration.h),
// holds the engine's against them, and shows the owners that a search of the largest site refuses along either line
// of users. It leaves each tuning set out in turn, chooses and fits on the others and measures on it (left_out.h),
// choosing the comparison too among the engine's and those of other builds whose --scores of the tuning sets each
// --choose-from gives. The sets that are not tuning sets are measured apart, and only their false matches are held to
// a target. Then it measures the search of large sites of synthetic fingers.
// Exits with 1 when a figure misses its target.

#include <cmath>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <optional>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "accuracy.h"
#include "calibration.h"
#include "fingerprint/matching/thresholds.h"
#include "fingerprint/matching/user_score.h"
#include "left_out.h"
#include "search_scale.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

constexpr double kTargetEqualErrorRate = 0.0071;
constexpr double kTargetRefusals = 0.035;
constexpr double kTargetComparisonsPerSecond = 200'000;

/// Owners refused by a search among all the samples of a large site, at its default level.
constexpr double kTargetSiteRefusals = 0.025;

struct Measurement {
    explicit Measurement(SampleSet loaded)
        : set(std::move(loaded)),
          verify(set, Effort::Thorough),
          search(set, Effort::RejectEarly),
          users(search, verify),
          thoroughUsers(verify, verify) {}

    SampleSet set;
    CScoreTable verify;
    CScoreTable search;

    /// As a search scores them, and by thorough comparisons alone, which the line of users is fitted to.
    CUserScoreTable users;
    CUserScoreTable thoroughUsers;
};

/// Each probe finger's threshold of the line of users at the set's site, as the engine raises it for the site's own
/// strangers (the thorough scores of its other fingers, as the engine's survey scores them).
std::vector<float> EngineSiteThresholds(const Measurement& m, float threshold) {
    return SiteThresholds(m.thoroughUsers, threshold, [](SiteLevels site) { return SiteRaise(site); });
}

/// Owners refused and strangers passing along the engine's line of users at the set's own site.
Share UserRefusals(const Measurement& m, float threshold) {
    return m.users.RefusalShare(EngineSiteThresholds(m, threshold));
}

std::size_t UserStrangersPassing(const Measurement& m, float threshold) {
    return m.thoroughUsers.StrangersPassing(EngineSiteThresholds(m, threshold));
}

/// Each stays where it was loaded, as its tables point into its set.
using Measurements = std::vector<std::reference_wrapper<const Measurement>>;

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

/// One of the two lines of thresholds: that of single comparisons, which a verification uses, and that of users of two
/// samples, which a search uses.
struct LineOfThresholds {
    std::string_view name;
    const std::vector<float>& (*strangers)(const Measurement& measurement);
    float (*threshold)(int securityLevel, std::size_t tries);

    /// The owners' attempts refused at a level, with two enrolled samples.
    double (*refusals)(const Measurement& measurement, int securityLevel);

    /// The strangers that pass the line's threshold at the set's site.
    std::size_t (*passing)(const Measurement& measurement, float threshold);

    /// Whether a search of a site holds its users to this line.
    bool servesSearches = false;
};

float UsersThreshold(int securityLevel, std::size_t tries) {
    return SearchThreshold(securityLevel, tries);
}

const LineOfThresholds kLines[] = {
    {"Comparisons", [](const Measurement& m) -> const std::vector<float>& { return m.verify.StrangerScores(); },
     Threshold,
     [](const Measurement& m, int level) { return m.verify.TwoSampleRefusals(Threshold(level, kSamplesPerFinger)); },
     [](const Measurement& m, float threshold) { return CountPassing(m.verify.StrangerScores(), threshold); }},
    {"Users of two samples of a finger",
     [](const Measurement& m) -> const std::vector<float>& { return m.thoroughUsers.StrangerScores(); }, UsersThreshold,
     [](const Measurement& m, int level) { return UserRefusals(m, UsersThreshold(level, 1)).value; },
     UserStrangersPassing, true},
};

const std::vector<float>& Strangers(const Measurement& measurement, const LineOfThresholds& line) {
    return line.strangers(measurement);
}

/// Returns the number of levels whose false matches exceed their rate.
int ReportLine(const Measurements& measurements, const LineOfThresholds& line) {
    const double strangers = Sum(measurements, [&](const Measurement& m) { return Strangers(m, line).size(); });
    fmt::print("\n{}: false matches among {} of strangers\n", line.name, strangers);
    fmt::print("{:<24}{:>8}{:>12}{:>12}{:>12}{:>12}\n", "level", "rate", "threshold", "expected", "seen", "refusals %");
    int misses = 0;
    for (int level = kLowestSecurityLevel; level <= kHighestSecurityLevel; ++level) {
        const float threshold = line.threshold(level, 1);
        const double seen = Sum(measurements, [&](const Measurement& m) { return line.passing(m, threshold); });
        const double expected = strangers * FalseMatchRate(level);
        if (level < kLowestSecurityLevel + kCheckedLevels) misses += !IsWithinRate(seen, expected);
        fmt::print("{:<24}{:>8.0e}{:>12.1f}{:>12.2g}{:>12}{:>12.2f}\n", level, FalseMatchRate(level), threshold,
                   expected, seen,
                   100 * Mean(measurements, [&](const Measurement& m) { return line.refusals(m, level); }));
    }
    return misses;
}

/// Searches among as many samples as large sites hold, as the engine scores and counts their users.
int ReportSites(const Measurements& measurements) {
    const double tried = Sum(measurements, [](const Measurement& m) { return m.users.StrangerScores().size(); });
    fmt::print("In searches, among {} users of two samples of a stranger's finger\n", tried);
    int misses = 0;
    for (const std::size_t templates : {kSiteTemplates / 100, kSiteTemplates}) {
        const std::size_t users = templates / kSamplesPerFinger;
        const float threshold = SearchThreshold(kDefaultSearchLevel, users);
        const double refusals =
            Mean(measurements, [&](const Measurement& m) { return UserRefusals(m, threshold).value; });
        const double seen = Sum(measurements, [&](const Measurement& m) { return UserStrangersPassing(m, threshold); });
        fmt::print("{:<24}{:>8.0e}{:>12.1f}{:>12.2g}{:>12}{:>12.2f}\n",
                   fmt::format("{} among {} samples", kDefaultSearchLevel, templates),
                   FalseMatchRate(kDefaultSearchLevel), threshold, tried * FalseMatchRate(kDefaultSearchLevel) / users,
                   seen, 100 * refusals);
        if (templates == kSiteTemplates) {
            fmt::print("  owners refused among {} samples: {:.2f} of the target {}%\n", templates,
                       refusals / kTargetSiteRefusals, 100 * kTargetSiteRefusals);
            misses += refusals > kTargetSiteRefusals;
            // The owner's other finger adds only stranger-like scores, so the door holds the same owners' scores to
            // the threshold of all the pairs that its users' four samples give a stranger.
            const std::size_t pairs = kSiteUsers * SamplePairs(2 * kSamplesPerFinger);
            const float doorThreshold = SearchThreshold(kDefaultSearchLevel, pairs);
            fmt::print(
                "  a door of {} users of two fingers of two samples ({} pairs), not a target: threshold {:.1f}, "
                "owners refused {:.2f}%\n",
                kSiteUsers, pairs, doorThreshold,
                100 * Mean(measurements, [&](const Measurement& m) { return UserRefusals(m, doorThreshold).value; }));
        }
    }
    return misses;
}

int ReportLevels(const Measurements& measurements) {
    int misses = 0;
    for (const LineOfThresholds& line : kLines) {
        misses += ReportLine(measurements, line);
    }
    misses += ReportSites(measurements);
    fmt::print("Levels 1 to {} may show no more false matches than expected, give or take twice its root\n",
               kCheckedLevels);
    return misses;
}

/// What the lines of thresholds are fitted to: the scores that shares of each sensor's strangers reach, and how many
/// of them pass the first levels.
void ReportTails(const Measurements& measurements, const LineOfThresholds& line) {
    constexpr double kShares[] = {1e-2, 1e-3, 1e-4, 1e-5};
    fmt::print("\n{}: scores that a share of the strangers reaches, and the strangers passing each level\n{:<16}",
               line.name, "set");
    for (const double share : kShares) {
        fmt::print("{:>10.0e}", share);
    }
    for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
        fmt::print("{:>14}", fmt::format("level {}", level));
    }
    fmt::print("\n");
    for (const Measurement& measurement : measurements) {
        const std::vector<float>& scores = Strangers(measurement, line);
        fmt::print("{:<16}", measurement.set.name);
        for (const double share : kShares) {
            fmt::print("{:>10.1f}", ScoreAtShare(scores, share));
        }
        for (int level = kLowestSecurityLevel; level < kLowestSecurityLevel + kCheckedLevels; ++level) {
            fmt::print("{:>14}", fmt::format("{} of {:.1f}", line.passing(measurement, line.threshold(level, 1)),
                                             scores.size() * FalseMatchRate(level)));
        }
        fmt::print("\n");
    }
}

/// Fits the line anew by the calibration on the tuning sets.
Calibration ReportFit(const Measurements& measurements, const LineOfThresholds& line) {
    std::vector<SetTail> sets;
    for (const Measurement& measurement : measurements) {
        SetTail& set = sets.emplace_back(measurement.set.name, Strangers(measurement, line));
        if (!line.servesSearches) continue;
        const CUserScoreTable& users = measurement.thoroughUsers;
        set.passingAtSite = [&users](std::span<const float> thresholds) { return users.StrangersPassing(thresholds); };
        set.siteThresholds = [&users](float threshold, const std::function<float(SiteLevels)>& raise) {
            return SiteThresholds(users, threshold, raise);
        };
    }
    return ReportCalibration(line.name, sets, line.threshold);
}

/// The owners refused by a search of the largest site, set by set, along the engine's line of users and along the
/// one fitted anew, so that a change that moves the strangers shows what it does for the owners once the line follows.
void ReportSiteRefusalsBySet(const Measurements& measurements, const FittedLine& fitted) {
    constexpr std::size_t kUsers = kSiteTemplates / kSamplesPerFinger;
    const float engines = SearchThreshold(kDefaultSearchLevel, kUsers);
    const float refitted = fitted.Threshold(kDefaultSearchLevel, kUsers);
    fmt::print("\nOwners refused at level {} among {} samples, by set\n{:<16}{:>22}{:>22}\n", kDefaultSearchLevel,
               kSiteTemplates, "set", fmt::format("engine's line, {:.2f}", engines),
               fmt::format("fitted line, {:.2f}", refitted));
    const auto row = [&](std::string_view name, auto refusals) {
        fmt::print("{:<16}{:>21.2f}%{:>21.2f}%\n", name,
                   100 * refusals(engines, [](SiteLevels site) { return SiteRaise(site); }),
                   100 * refusals(refitted, [&](SiteLevels site) { return fitted.Raise(site); }));
    };
    const auto refused = [](const Measurement& m, float threshold, const std::function<float(SiteLevels)>& raise) {
        return m.users.RefusalShare(SiteThresholds(m.thoroughUsers, threshold, raise)).value;
    };
    for (const Measurement& measurement : measurements) {
        row(measurement.set.name, [&](float threshold, const std::function<float(SiteLevels)>& raise) {
            return refused(measurement, threshold, raise);
        });
    }
    row("mean", [&](float threshold, const std::function<float(SiteLevels)>& raise) {
        return Mean(measurements, [&](const Measurement& m) { return refused(m, threshold, raise); });
    });
}

/// What each set's own strangers tell a site of its sensor: the scores that both shares reach among the fingers other
/// than a probe's, and how far the engine raises the line of users for them, over the probes' fingers.
void ReportSiteLevels(const Measurements& measurements) {
    fmt::print(
        "\nUsers' strangers at each set's site, fingers other than the probe's: the scores that {:g} and {:g}"
        " reach,\nand the line of users' raise, lowest and highest over the probes' fingers\n"
        "{:<16}{:>16}{:>16}{:>16}\n",
        kSiteStrangersShare, kSiteTailShare, "set", "score", "tail score", "raise");
    const auto range = [](const std::vector<SiteLevels>& levels, auto figure) {
        const auto [low, high] = std::ranges::minmax(levels | std::views::transform(figure));
        return fmt::format("{:.1f}-{:.1f}", low, high);
    };
    for (const Measurement& m : measurements) {
        const std::vector<SiteLevels>& levels = m.thoroughUsers.SiteLevels();
        fmt::print("{:<16}{:>16}{:>16}{:>16}\n", m.set.name,
                   range(levels, [](const SiteLevels& site) { return site.atShare; }),
                   range(levels, [](const SiteLevels& site) { return site.atTail; }),
                   range(levels, [](const SiteLevels& site) { return SiteRaise(site); }));
    }
}

/// The scores of the tuning sets as another build of the engine gave them, written by its --scores.
struct OtherComparison {
    std::string name;
    std::deque<CScoreTable> verify;
    std::deque<CScoreTable> search;
};

std::string ReadScores(const Path& path) {
    std::optional<std::string> listing = ReadFile(path);
    if (!listing) throw std::runtime_error("Cannot read " + path.string());
    return std::move(*listing);
}

std::deque<OtherComparison> ReadOtherComparisons(const std::vector<Path>& folders, const Measurements& tuning) {
    std::deque<OtherComparison> others;
    for (const Path& folder : folders) {
        OtherComparison& other = others.emplace_back();
        other.name = (std::filesystem::absolute(folder) / "").lexically_normal().parent_path().filename();
        for (const Measurement& measurement : tuning) {
            const Path stem = folder / measurement.set.name;
            other.verify.emplace_back(measurement.set, ReadScores(Path(stem) += ".txt"));
            other.search.emplace_back(measurement.set, ReadScores(Path(stem) += ".quick.txt"));
        }
    }
    return others;
}

int ReportLeftOut(const Measurements& tuning, const std::vector<Path>& otherFolders) {
    const std::deque<OtherComparison> others = ReadOtherComparisons(otherFolders, tuning);
    std::vector<std::string> names = {"engine"};
    for (const OtherComparison& other : others) {
        names.push_back(other.name);
    }
    std::vector<TuningSet> sets;
    for (std::size_t set = 0; set < tuning.size(); ++set) {
        const Measurement& measurement = tuning[set];
        std::vector<Scores> comparisons = {{&measurement.verify, &measurement.search}};
        for (const OtherComparison& other : others) {
            comparisons.push_back({&other.verify[set], &other.search[set]});
        }
        sets.push_back({measurement.set.name, std::move(comparisons)});
    }
    return ReportLeftOut(LeaveOneOut(sets, names), names);
}

/// The sets that nothing is chosen on, each with the engine's constants and lines: what a door's own sensor would see.
/// They are held to no target but the rate of their false matches, which the calibration checks.
void ReportUnseen(const Measurements& unseen) {
    if (unseen.empty()) return;
    const float siteThreshold = SearchThreshold(kDefaultSearchLevel, kSiteTemplates / kSamplesPerFinger);
    struct Row {
        std::string_view name;
        Share equalError;
        Share twoSamples;
        Share site;
    };
    std::vector<Row> rows;
    for (const Measurement& m : unseen) {
        rows.push_back({m.set.name, m.verify.EqualError(),
                        m.verify.TwoSampleRefusalShare(m.verify.NoFalseMatchThreshold()),
                        UserRefusals(m, siteThreshold)});
    }
    fmt::print(
        "\nThe unseen sets, measured only, with the engine's constants and lines; the noise is one standard error"
        " over\nthe fingers. A change is kept only when their means grow by no more than it.\n");
    fmt::print("{:<14}{:>16}{:>16}{:>16}\n", "unseen set", "equal error %", "2 samples %", "site refusals %");
    for (const Row& row : rows) {
        fmt::print("{:<14}{:>16}{:>16}{:>16}\n", row.name, Percent(row.equalError), Percent(row.twoSamples),
                   Percent(row.site));
    }
    fmt::print("{:<14}{:>16}{:>16}{:>16}\n", "mean",
               Percent(MeanOf(rows, [](const Row& row) { return row.equalError; })),
               Percent(MeanOf(rows, [](const Row& row) { return row.twoSamples; })),
               Percent(MeanOf(rows, [](const Row& row) { return row.site; })));
}

/// Returns the number of figures that miss their targets.
int Run(const std::vector<Path>& folders, const std::optional<Path>& scoreFolder,
        const std::vector<Path>& otherComparisons) {
    // Extracting is most of the work and is not what is measured, so the sets are read side by side.
    std::vector<std::future<SampleSet>> loading;
    for (const Path& folder : folders) {
        loading.push_back(std::async(std::launch::async, [folder] { return LoadSampleSet(folder); }));
    }
    std::deque<Measurement> loaded;
    Measurements tuning;
    Measurements unseen;
    for (std::future<SampleSet>& set : loading) {
        const Measurement& measurement = loaded.emplace_back(set.get());
        (IsTuningSet(measurement.set.name) ? tuning : unseen).emplace_back(measurement);
        if (!scoreFolder) continue;
        std::filesystem::create_directories(*scoreFolder);
        const Path stem = *scoreFolder / measurement.set.name;
        ReplaceFile(Path(stem) += ".txt", measurement.verify.Listing(), kOrdinaryFile);
        ReplaceFile(Path(stem) += ".quick.txt", measurement.search.Listing(), kOrdinaryFile);
        ReplaceFile(Path(stem) += ".samples.txt", measurement.verify.SampleListing(), kOrdinaryFile);
    }
    int misses = ReportSets(tuning);
    misses += ReportLevels(tuning);
    misses += ReportLeftOut(tuning, otherComparisons);
    ReportUnseen(unseen);
    // Tails and fits show the tuning sets first, then the unseen ones.
    Measurements measurements = tuning;
    measurements.insert(measurements.end(), unseen.begin(), unseen.end());
    for (const LineOfThresholds& line : kLines) {
        ReportTails(measurements, line);
        const Calibration calibration = ReportFit(measurements, line);
        misses += calibration.misses;
        if (!line.servesSearches) continue;
        if (calibration.line) ReportSiteRefusalsBySet(measurements, *calibration.line);
        ReportSiteLevels(measurements);
    }
    return misses;
}

}  // namespace
}  // namespace gk::bench

int main(int argc, char** argv) try {
    std::vector<gk::Path> folders(argv + 1, argv + argc);
    std::optional<gk::Path> scoreFolder;
    std::vector<gk::Path> otherComparisons;
    while (folders.size() > 2 && (folders[0] == "--scores" || folders[0] == "--choose-from")) {
        (folders[0] == "--scores" ? scoreFolder.emplace() : otherComparisons.emplace_back()) = folders[1];
        folders.erase(folders.begin(), folders.begin() + 2);
    }
    if (!folders.empty() && folders[0].string().starts_with('-')) {
        fmt::print(stderr, "Usage: bench_fingerprint [--scores DIR] [--choose-from DIR]... [SET...]\n");
        return 2;
    }
    int misses = 0;
    if (folders.empty()) {
        fmt::print("No sample set given: the accuracy is not measured.\n");
    } else {
        misses += gk::bench::Run(folders, scoreFolder, otherComparisons);
    }
    misses += gk::bench::ReportSearchAtScale();
    fmt::print("\n{} figures missed their targets\n", misses);
    return misses == 0 ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
}
