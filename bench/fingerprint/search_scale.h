#pragma once

#include <cstddef>

namespace gk::bench {

// A large site, at the level that the console proposes for identification.
inline constexpr std::size_t kSiteUsers = 10'000;
inline constexpr std::size_t kSiteTemplates = 4 * kSiteUsers;
inline constexpr int kDefaultSearchLevel = 5;

/// Fills the library's index with the site's users, who have synthetic fingers, and prints what searching it costs.
void ReportSearchAtScale();

}  // namespace gk::bench
