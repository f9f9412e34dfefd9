#pragma once

namespace gk::sdk {

/// Every live object holds the library in memory, as a server lock does. Safe on any thread.
void LockModule();
void UnlockModule();

}  // namespace gk::sdk
