#include "platform/memory.h"

#include <malloc.h>

namespace gk::inline platform {

void ReturnFreedMemory() {
    // The allocator keeps freed blocks of every thread's arena for reuse, and blocks above its threshold come from
    // those arenas too once a large one has been freed; only a trim returns their pages.
    malloc_trim(0);
}

}  // namespace gk::inline platform
