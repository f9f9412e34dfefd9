#pragma once

#include <functional>
#include <utility>

namespace gk::sdk {

/// Keeps a callback or an event sink registered. Dropping it ends the calls, also from inside one of them.
class [[nodiscard]] CSubscription {
public:
    CSubscription() = default;
    explicit CSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    CSubscription(CSubscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr)) {}
    ~CSubscription() { Cancel(); }

    CSubscription& operator=(CSubscription&& other) noexcept {
        const CSubscription previous(std::exchange(m_cancel, std::exchange(other.m_cancel, nullptr)));
        return *this;
    }

    explicit operator bool() const { return static_cast<bool>(m_cancel); }

    void Cancel() {
        if (const auto cancel = std::exchange(m_cancel, nullptr)) cancel();
    }

private:
    std::function<void()> m_cancel;
};

}  // namespace gk::sdk
