#pragma once

#include <cstdint>

#include "platform/mutex.h"
#include "termlink/terminal_callbacks.h"

namespace gk::termlink {

/// Everything that the host has registered. Group 3 is not stored as a table, as its status slot is that of group 4.
struct CallbackSlots : GKCOMEventCallbacks,
                       GKCOMImageCallbacks,
                       GKCOMLoginCallbacks2,
                       GKCOMMenuCallbacks,
                       GKCOMProgressCallbacks {
    LoginCallback<GKTerminalLogin> OnTerminalLogin = nullptr;
    void* user = nullptr;
};

/// Hands out copies, so that a registration never races with a terminal's thread.
class CCallbackRegistry {
public:
    void Register(void* user, std::int32_t group, const void* table);
    CallbackSlots Slots() const;

private:
    mutable CMutex m_mutex;
    CallbackSlots m_slots GK_GUARDED_BY(m_mutex);
};

}  // namespace gk::termlink
