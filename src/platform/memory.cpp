#include "platform/memory.h"

#include <malloc.h>

namespace gk::inline platform {
namespace {

/// Frames of the links and their buffers are the large blocks; smaller ones come and go too often to map each.
constexpr int kLargeBlock = 1024 * 1024;

}  // namespace

void GiveLargeBlocksBackAtOnce() {
    // Setting the threshold also stops the allocator from raising it after each free of a large block.
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
}

void ReturnFreedMemory() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's allocator keeps freed memory by its own rules, and the C library's, which nothing uses then, sets
    // itself up at its first trim without a lock: two threads that trim at once for the first time crash it.
#else
    // Freed blocks stay in each thread's arena for reuse; only a trim returns their pages.
    malloc_trim(0);
#endif
}

}  // namespace gk::inline platform
