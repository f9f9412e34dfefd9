#pragma once

namespace gk::inline platform {

/// Makes every later large block a mapping of its own, which goes back to the system when it is freed. Otherwise the
/// allocator, once a large block has been freed, takes later ones from the arenas of threads, which keep them. For a
/// long-running process whose threads come and go with their connections.
void GiveLargeBlocksBackAtOnce();

/// Hands the free memory that the allocator keeps back to the system. It takes a while, so call it only where much has
/// just been freed.
void ReturnFreedMemory();

}  // namespace gk::inline platform
