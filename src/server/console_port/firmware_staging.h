#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/bytes.h"
#include "platform/clock.h"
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
    ResultCode Upload(ConsoleId console, const FirmwareChunk& chunk);

    /// Hands the complete image to `send`, during which nobody can change it. `GKSERVER_ERROR_NOFIRMWARE` without one.
    ResultCode Transfer(ConsoleId console, const std::function<ResultCode(ByteSpan image)>& send);

    /// Frees the console's image.
    ResultCode End(ConsoleId console);

private:
    bool IsInUse() const { return m_transferring || m_clock.Now() < m_inUseUntil; }
    bool Excludes(ConsoleId console) const { return m_transferring || (IsInUse() && console != m_owner); }
    ResultCode Continue(const FirmwareChunk& chunk);

    const CClock& m_clock;
    std::mutex m_mutex;
    ConsoleId m_owner = 0;
    TimePoint m_inUseUntil;
    bool m_transferring = false;
    std::uint32_t m_totalSize = 0;
    Bytes m_image;  // Grows with what has arrived, never with what was announced.
};

}  // namespace gk::server::console_port
