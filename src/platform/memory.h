#pragma once

namespace gk::inline platform {

/// Hands the free memory that the allocator keeps back to the system. It takes a while, so call it only where much has
/// just been freed.
void ReturnFreedMemory();

}  // namespace gk::inline platform
