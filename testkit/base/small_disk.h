#pragma once

#include <cstddef>
#include <string>

#include "platform/file.h"

namespace gk::testkit {

/// Gives this process and the programs that it starts a private view of the mounts, in which a new folder in the
/// temporary folder is a new and empty file system of that many bytes, and becomes their temporary folder: temporary
/// homes fill it. Call it before any thread starts. Nothing changes when the system allows no private mounts; the text
/// then says why.
[[nodiscard]] bool UseSmallTemporaryDisk(std::size_t bytes, std::string& whyNot);

/// Fills the file system of a folder to the last byte, and frees it again when asked or destroyed.
class CDiskFiller {
public:
    explicit CDiskFiller(const Path& folder) : m_file(folder / "filler") {}
    CDiskFiller(const CDiskFiller&) = delete;
    CDiskFiller& operator=(const CDiskFiller&) = delete;
    ~CDiskFiller() { Free(); }

    void Fill();
    void Free();

private:
    Path m_file;
};

}  // namespace gk::testkit
