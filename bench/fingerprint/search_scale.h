#pragma once

#include <cstddef>

namespace gk::bench {

// A large site, at the level that the console proposes for identification.
inline constexpr std::size_t kSiteUsers = 10'000;
inline constexpr std::size_t kSiteTemplates = 4 * kSiteUsers;
inline constexpr int kDefaultSearchLevel = 5;

/// Fills indexes with sites of users who have synthetic fingers, prints what searching them costs with one thread and
/// with a pool of a door's eight processors, and how soon a search that its filter stops returns, and returns the
/// number of figures that miss their targets.
int ReportSearchAtScale();

}  // namespace gk::bench
