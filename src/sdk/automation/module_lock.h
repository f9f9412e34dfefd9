#pragma once

namespace gk::sdk {

/// Every live object and every server lock holds the library in memory. Safe on any thread.
void LockModule();
void UnlockModule();

}  // namespace gk::sdk
