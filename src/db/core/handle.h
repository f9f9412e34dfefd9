#pragma once

#include <atomic>
#include <cstdint>

namespace gk::db {

/// Handles are numbers that are never used twice, so a closed one cannot come to mean something else.
template <class Handle>
Handle NewHandle() {
    static std::atomic<std::uintptr_t> last = 0;
    return reinterpret_cast<Handle>(++last);  // NOLINT(performance-no-int-to-ptr): it is never followed.
}

}  // namespace gk::db
