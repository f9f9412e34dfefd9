#pragma once

#include <string>

#include "fingerprint/hxbio_api.h"
#include "platform/file.h"

namespace gk::ui {

/// The fingerprint library, bound by name so that a program also starts where it or libfprint is missing. Without it
/// every member fails with `kNotLoaded`.
class CBioBSPLoader {
public:
    using Result = fingerprint::Result;
    using Observer = fingerprint::CaptureObserver;

    static constexpr Result kNotLoaded = 0xFFFFFFFF;

    /// Where the library is installed, seen from the running program.
    static Path InstalledLibrary();

    explicit CBioBSPLoader(const Path& library);
    CBioBSPLoader(const CBioBSPLoader&) = delete;
    CBioBSPLoader& operator=(const CBioBSPLoader&) = delete;
    ~CBioBSPLoader();

    bool IsLoaded() const { return m_engine != nullptr; }

    Result GetInitInfo(fingerprint::InitInfo& info) const;
    Result SetInitInfo(const fingerprint::InitInfo& info) const;
    Result OpenDevice(int device) const;
    Result CloseDevice(int device) const;

    /// These three block, so they belong on a worker thread. `text` is written only on success.
    Result Capture(const Observer& observer, std::string& text) const;
    Result Enroll(std::string_view existing, const Observer& observer, std::string& text) const;
    Result AdjustDevice(const Observer& observer) const;

private:
    template <class Function, class... Arguments>
    Result Call(const char* name, Arguments&&... arguments) const;

    /// Frees the handle.
    Result TakeText(fingerprint::FirHandle fir, std::string& text) const;

    void* m_library = nullptr;
    fingerprint::EngineHandle m_engine = nullptr;
};

}  // namespace gk::ui
