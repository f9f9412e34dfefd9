#pragma once

#include <cstdio>
#include <exception>

namespace gk::inline platform {

/// Runs one piece of a service thread's work. A failure is written to standard error and costs only that piece, where
/// an exception that left the thread would end the program.
template <class Work>
void Contain(const char* what, Work&& work) {
    try {
        work();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s failed: %s\n", what, error.what());
    }
}

}  // namespace gk::inline platform
