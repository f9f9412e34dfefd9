#pragma once

#include <filesystem>
#include <string>

#include "fingerprint/hxbio_api.h"
#include "testkit/base/temp_home.h"
#include "testkit/fingers/fingers.h"

namespace gk::testkit {

/// A fingerprint reader without hardware: it feeds libfprint's virtual image driver.
///
/// While it exists, `HxBioAPI_OpenDevice` finds it, in this process and in the programs that this process starts. It
/// changes the environment, so create it before any thread starts, and only one at a time.
class CVirtualReader {
public:
    CVirtualReader();
    CVirtualReader(const CVirtualReader&) = delete;
    CVirtualReader& operator=(const CVirtualReader&) = delete;
    ~CVirtualReader();

    /// Lays a finger on the reader. Call it once for each `CaptureStep::PlaceFinger`, from the observer itself or later
    /// from any thread: like a real reader, it loses a finger that nobody waits for. Does not block. Throws
    /// `std::system_error` when the reader is not open.
    void Present(const fingerprint::Image& image) const;
    void Present(FingerNumber finger, int impression = kFreshImpression) const;

private:
    std::filesystem::path SocketPath() const;

    CTempHome m_folder;
};

}  // namespace gk::testkit
