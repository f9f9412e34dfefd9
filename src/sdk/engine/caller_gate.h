#pragma once

#include <atomic>
#include <thread>
#include <utility>

namespace gk::sdk {

/// Lets the calls of one thread at a time into a top object and its children.
///
/// The objects belong to one thread. A caller that breaks that rule gets its call refused, rather than two requests
/// that share one socket and one wait. A call that an event sink makes from inside a running one is on the same thread
/// and is let in; the link itself refuses it if it would send.
class CCallerGate {
public:
    /// Held for the length of a call. False when another thread is inside.
    class CEntry {
    public:
        CEntry(CEntry&& other) noexcept : m_gate(std::exchange(other.m_gate, nullptr)), m_admitted(other.m_admitted) {}
        CEntry(const CEntry&) = delete;
        CEntry& operator=(const CEntry&) = delete;
        ~CEntry() {
            if (m_gate) m_gate->m_owner.store(std::thread::id(), std::memory_order_release);
        }

        explicit operator bool() const { return m_admitted; }

    private:
        friend class CCallerGate;
        CEntry(CCallerGate* gate, bool admitted) : m_gate(gate), m_admitted(admitted) {}

        CCallerGate* m_gate;  ///< Only in the outermost call, which opens the gate again.
        bool m_admitted;
    };

    CEntry Enter() {
        const std::thread::id me = std::this_thread::get_id();
        std::thread::id inside;
        if (m_owner.compare_exchange_strong(inside, me, std::memory_order_acquire)) return {this, true};
        return {nullptr, inside == me};
    }

    /// Whether a call of another thread is inside at this moment. It may have ended, or another begun, by the time the
    /// answer is used, so it only serves to leave alone what such a call owns.
    bool IsHeldElsewhere() const {
        const std::thread::id inside = m_owner.load(std::memory_order_acquire);
        return inside != std::thread::id() && inside != std::this_thread::get_id();
    }

private:
    std::atomic<std::thread::id> m_owner;
};

}  // namespace gk::sdk
