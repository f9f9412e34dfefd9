#include "ui/client/bio_bsp_loader.h"

#include <utility>

#include <dlfcn.h>

#include "platform/process.h"

namespace gk::ui {

using namespace fingerprint;

// The function's declaration gives its type and its name gives its address, without making the linker look for it.
#define HXBIO_CALL(function, ...) Call<decltype(function)>(#function, __VA_ARGS__)

template <class Function, class... Arguments>
Result CBioBSPLoader::Call(const char* name, Arguments&&... arguments) const {
    auto* const function = m_library ? reinterpret_cast<Function*>(dlsym(m_library, name)) : nullptr;
    return function ? function(std::forward<Arguments>(arguments)...) : kNotLoaded;
}

Path CBioBSPLoader::InstalledLibrary() {
    return LibraryFolder() / kLibraryFileName;
}

// The code stays mapped, because GLib keeps the types that libfprint has registered.
CBioBSPLoader::CBioBSPLoader(const Path& library) : m_library(dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE)) {
    if (m_library && HXBIO_CALL(HxBioAPI_Init, &m_engine) != HXBIO_OK) {
        m_engine = nullptr;
        dlclose(std::exchange(m_library, nullptr));
    }
}

CBioBSPLoader::~CBioBSPLoader() {
    HXBIO_CALL(HxBioAPI_Terminate, m_engine);
    if (m_library) dlclose(m_library);
}

Result CBioBSPLoader::GetInitInfo(InitInfo& info) const {
    return HXBIO_CALL(HxBioAPI_GetInitInfo, m_engine, &info);
}

Result CBioBSPLoader::SetInitInfo(const InitInfo& info) const {
    return HXBIO_CALL(HxBioAPI_SetInitInfo, m_engine, info);
}

Result CBioBSPLoader::OpenDevice(int device) const {
    return HXBIO_CALL(HxBioAPI_OpenDevice, m_engine, device);
}

Result CBioBSPLoader::CloseDevice(int device) const {
    return HXBIO_CALL(HxBioAPI_CloseDevice, m_engine, device);
}

Result CBioBSPLoader::Capture(const Observer& observer, std::string& text) const {
    FirHandle fir = nullptr;
    const Result result = HXBIO_CALL(HxBioAPI_Capture, m_engine, Purpose::Verify, &fir, kDefaultTimeout, observer);
    return result == HXBIO_OK ? TakeText(fir, text) : result;
}

Result CBioBSPLoader::Enroll(std::string_view existing, const Observer& observer, std::string& text) const {
    const FirInput input = existing;
    FirHandle fir = nullptr;
    const Result result =
        HXBIO_CALL(HxBioAPI_Enroll, m_engine, existing.empty() ? nullptr : &input, &fir, kDefaultTimeout, observer);
    return result == HXBIO_OK ? TakeText(fir, text) : result;
}

Result CBioBSPLoader::AdjustDevice(const Observer& observer) const {
    return HXBIO_CALL(HxBioAPI_AdjustDevice, m_engine, observer);
}

Result CBioBSPLoader::TakeText(FirHandle fir, std::string& text) const {
    TextFir form;
    const Result result = HXBIO_CALL(HxBioAPI_GetTextFIRFromHandle, m_engine, fir, &form);
    if (result == HXBIO_OK) {
        text = form.text;
        HXBIO_CALL(HxBioAPI_FreeTextFIR, m_engine, &form);
    }
    HXBIO_CALL(HxBioAPI_FreeFIRHandle, m_engine, fir);
    return result;
}

#undef HXBIO_CALL

}  // namespace gk::ui
