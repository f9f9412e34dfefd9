#include "server/logs/processor_load.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <numeric>
#include <string>

namespace gk::server {

void CProcessorLoad::Sample() {
    // The first line sums all processors: user, nice, system, idle, iowait, irq, softirq and steal.
    constexpr std::size_t kIdle = 3;
    constexpr std::size_t kWaitingForDisk = 4;
    std::array<std::int64_t, 8> ticks{};
    std::string label;
    std::ifstream file(m_statistics);
    file >> label;
    for (std::int64_t& value : ticks) {
        file >> value;
    }

    const std::int64_t total = std::accumulate(ticks.begin(), ticks.end(), std::int64_t{0});
    const std::int64_t idle = ticks[kIdle] + ticks[kWaitingForDisk];
    const bool comparable = file && m_totalTicks > 0 && total > m_totalTicks;
    const double idleShare = comparable ? static_cast<double>(idle - m_idleTicks) / (total - m_totalTicks) : 1.0;
    m_percent = std::clamp(static_cast<int>(std::lround(100 * (1 - idleShare))), 0, 100);
    m_totalTicks = total;
    m_idleTicks = idle;
}

}  // namespace gk::server
