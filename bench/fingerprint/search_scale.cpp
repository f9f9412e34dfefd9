#include "search_scale.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include <malloc.h>

#include "fingerprint/engine.h"
#include "testkit/fingers/fingers.h"
#include "thread_time.h"

namespace gk::bench {
namespace {

using namespace fingerprint;

constexpr std::uint32_t kSearches = 20;
constexpr double kTargetSeconds = 0.4;
constexpr double kTargetMegabytes = 200;

double HeapMegabytes() {
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

/// Returns the seconds that the library took.
double Fill(CEngine& engine) {
    double seconds = 0;
    for (std::uint32_t user = 0; user < kSiteUsers; ++user) {
        const std::string text = testkit::EnrolledText({2 * user, 2 * user + 1});
        seconds += ThreadSeconds([&] {
            if (engine.AddToIndex(text, user) != HXBIO_OK) throw std::runtime_error("The index refused a user");
        });
    }
    return seconds;
}

}  // namespace

void ReportSearchAtScale() {
    const double heapBefore = HeapMegabytes();
    CEngine engine;
    const double loadSeconds = Fill(engine);
    const double megabytes = HeapMegabytes() - heapBefore;

    int found = 0;
    int admitted = 0;
    double missSeconds = 0;
    for (std::uint32_t search = 0; search < kSearches; ++search) {
        const std::uint32_t owner = search * (kSiteUsers / kSearches);
        std::uint32_t user = 0;
        found +=
            engine.Identify(testkit::CapturedText(2 * owner), kDefaultSearchLevel, user) == HXBIO_OK && user == owner;
        const std::string stranger = testkit::CapturedText(2 * kSiteUsers + search);
        missSeconds +=
            ThreadSeconds([&] { admitted += engine.Identify(stranger, kDefaultSearchLevel, user) == HXBIO_OK; });
    }
    missSeconds /= kSearches;

    fmt::print("\n{} users with four synthetic samples each, level {}\n", kSiteUsers, kDefaultSearchLevel);
    fmt::print("  loading    {:.2f} s\n", loadSeconds);
    fmt::print("  full miss  {:.3f} s, {:.2f} of the target\n", missSeconds, missSeconds / kTargetSeconds);
    fmt::print("  memory     {:.0f} MB, {:.2f} of the target\n", megabytes, megabytes / kTargetMegabytes);
    fmt::print("  of {} each, {} owners found and {} strangers admitted\n", kSearches, found, admitted);
}

}  // namespace gk::bench
