#include "server/console_port/firmware_staging.h"

#include <algorithm>

namespace gk::server::console_port {
namespace {

bool LiesWithinItsImage(const FirmwareChunk& chunk) {
    return chunk.totalSize <= CFirmwareStaging::kMaxImageSize && !chunk.bytes.empty() &&
           chunk.offset + chunk.bytes.size() <= chunk.totalSize;
}

}  // namespace

ResultCode CFirmwareStaging::Upload(ConsoleId console, const FirmwareChunk& chunk) {
    const std::lock_guard lock(m_mutex);
    if (Excludes(console) || !LiesWithinItsImage(chunk)) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    if (chunk.offset == 0) {
        m_owner = console;
        m_totalSize = chunk.totalSize;
        m_image.clear();
    }
    if (console != m_owner || chunk.totalSize != m_totalSize) return GKSERVER_ERROR_DOWNLOADFIRMWARE;

    m_inUseUntil = m_clock.Now() + kIdleTime;
    return Continue(chunk);
}

ResultCode CFirmwareStaging::Continue(const FirmwareChunk& chunk) {
    if (chunk.offset == m_image.size()) {
        Append(m_image, chunk.bytes);
        return kOk;
    }
    const bool repeated = chunk.offset + chunk.bytes.size() <= m_image.size() &&
                          std::ranges::equal(chunk.bytes, ByteSpan(m_image).subspan(chunk.offset, chunk.bytes.size()));
    return repeated ? kOk : GKSERVER_ERROR_DOWNLOADFIRMWARE;
}

ResultCode CFirmwareStaging::Transfer(ConsoleId console, const std::function<ResultCode(ByteSpan)>& send) {
    std::unique_lock lock(m_mutex);
    if (Excludes(console)) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    if (!IsInUse() || m_image.size() != m_totalSize) return GKSERVER_ERROR_NOFIRMWARE;

    m_transferring = true;
    lock.unlock();
    const ResultCode result = send(m_image);
    lock.lock();
    m_transferring = false;
    m_inUseUntil = m_clock.Now() + kIdleTime;
    return result;
}

ResultCode CFirmwareStaging::End(ConsoleId console) {
    const std::lock_guard lock(m_mutex);
    if (Excludes(console)) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    if (console == m_owner) {
        m_owner = 0;
        m_inUseUntil = {};
        m_image = Bytes();
    }
    return kOk;
}

}  // namespace gk::server::console_port
