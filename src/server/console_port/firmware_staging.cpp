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
    const CLock lock(m_mutex);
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
    CUniqueLock lock(m_mutex);
    if (Excludes(console)) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    if (!IsInUse() || m_image.size() != m_totalSize) return GKSERVER_ERROR_NOFIRMWARE;

    // While it is being sent, the transfer keeps every other change of the image out.
    m_transferring = true;
    const ByteSpan image = m_image;
    lock.Unlock();
    const ResultCode result = send(image);
    lock.Lock();
    m_transferring = false;
    m_inUseUntil = m_clock.Now() + kIdleTime;
    return result;
}

ResultCode CFirmwareStaging::End(ConsoleId console) {
    const CLock lock(m_mutex);
    if (Excludes(console)) return GKSERVER_ERROR_DOWNLOADFIRMWARE;
    if (console == m_owner) {
        m_owner = 0;
        m_inUseUntil = {};
        m_image = Bytes();
    }
    return kOk;
}

}  // namespace gk::server::console_port
