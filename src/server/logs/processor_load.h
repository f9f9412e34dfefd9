#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

#include "platform/file.h"

namespace gk::server {

/// How busy the machine's processors are. The kernel counts in hundredths of a second, so a load cannot be read off in
/// an instant: one thread samples now and then, and any thread reads the result.
class CProcessorLoad {
public:
    /// The file has the form of /proc/stat.
    explicit CProcessorLoad(Path statistics) : m_statistics(std::move(statistics)) {}

    void Sample();

    /// Between the last two samples; 0 until there are two.
    int Percent() const { return m_percent; }

private:
    const Path m_statistics;
    std::int64_t m_totalTicks = 0;
    std::int64_t m_idleTicks = 0;
    std::atomic<int> m_percent = 0;
};

}  // namespace gk::server
