#pragma once

#include <cstdint>
#include <functional>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/mutex.h"
#include "protocol/console_requests.h"
#include "protocol/result_codes.h"
#include "server/core/operation_gates.h"

namespace gk::server::console_port {

struct FirmwareChunk {
    std::uint32_t totalSize = 0;
    std::uint32_t offset = 0;
    ByteSpan bytes;
};

/// The one firmware image that a console has uploaded for terminals. Any thread may call it.
///
/// The image belongs to the console that began it. Every other console gets `GKSERVER_ERROR_DOWNLOADFIRMWARE` until the
/// owner ends the update or has been silent for `kIdleTime`.
class CFirmwareStaging {
public:
    static constexpr std::uint32_t kMaxImageSize = kMaxFirmwareImageSize;
    static constexpr Duration kIdleTime = std::chrono::seconds(5);

    explicit CFirmwareStaging(const CClock& clock) : m_clock(clock) {}

    /// Offset 0 begins an image. Any other chunk must continue it or repeat what it holds. A chunk that is refused
    /// changes nothing.
    ResultCode Upload(ConsoleId console, const FirmwareChunk& chunk) GK_EXCLUDES(m_mutex);

    /// Hands the complete image to `send`, during which nobody can change it. `GKSERVER_ERROR_NOFIRMWARE` without one.
    ResultCode Transfer(ConsoleId console, const std::function<ResultCode(ByteSpan image)>& send) GK_EXCLUDES(m_mutex);

    /// Frees the console's image.
    ResultCode End(ConsoleId console) GK_EXCLUDES(m_mutex);

private:
    bool IsInUse() const GK_REQUIRES(m_mutex) { return m_transferring || m_clock.Now() < m_inUseUntil; }
    bool Excludes(ConsoleId console) const GK_REQUIRES(m_mutex) {
        return m_transferring || (IsInUse() && console != m_owner);
    }
    ResultCode Continue(const FirmwareChunk& chunk) GK_REQUIRES(m_mutex);

    const CClock& m_clock;
    CMutex m_mutex;
    ConsoleId m_owner GK_GUARDED_BY(m_mutex) = 0;
    TimePoint m_inUseUntil GK_GUARDED_BY(m_mutex);
    bool m_transferring GK_GUARDED_BY(m_mutex) = false;
    std::uint32_t m_totalSize GK_GUARDED_BY(m_mutex) = 0;
    Bytes m_image GK_GUARDED_BY(m_mutex);  // Grows with what has arrived, never with what was announced.
};

}  // namespace gk::server::console_port
