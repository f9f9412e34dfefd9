#include "search_scale.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <malloc.h>

#include "fingerprint/matching/search_index.h"
#include "testkit/fingers/fingers.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

constexpr std::size_t kLargeSiteUsers = 10 * kSiteUsers;
constexpr std::uint32_t kSearches = 10;
constexpr std::size_t kSearchesAtOnce = 8;

/// The pooled targets are those of a door with eight processors: the pools that measure them have no more threads,
/// though the engine's own pool takes every processor that it may use.
constexpr std::size_t kDoorProcessors = 8;

constexpr double kTargetPooledSeconds = 0.04;
constexpr double kTargetShareOfOneCore = 0.25;
constexpr double kTargetLargePooledSeconds = 0.4;
constexpr double kTargetLargeMegabytes = 1000;
constexpr double kTargetStopSeconds = 0.01;

/// Eight searches at once on the pool take no longer than eight at once with a thread each, give or take a tenth for
/// the noise of a shared machine.
constexpr double kTargetCrowdRatio = 1.1;

double HeapMegabytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

Template Decoded(const Bytes& bytes) {
    Template impression;
    if (DecodeTemplate(bytes, impression) != HXBIO_OK) throw std::runtime_error("A synthetic template was refused");
    return impression;
}

/// User n has the fingers 2n and 2n + 1, with two samples each.
void Fill(CSearchIndex& index, std::size_t users) {
    for (std::uint32_t user = 0; user < users; ++user) {
        std::vector<Template> templates;
        for (const testkit::FingerNumber finger : {2 * user, 2 * user + 1}) {
            templates.push_back(Decoded(testkit::FingerTemplate(finger, 0)));
            templates.push_back(Decoded(testkit::FingerTemplate(finger, 1)));
        }
        if (index.Add(user, templates) != HXBIO_OK) throw std::runtime_error("The index refused a user");
    }
}

double WallSeconds(const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Strangers, who match nobody, each a different one.
std::vector<Template> Strangers(std::size_t users, std::size_t count) {
    std::vector<Template> strangers;
    for (std::uint32_t search = 0; search < count; ++search) {
        strangers.push_back(Decoded(testkit::FingerTemplate(2 * users + search)));
    }
    return strangers;
}

struct Searches {
    double missSeconds = 0;  ///< The median.
    int found = 0;
    int admitted = 0;
};

Searches Search(const CSearchIndex& index, std::size_t users) {
    Searches searches;
    std::vector<double> misses;
    for (const Template& stranger : Strangers(users, kSearches)) {
        std::uint32_t user = 0;
        misses.push_back(WallSeconds(
            [&] { searches.admitted += index.Identify({stranger}, kDefaultSearchLevel, {}, user) == HXBIO_OK; }));
    }
    for (std::uint32_t search = 0; search < kSearches; ++search) {
        const std::uint32_t owner = search * (users / kSearches) + search;
        std::uint32_t user = 0;
        const Template probe = Decoded(testkit::FingerTemplate(2 * owner + search % 2));
        searches.found += index.Identify({probe}, kDefaultSearchLevel, {}, user) == HXBIO_OK && user == owner;
    }
    std::ranges::nth_element(misses, misses.begin() + misses.size() / 2);
    searches.missSeconds = misses[misses.size() / 2];
    return searches;
}

/// The time that so many misses take when they all start at once.
double SearchAtOnce(const CSearchIndex& index, std::size_t users) {
    const std::vector<Template> strangers = Strangers(users, kSearchesAtOnce);
    return WallSeconds([&] {
        std::vector<std::jthread> threads;
        for (const Template& stranger : strangers) {
            threads.emplace_back([&] {
                std::uint32_t user = 0;
                index.Identify({stranger}, kDefaultSearchLevel, {}, user);
            });
        }
    });
}

struct Stops {
    double medianSeconds = 0;
    double longestSeconds = 0;
};

/// The time from a filter's answer to stop, given halfway through the index, until the search returns.
Stops StopHalfway(const CSearchIndex& index, std::size_t users) {
    const auto halfway = static_cast<std::uint32_t>(users / 2);
    std::vector<double> waits;
    for (const Template& stranger : Strangers(users, kSearches)) {
        std::chrono::steady_clock::time_point stopped;
        const CandidateFilter filter = [&](std::uint32_t user) {
            if (user != halfway) return CandidateAction::Compare;
            stopped = std::chrono::steady_clock::now();
            return CandidateAction::Stop;
        };
        std::uint32_t user = 0;
        if (index.Identify({stranger}, kDefaultSearchLevel, filter, user) != HXBIO_ERROR_IDENTIFY_STOP) {
            throw std::runtime_error("A search that its filter stopped did not say so");
        }
        waits.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count());
    }
    std::ranges::sort(waits);
    return {.medianSeconds = waits[waits.size() / 2], .longestSeconds = waits.back()};
}

/// 1 when a figure that is given as a share of its target misses it.
int Misses(double shareOfTarget) {
    return shareOfTarget > 1 ? 1 : 0;
}

void PrintSearches(std::string_view name, const Searches& searches) {
    fmt::print("  {:<28} miss {:.3f} s; of {} each, {} owners found and {} strangers admitted\n", name,
               searches.missSeconds, kSearches, searches.found, searches.admitted);
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string load;
    file >> load;
    return load;
}

}  // namespace

int ReportSearchAtScale() {
    int misses = 0;
    const std::size_t poolThreads = std::min(kDoorProcessors, UsableProcessors());
    fmt::print(
        "\nSites of users with four synthetic samples each, level {}, pool of {} threads of the {} processors "
        "usable, load {}\n",
        kDefaultSearchLevel, poolThreads, UsableProcessors(), LoadAverage());
    {
        CSearchIndex oneCore(1);
        CSearchIndex pooled(poolThreads);
        Fill(oneCore, kSiteUsers);
        Fill(pooled, kSiteUsers);
        fmt::print("{} users\n", kSiteUsers);
        const Searches alone = Search(oneCore, kSiteUsers);
        const Searches spread = Search(pooled, kSiteUsers);
        PrintSearches("one thread", alone);
        PrintSearches("pool", spread);
        const double share = spread.missSeconds / alone.missSeconds;
        fmt::print("  pooled miss: {:.2f} of the target {} s; {:.3f} of one thread, {:.2f} of the target {}\n",
                   spread.missSeconds / kTargetPooledSeconds, kTargetPooledSeconds, share,
                   share / kTargetShareOfOneCore, kTargetShareOfOneCore);
        misses += Misses(spread.missSeconds / kTargetPooledSeconds) + Misses(share / kTargetShareOfOneCore);

        const double crowdAlone = SearchAtOnce(oneCore, kSiteUsers);
        const double crowdSpread = SearchAtOnce(pooled, kSiteUsers);
        const double crowdRatio = crowdSpread / crowdAlone;
        fmt::print(
            "  {} misses at once: {:.3f} s with a thread each, {:.3f} s on the pool; {:.2f}, {:.2f} of the target {}\n",
            kSearchesAtOnce, crowdAlone, crowdSpread, crowdRatio, crowdRatio / kTargetCrowdRatio, kTargetCrowdRatio);
        misses += Misses(crowdRatio / kTargetCrowdRatio);

        const Stops stops = StopHalfway(pooled, kSiteUsers);
        fmt::print(
            "  stopped by the filter halfway: returns {:.2f} ms after, at most {:.2f} ms, {:.2f} of the target "
            "{} ms\n",
            1e3 * stops.medianSeconds, 1e3 * stops.longestSeconds, stops.longestSeconds / kTargetStopSeconds,
            1e3 * kTargetStopSeconds);
        misses += Misses(stops.longestSeconds / kTargetStopSeconds);

        // What a change costs beside the searches: the survey of the site's strangers that follows it, at the lowest
        // priority, on a thread of its own (search_index.h).
        const std::vector<Template> last = {Decoded(testkit::FingerTemplate(0, 0))};
        if (pooled.Remove(0) != HXBIO_OK || pooled.Add(0, last) != HXBIO_OK) {
            throw std::runtime_error("The index refused a change");
        }
        const double surveySeconds = WallSeconds([&] { pooled.AwaitSurvey(); });
        fmt::print("  the survey of the site's strangers after a change: {:.2f} s, the line of users raised {:.2f}\n",
                   surveySeconds, pooled.SiteRaise());
    }
    malloc_trim(0);
    const double heapBefore = HeapMegabytes();
    CSearchIndex large(poolThreads);
    Fill(large, kLargeSiteUsers);
    const double megabytes = HeapMegabytes() - heapBefore;
    fmt::print("{} users\n", kLargeSiteUsers);
    const Searches spread = Search(large, kLargeSiteUsers);
    PrintSearches("pool", spread);
    fmt::print("  pooled miss: {:.2f} of the target {} s; memory {:.0f} MB, {:.2f} of the target\n",
               spread.missSeconds / kTargetLargePooledSeconds, kTargetLargePooledSeconds, megabytes,
               megabytes / kTargetLargeMegabytes);
    misses += Misses(spread.missSeconds / kTargetLargePooledSeconds) + Misses(megabytes / kTargetLargeMegabytes);
    return misses;
}

}  // namespace gk::bench
