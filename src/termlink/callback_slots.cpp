#include "termlink/callback_slots.h"

namespace gk::termlink {
namespace {

template <class Table>
bool Replace(Table& stored, std::int32_t group, const void* table) {
    if (group != Table::kGroup || !table) return false;
    stored = *static_cast<const Table*>(table);
    return true;
}

}  // namespace

void CCallbackRegistry::Register(void* user, std::int32_t group, const void* table) {
    const CLock lock(m_mutex);
    m_slots.user = user;
    Replace<GKCOMEventCallbacks>(m_slots, group, table);
    Replace<GKCOMImageCallbacks>(m_slots, group, table);
    Replace<GKCOMLoginCallbacks2>(m_slots, group, table);
    Replace<GKCOMMenuCallbacks>(m_slots, group, table);
    Replace<GKCOMProgressCallbacks>(m_slots, group, table);
    if (GKCOMLoginCallbacks login; Replace(login, group, table)) {
        m_slots.OnTerminalLogin = login.OnTerminalLogin;
        m_slots.OnTerminalStatus = login.OnTerminalStatus;
    }
}

CallbackSlots CCallbackRegistry::Slots() const {
    const CLock lock(m_mutex);
    return m_slots;
}

}  // namespace gk::termlink
