#include "left_out.h"

#include <cmath>
#include <future>
#include <numeric>
#include <optional>

#include <fmt/format.h>

#include "fingerprint/hxbio_api.h"
#include "fingerprint/matching/thresholds.h"
#include "search_scale.h"

namespace gk::bench {
namespace {

using fingerprint::FalseMatchRate;
using fingerprint::kLowestSecurityLevel;
using fingerprint::SecondSample;

// Targets of the means of the sets left out.
constexpr double kTargetEqualError = 0.010;
constexpr double kTargetSiteRefusals = 0.03;
constexpr double kTargetTwoSampleRefusals = 0.010;

/// The second samples that each fold chooses among: around the engine's, as far on either side as earlier choices
/// on all the sets together ranged.
constexpr float kFloors[] = {8, 9, 10};
constexpr float kWeights[] = {0.75F, 1, 1.25F, 1.5F, 1.75F, 2};

constexpr std::size_t kSiteUsersOfTwo = kSiteTemplates / fingerprint::kSamplesPerFinger;

/// A comparison, by its place among a set's, and a second sample.
struct Candidate {
    std::size_t comparison;
    SecondSample second;
};

std::vector<Candidate> Candidates(std::size_t comparisons) {
    std::vector<Candidate> candidates;
    for (std::size_t comparison = 0; comparison < comparisons; ++comparison) {
        for (const float floor : kFloors) {
            for (const float weight : kWeights) {
                candidates.push_back({comparison, {.floor = floor, .weight = weight}});
            }
        }
    }
    return candidates;
}

/// A set's users as a search scores them, and by thorough comparisons alone, which a line of users is fitted to.
struct Users {
    CUserScoreTable searched;
    CUserScoreTable thorough;
};

/// For each set, its users with each candidate's second sample.
using UsersByCandidate = std::vector<std::vector<Users>>;

UsersByCandidate ScoreUsers(std::span<const TuningSet> sets, std::span<const Candidate> candidates) {
    std::vector<std::future<std::vector<Users>>> scoring;
    for (const TuningSet& set : sets) {
        scoring.push_back(std::async(std::launch::async, [&set, candidates] {
            std::vector<Users> users;
            for (const Candidate& candidate : candidates) {
                const Scores& scores = set.comparisons.at(candidate.comparison);
                users.push_back({CUserScoreTable(*scores.search, *scores.verify, candidate.second),
                                 CUserScoreTable(*scores.verify, *scores.verify, candidate.second)});
            }
            return users;
        }));
    }
    UsersByCandidate users;
    for (std::future<std::vector<Users>>& set : scoring) {
        users.push_back(set.get());
    }
    return users;
}

Passing PassingLine(const std::vector<float>& strangers, const FittedLine& line) {
    Passing passing;
    for (int level = 0; level < kCheckedLevels; ++level) {
        passing.seen[level] =
            static_cast<double>(CountPassing(strangers, line.Threshold(kLowestSecurityLevel + level)));
        passing.expected[level] = static_cast<double>(strangers.size()) * FalseMatchRate(kLowestSecurityLevel + level);
    }
    return passing;
}

/// The same along a line of users, which each site raises for its own strangers.
Passing PassingAtSite(const CUserScoreTable& users, const FittedLine& line) {
    Passing passing;
    const auto raise = [&](fingerprint::SiteLevels site) { return line.Raise(site); };
    for (int level = 0; level < kCheckedLevels; ++level) {
        passing.seen[level] = static_cast<double>(
            users.StrangersPassing(SiteThresholds(users, line.Threshold(kLowestSecurityLevel + level), raise)));
        passing.expected[level] =
            static_cast<double>(users.StrangerScores().size()) * FalseMatchRate(kLowestSecurityLevel + level);
    }
    return passing;
}

/// The lines fitted on every set but one, and the choice they lead to.
struct Choice {
    std::size_t candidate = 0;
    FittedLine users{};
    double othersRefusals = 0;
};

std::optional<Choice> Choose(const UsersByCandidate& users, std::size_t leftOut) {
    std::optional<Choice> best;
    for (std::size_t candidate = 0; candidate < users.front().size(); ++candidate) {
        std::vector<const std::vector<float>*> tails;
        for (std::size_t set = 0; set < users.size(); ++set) {
            if (set != leftOut) tails.push_back(&users[set][candidate].thorough.StrangerScores());
        }
        const std::optional<FittedLine> line = FitLine(tails);
        if (!line) continue;
        const float threshold = line->Threshold(kDefaultSearchLevel, kSiteUsersOfTwo);
        double refusals = 0;
        for (std::size_t set = 0; set < users.size(); ++set) {
            if (set != leftOut) refusals += users[set][candidate].searched.Refusals(threshold);
        }
        refusals /= static_cast<double>(tails.size());
        if (!best || refusals < best->othersRefusals) best = Choice{candidate, *line, refusals};
    }
    return best;
}

Share RefusalsAtNoFalseMatch(const CScoreTable& table) {
    return table.TwoSampleRefusalShare(table.NoFalseMatchThreshold());
}

void PrintRule() {
    fmt::print("{}\n", std::string(172, '-'));
}

std::string Counts(const Passing& passing) {
    std::string counts;
    for (int level = 0; level < kCheckedLevels; ++level) {
        counts += fmt::format("{}{:.0f}/{:.1f}", level == 0 ? "" : " ", passing.seen[level], passing.expected[level]);
    }
    return counts;
}

/// Prints what the sets left out let through along one kind of line fitted without them, level by level, summed and
/// with each set weighing the same, and returns the levels at which either lies beyond the rate.
template <class Member>
std::vector<int> ReportLeftOutRate(const std::vector<LeftOut>& folds, std::string_view name, Member member) {
    std::vector<int> over;
    for (int level = 0; level < kCheckedLevels; ++level) {
        std::vector<double> seen;
        std::vector<double> expected;
        for (const LeftOut& fold : folds) {
            seen.push_back((fold.*member).seen[level]);
            expected.push_back((fold.*member).expected[level]);
        }
        const double seenSum = std::accumulate(seen.begin(), seen.end(), 0.0);
        const double expectedSum = std::accumulate(expected.begin(), expected.end(), 0.0);
        const ShareOfRate share = EachWeighingTheSame(seen, expected);
        const bool within = IsWithinRate(seenSum, expectedSum) && share.IsWithin();
        fmt::print(
            "{:<14}level {}: {:.0f} of {:.1f}, each set weighing the same {:.2f} of the rate, at most {:.2f}{}\n",
            level == 0 ? name : "", kLowestSecurityLevel + level, seenSum, expectedSum, share.seen, share.allowed,
            within ? "" : ": over");
        if (!within) over.push_back(kLowestSecurityLevel + level);
    }
    return over;
}

}  // namespace

std::string Percent(const Share& share) {
    return fmt::format("{:.2f} ± {:.2f}", 100 * share.value, 100 * share.noise);
}

LeftOutRun LeaveOneOut(std::span<const TuningSet> sets, std::span<const std::string> comparisons) {
    const std::vector<Candidate> candidates = Candidates(comparisons.size());
    const UsersByCandidate users = ScoreUsers(sets, candidates);
    const auto engines = std::ranges::find_if(candidates, [](const Candidate& candidate) {
        return candidate.comparison == 0 && candidate.second.floor == fingerprint::kSecondSample.floor &&
               candidate.second.weight == fingerprint::kSecondSample.weight;
    });
    LeftOutRun run;
    const float threshold = fingerprint::SearchThreshold(kDefaultSearchLevel, kSiteUsersOfTwo);
    for (std::size_t set = 0; set < sets.size(); ++set) {
        const CScoreTable& verify = *sets[set].comparisons.front().verify;
        const CUserScoreTable own = engines != candidates.end()
                                        ? users[set][engines - candidates.begin()].searched
                                        : CUserScoreTable(*sets[set].comparisons.front().search, verify);
        const CUserScoreTable& ownThorough = engines != candidates.end()
                                                 ? users[set][engines - candidates.begin()].thorough
                                                 : CUserScoreTable(verify, verify);
        const std::vector<float> site = SiteThresholds(
            ownThorough, threshold, [](fingerprint::SiteLevels levels) { return fingerprint::SiteRaise(levels); });
        run.pooled.push_back(
            {sets[set].name, verify.EqualError(), RefusalsAtNoFalseMatch(verify), own.RefusalShare(site)});
    }
    if (sets.size() < 2) return run;
    // With none left out, what the same rule chooses on all the sets: what the engine's own would be.
    if (const std::optional<Choice> onAll = Choose(users, sets.size())) {
        run.comparisonOnAll = comparisons[candidates[onAll->candidate].comparison];
        run.chosenOnAll = candidates[onAll->candidate].second;
        run.usersOnAll = onAll->users;
    }
    for (std::size_t leftOut = 0; leftOut < sets.size(); ++leftOut) {
        const std::optional<Choice> choice = Choose(users, leftOut);
        if (!choice) continue;
        const Candidate& chosen = candidates[choice->candidate];
        std::vector<const std::vector<float>*> strangers;
        for (std::size_t set = 0; set < sets.size(); ++set) {
            if (set != leftOut) strangers.push_back(&sets[set].comparisons[chosen.comparison].verify->StrangerScores());
        }
        const std::optional<FittedLine> comparisonLine = FitLine(strangers);
        if (!comparisonLine) continue;
        const CScoreTable& verify = *sets[leftOut].comparisons[chosen.comparison].verify;
        const Users& chosenUsers = users[leftOut][choice->candidate];
        run.folds.push_back(LeftOut{
            .name = sets[leftOut].name,
            .comparison = comparisons[chosen.comparison],
            .second = chosen.second,
            .comparisons = *comparisonLine,
            .users = choice->users,
            .equalError = verify.EqualError(),
            .twoSampleRefusals = RefusalsAtNoFalseMatch(verify),
            .siteRefusals = chosenUsers.searched.RefusalShare(
                SiteThresholds(chosenUsers.thorough, choice->users.Threshold(kDefaultSearchLevel, kSiteUsersOfTwo),
                               [&](fingerprint::SiteLevels site) { return choice->users.Raise(site); })),
            .comparisonsPassing = PassingLine(verify.StrangerScores(), *comparisonLine),
            .usersPassing = PassingAtSite(chosenUsers.thorough, choice->users),
        });
    }
    return run;
}

int ReportLeftOut(const LeftOutRun& run, std::span<const std::string> comparisons) {
    fmt::print(
        "\nEach tuning set left out in turn: the comparison, of {}, with the second sample of a user, of floors"
        " {} and\nweights {}, that refuses the fewest owners of a large site on the other sets, and both lines"
        " of thresholds\nfitted on them, measured on the one left out. The comparison's constants are chosen"
        " only among the builds\nwhose scores are given; the score at which a search compares a user"
        " thoroughly is not chosen again.\nRefusals with two samples are at the set's own no false match,"
        " owners refused by a search at level {} among\n{} samples, and the noise is one standard error over"
        " the fingers. The line of users rises at the set's site\nwhere the score that {:g} of its own strangers"
        " reach, fingers other than the probe's, lies less than the first\n(site) below its start, or that {:g}"
        " reach less than the second, by what the one that asks more lacks.\n",
        fmt::join(comparisons, ", "), fmt::join(kFloors, ", "), fmt::join(kWeights, ", "), kDefaultSearchLevel,
        kSiteTemplates, fingerprint::kSiteStrangersShare, fingerprint::kSiteTailShare);
    const auto row = [](auto... cells) {
        fmt::print("{:<14}{:>16}{:>16}{:>16}{:>14}{:>16}{:>32}{:>24}{:>24}\n", cells...);
    };
    row("left out", "equal error %", "2 samples %", "site refusals %", "comparison", "2nd sample", "lines (site)",
        "comparisons, levels 1-3", "users, levels 1-3");
    PrintRule();
    for (const LeftOut& fold : run.folds) {
        row(fold.name, Percent(fold.equalError), Percent(fold.twoSampleRefusals), Percent(fold.siteRefusals),
            fold.comparison, fmt::format("{:g} above {:g}", fold.second.weight, fold.second.floor),
            fmt::format("{:.1f}+{:.1f}, {:.1f}+{:.1f} ({:.1f}, {:.1f})", fold.comparisons.atLowestLevel,
                        fold.comparisons.perDecade, fold.users.atLowestLevel, fold.users.perDecade,
                        fold.users.siteAbove, fold.users.siteTailAbove),
            Counts(fold.comparisonsPassing), Counts(fold.usersPassing));
    }
    PrintRule();
    if (run.folds.empty()) {
        fmt::print("Fewer than two tuning sets given, or too few strangers: nothing is left out\n");
        return 0;
    }
    const Share equalError = MeanOf(run.folds, [](const LeftOut& fold) { return fold.equalError; });
    const Share twoSamples = MeanOf(run.folds, [](const LeftOut& fold) { return fold.twoSampleRefusals; });
    const Share site = MeanOf(run.folds, [](const LeftOut& fold) { return fold.siteRefusals; });
    fmt::print("{:<14}{:>16}{:>16}{:>16}\n", "left-out mean", Percent(equalError), Percent(twoSamples), Percent(site));
    fmt::print("{:<14}{:>16}{:>16}{:>16}\n", "pooled mean",
               Percent(MeanOf(run.pooled, [](const Pooled& set) { return set.equalError; })),
               Percent(MeanOf(run.pooled, [](const Pooled& set) { return set.twoSampleRefusals; })),
               Percent(MeanOf(run.pooled, [](const Pooled& set) { return set.siteRefusals; })));
    fmt::print("{:<14}{:>16}{:>16}{:>16}\n", "target", fmt::format("{:.2f}", 100 * kTargetEqualError),
               fmt::format("{:.2f}", 100 * kTargetTwoSampleRefusals), fmt::format("{:.2f}", 100 * kTargetSiteRefusals));
    fmt::print("The pooled row is the engine's own comparison, second sample ({:g} above {:g}) and lines.\n",
               fingerprint::kSecondSample.weight, fingerprint::kSecondSample.floor);
    if (run.chosenOnAll) {
        fmt::print(
            "On all the tuning sets the same rule chooses the comparison {}, the second sample at {:g} above {:g}"
            " and the\nline of users {:.1f} + {:.1f} a decade.\n",
            run.comparisonOnAll, run.chosenOnAll->weight, run.chosenOnAll->floor, run.usersOnAll.atLowestLevel,
            run.usersOnAll.perDecade);
    }
    // To the precision in which the figures are printed and the targets stated.
    const auto misses = [](const Share& share, double target) {
        return std::round(10'000 * share.value) > std::round(10'000 * target);
    };
    int missed = misses(equalError, kTargetEqualError) + misses(twoSamples, kTargetTwoSampleRefusals) +
                 misses(site, kTargetSiteRefusals);
    fmt::print(
        "The strangers of the sets left out along the lines fitted without them, held to each level's rate, give or"
        " take\ntwice its root, both summed and with each set weighing the same:\n");
    for (const auto& [name, member] :
         {std::pair{"comparisons", &LeftOut::comparisonsPassing}, std::pair{"users", &LeftOut::usersPassing}}) {
        const std::vector<int> over = ReportLeftOutRate(run.folds, name, member);
        if (!over.empty()) {
            fmt::print(
                "The sets left out let through more than the rate along the lines of {} fitted without them at"
                " level {}\n",
                name, fmt::join(over, ", "));
        }
        missed += static_cast<int>(over.size());
    }
    return missed;
}

}  // namespace gk::bench
