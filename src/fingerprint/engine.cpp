#include "fingerprint/engine.h"

#include <stdexcept>

#include <fmt/format.h>

namespace gk::fingerprint {

CEngine::CEngine() {
    EngineHandle engine = nullptr;
    Result result = HxBioAPI_Init(&engine);
    if (result == HXBIO_OK) {
        m_engine.reset(engine, HxBioAPI_Terminate);
        result = HxBioAPI_InitIndexSearchEngine(engine);
    }
    if (result != HXBIO_OK) throw std::runtime_error(fmt::format("The fingerprint engine failed with {:#x}", result));
}

Result CEngine::CreateTemplate(const FirInput& input, SharedFir& fir) const {
    FirHandle handle = nullptr;
    const Result result = HxBioAPI_CreateTemplate(Handle(), input, &handle);
    fir = Own(handle);
    return result;
}

Result CEngine::Import(const Fingers& fingers, Purpose purpose, SharedFir& fir) const {
    FirHandle handle = nullptr;
    const Result result = HxBioAPI_ImportDataToHxBioBSP(Handle(), fingers, purpose, &handle);
    fir = Own(handle);
    return result;
}

Result CEngine::ImportCaptured(ByteSpan sample, SharedFir& fir) const {
    return Import({{.samples = {Bytes(sample.begin(), sample.end())}}}, Purpose::Verify, fir);
}

Result CEngine::ImportAsText(const Fingers& fingers, std::string& text) const {
    text.clear();
    SharedFir fir;
    if (const Result result = Import(fingers, Purpose::Enroll, fir)) return result;
    TextFir form;
    if (const Result result = HxBioAPI_GetTextFIRFromHandle(Handle(), fir.get(), &form)) return result;
    text = form.text;
    return HxBioAPI_FreeTextFIR(Handle(), &form);
}

Result CEngine::Export(const FirInput& input, Fingers& fingers) const {
    fingers.clear();
    const Fingers* exported = nullptr;
    if (const Result result = HxBioAPI_ExportTemplates(Handle(), input, &exported)) return result;
    fingers = *exported;
    return HxBioAPI_FreeExportData(Handle(), exported);
}

Result CEngine::SetSecurityLevel(int level) {
    InitInfo info;
    if (const Result result = HxBioAPI_GetInitInfo(Handle(), &info)) return result;
    info.securityLevel = level;
    return HxBioAPI_SetInitInfo(Handle(), info);
}

Result CEngine::VerifyMatch(const FirInput& captured, const FirInput& stored, bool& matched) const {
    return HxBioAPI_VerifyMatch(Handle(), captured, stored, &matched);
}

Result CEngine::AddToIndex(const FirInput& input, std::uint32_t userNumber) {
    return HxBioAPI_AddFIRToIndexSearchDB(Handle(), input, userNumber);
}

Result CEngine::RemoveFromIndex(std::uint32_t userNumber) {
    return HxBioAPI_RemoveUserFromIndexSearchDB(Handle(), userNumber);
}

Result CEngine::ClearIndex() {
    return HxBioAPI_ClearIndexSearchDB(Handle());
}

Result CEngine::CountIndexedUsers(std::uint32_t& count) const {
    return HxBioAPI_GetDataCountFromIndexSearchDB(Handle(), &count);
}

Result CEngine::Identify(const FirInput& input, int securityLevel, std::uint32_t& userNumber,
                         const CandidateFilter& filter) const {
    return HxBioAPI_IdentifyDataFromIndexSearchDB(Handle(), input, securityLevel, &userNumber, filter);
}

SharedFir CEngine::Own(FirHandle fir) const {
    if (!fir) return nullptr;
    return {fir, [engine = m_engine](FirHandle handle) { HxBioAPI_FreeFIRHandle(engine.get(), handle); }};
}

}  // namespace gk::fingerprint
