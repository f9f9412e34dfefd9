#pragma once

#include <ctime>

namespace gk::bench {

/// The processor time of the calling thread, which other load on the machine hardly changes.
template <class Work>
double ThreadSeconds(Work work) {
    const auto now = [] {
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
    };
    const double start = now();
    work();
    return now() - start;
}

}  // namespace gk::bench
