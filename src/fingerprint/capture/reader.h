#pragma once

#include <functional>
#include <memory>
#include <stop_token>

#include "fingerprint/hxbio_api.h"
#include "platform/clock.h"

namespace gk::fingerprint {

/// An open fingerprint reader, through libfprint. Any thread may use it, but only one at a time.
///
/// Its events go through a GLib context of its own, which runs only inside these calls. The program's main loop is
/// therefore neither needed nor disturbed.
class CReader {
public:
    /// Counts only the readers that deliver images.
    static Result Open(int deviceId, std::unique_ptr<CReader>& reader);

    virtual ~CReader() = default;

    /// Calls `onWaiting` and waits for a finger. The image is empty when the reader asks for another try.
    virtual Result Scan(Duration timeout, const std::stop_token& cancel, const std::function<void()>& onWaiting,
                        Image& image) = 0;
};

}  // namespace gk::fingerprint
