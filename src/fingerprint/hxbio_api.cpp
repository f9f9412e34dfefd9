#include "fingerprint/hxbio_api.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "fingerprint/capture/capture_session.h"
#include "fingerprint/capture/reader.h"
#include "fingerprint/format/record.h"
#include "fingerprint/matching/matcher.h"
#include "fingerprint/matching/search_index.h"
#include "fingerprint/matching/thresholds.h"
#include "platform/mutex.h"

namespace gk::fingerprint {

/// Holds only templates that have been checked, and keeps them packed: a server has one handle for each user.
struct Fir {
    Fingers fingers;
};

struct Engine {
    InitInfo Settings() const {
        const CLock lock(settingsMutex);
        return settings;
    }

    mutable CMutex settingsMutex;
    InitInfo settings GK_GUARDED_BY(settingsMutex);

    std::atomic<bool> hasIndex = false;
    CSearchIndex index;

    CMutex readerMutex;  ///< Held for the whole of a capture.
    std::unique_ptr<CReader> reader GK_GUARDED_BY(readerMutex);
};

namespace {

constexpr int kMaxFingersForEnroll = 2;

/// Runs the body of an export, once the engine and the pointers for its results are known to be there.
template <class Body>
Result Guarded(EngineHandle engine, std::initializer_list<const void*> outputs, Body body) noexcept {
    if (!engine) return HXBIO_ERROR_INVALID_HANDLE;
    if (std::ranges::count(outputs, nullptr) > 0) return HXBIO_ERROR_INVALID_PARAMETER;
    try {
        return body();
    } catch (...) {
        return HXBIO_ERROR_INTERNAL;
    }
}

template <class Body>
Result WithIndex(EngineHandle engine, std::initializer_list<const void*> outputs, Body body) noexcept {
    return Guarded(engine, outputs,
                   [&] { return engine->hasIndex ? body(engine->index) : HXBIO_ERROR_INDEX_NOT_READY; });
}

template <class Body>
Result WithSession(Engine& engine, int timeoutMs, const CaptureObserver& observer, Body body) {
    if (timeoutMs == kDefaultTimeout) timeoutMs = engine.Settings().captureTimeoutMs;
    if (timeoutMs <= 0) return HXBIO_ERROR_INVALID_PARAMETER;
    const CLock lock(engine.readerMutex);
    if (!engine.reader) return HXBIO_ERROR_DEVICE_NOT_OPEN;
    CCaptureSession session(*engine.reader, observer, Duration(timeoutMs));
    return body(session);
}

struct CheckedInput {
    Fingers fingers;
    std::vector<Template> templates;
};

Result Read(const FirInput& input, CheckedInput& checked) {
    if (const FirHandle* handle = std::get_if<FirHandle>(&input)) {
        if (!*handle) return HXBIO_ERROR_INVALID_HANDLE;
        checked.fingers = (*handle)->fingers;
    } else {
        checked.fingers = FingersFromText(std::get<std::string_view>(input)).value_or(Fingers());
    }
    return DecodeFingers(checked.fingers, checked.templates);
}

Result HandOut(Fingers fingers, FirHandle* fir) {
    *fir = new Fir{std::move(fingers)};
    return HXBIO_OK;
}

bool AnyMatch(const std::vector<Template>& captured, const std::vector<Template>& stored, int securityLevel) {
    const float threshold = Threshold(securityLevel, captured.size() * stored.size());
    const std::vector<CMatcher> matchers(captured.begin(), captured.end());
    return std::ranges::any_of(stored, [&](const Template& impression) {
        const PreparedTemplate prepared = Prepare(impression);
        return std::ranges::any_of(
            matchers, [&](const CMatcher& matcher) { return matcher.Score(prepared, Effort::Thorough) >= threshold; });
    });
}

}  // namespace

Result HxBioAPI_Init(EngineHandle* engine) {
    if (!engine) return HXBIO_ERROR_INVALID_PARAMETER;
    *engine = new (std::nothrow) Engine;
    return *engine ? HXBIO_OK : HXBIO_ERROR_INTERNAL;
}

Result HxBioAPI_Terminate(EngineHandle engine) {
    return Guarded(engine, {}, [&] {
        delete engine;
        return HXBIO_OK;
    });
}

Result HxBioAPI_GetInitInfo(EngineHandle engine, InitInfo* info) {
    return Guarded(engine, {info}, [&] {
        *info = engine->Settings();
        return HXBIO_OK;
    });
}

Result HxBioAPI_SetInitInfo(EngineHandle engine, const InitInfo& info) {
    return Guarded(engine, {}, [&] {
        if (info.maxFingersForEnroll < 1 || info.maxFingersForEnroll > kMaxFingersForEnroll ||
            info.captureTimeoutMs <= 0 || !IsSecurityLevel(info.securityLevel)) {
            return HXBIO_ERROR_INVALID_PARAMETER;
        }
        const CLock lock(engine->settingsMutex);
        engine->settings = info;
        return HXBIO_OK;
    });
}

Result HxBioAPI_CreateTemplate(EngineHandle engine, const FirInput& input, FirHandle* fir) {
    return Guarded(engine, {fir}, [&] {
        *fir = nullptr;
        CheckedInput checked;
        if (const Result result = Read(input, checked)) return result;
        return HandOut(std::move(checked.fingers), fir);
    });
}

Result HxBioAPI_ImportDataToHxBioBSP(EngineHandle engine, const Fingers& fingers, Purpose purpose, FirHandle* fir) {
    return Guarded(engine, {fir}, [&] {
        *fir = nullptr;
        std::vector<Template> templates;
        if (const Result result = DecodeFingers(fingers, templates)) return result;
        if (purpose == Purpose::Verify && templates.size() != 1) return HXBIO_ERROR_INVALID_PARAMETER;
        return HandOut(fingers, fir);
    });
}

Result HxBioAPI_FreeFIRHandle(EngineHandle engine, FirHandle fir) {
    return Guarded(engine, {}, [&] {
        delete fir;
        return HXBIO_OK;
    });
}

Result HxBioAPI_ExportTemplates(EngineHandle engine, const FirInput& input, const Fingers** fingers) {
    return Guarded(engine, {fingers}, [&] {
        *fingers = nullptr;
        CheckedInput checked;
        if (const Result result = Read(input, checked)) return result;
        *fingers = new Fingers(std::move(checked.fingers));
        return HXBIO_OK;
    });
}

Result HxBioAPI_FreeExportData(EngineHandle engine, const Fingers* fingers) {
    return Guarded(engine, {}, [&] {
        delete fingers;
        return HXBIO_OK;
    });
}

Result HxBioAPI_GetTextFIRFromHandle(EngineHandle engine, FirHandle fir, TextFir* text) {
    return Guarded(engine, {text}, [&] {
        *text = {};
        if (!fir) return HXBIO_ERROR_INVALID_HANDLE;
        const std::string form = FingersToText(fir->fingers);
        if (form.size() > kMaxTextLength) return HXBIO_ERROR_INVALID_DATA;
        auto copy = std::make_unique<char[]>(form.size() + 1);
        std::ranges::copy(form, copy.get());
        text->text = copy.release();
        return HXBIO_OK;
    });
}

Result HxBioAPI_FreeTextFIR(EngineHandle engine, TextFir* text) {
    return Guarded(engine, {text}, [&] {
        delete[] std::exchange(text->text, nullptr);
        return HXBIO_OK;
    });
}

Result HxBioAPI_VerifyMatch(EngineHandle engine, const FirInput& captured, const FirInput& stored, bool* matched) {
    if (matched) *matched = false;
    return Guarded(engine, {matched}, [&] {
        CheckedInput probe;
        CheckedInput reference;
        if (const Result result = Read(captured, probe)) return result;
        if (const Result result = Read(stored, reference)) return result;
        *matched = AnyMatch(probe.templates, reference.templates, engine->Settings().securityLevel);
        return HXBIO_OK;
    });
}

Result HxBioAPI_InitIndexSearchEngine(EngineHandle engine) {
    return Guarded(engine, {}, [&] {
        engine->hasIndex = true;
        return HXBIO_OK;
    });
}

Result HxBioAPI_ClearIndexSearchDB(EngineHandle engine) {
    return WithIndex(engine, {}, [](CSearchIndex& index) {
        index.Clear();
        return HXBIO_OK;
    });
}

Result HxBioAPI_AddFIRToIndexSearchDB(EngineHandle engine, const FirInput& input, std::uint32_t userNumber) {
    return WithIndex(engine, {}, [&](CSearchIndex& index) {
        CheckedInput checked;
        if (const Result result = Read(input, checked)) return result;
        return index.Add(userNumber, checked.templates);
    });
}

Result HxBioAPI_RemoveUserFromIndexSearchDB(EngineHandle engine, std::uint32_t userNumber) {
    return WithIndex(engine, {}, [&](CSearchIndex& index) { return index.Remove(userNumber); });
}

Result HxBioAPI_GetDataCountFromIndexSearchDB(EngineHandle engine, std::uint32_t* count) {
    return WithIndex(engine, {count}, [&](const CSearchIndex& index) {
        *count = static_cast<std::uint32_t>(index.UserCount());
        return HXBIO_OK;
    });
}

Result HxBioAPI_IdentifyDataFromIndexSearchDB(EngineHandle engine, const FirInput& input, int securityLevel,
                                              std::uint32_t* userNumber, const CandidateFilter& filter) {
    return WithIndex(engine, {userNumber}, [&](const CSearchIndex& index) {
        *userNumber = 0;
        if (!IsSecurityLevel(securityLevel)) return HXBIO_ERROR_INVALID_PARAMETER;
        CheckedInput checked;
        if (const Result result = Read(input, checked)) return result;
        return index.Identify(checked.templates, securityLevel, filter, *userNumber);
    });
}

Result HxBioAPI_OpenDevice(EngineHandle engine, int deviceId) {
    return Guarded(engine, {}, [&] {
        const CLock lock(engine->readerMutex);
        engine->reader.reset();
        return CReader::Open(deviceId, engine->reader);
    });
}

Result HxBioAPI_CloseDevice(EngineHandle engine, int /*deviceId*/) {
    return Guarded(engine, {}, [&] {
        const CLock lock(engine->readerMutex);
        return std::exchange(engine->reader, nullptr) ? HXBIO_OK : HXBIO_ERROR_DEVICE_NOT_OPEN;
    });
}

Result HxBioAPI_Capture(EngineHandle engine, Purpose purpose, FirHandle* fir, int timeoutMs,
                        const CaptureObserver& observer) {
    return Guarded(engine, {fir}, [&] {
        *fir = nullptr;
        return WithSession(*engine, timeoutMs, observer, [&](CCaptureSession& session) {
            const int sampleCount = purpose == Purpose::Enroll ? kSamplesPerFinger : 1;
            Fingers fingers;
            if (const Result result = session.TakeFingers(1, sampleCount, fingers)) return result;
            return HandOut(std::move(fingers), fir);
        });
    });
}

Result HxBioAPI_Enroll(EngineHandle engine, const FirInput* existing, FirHandle* fir, int timeoutMs,
                       const CaptureObserver& observer) {
    return Guarded(engine, {fir}, [&] {
        *fir = nullptr;
        // A damaged record must not stand in the way of its replacement.
        CheckedInput old;
        if (existing && Read(*existing, old) != HXBIO_OK) old = {};

        return WithSession(*engine, timeoutMs, observer, [&](CCaptureSession& session) {
            const int fingerCount = engine->Settings().maxFingersForEnroll;
            Fingers fingers;
            if (const Result result = session.TakeFingers(fingerCount, kSamplesPerFinger, fingers)) return result;
            while (std::ssize(fingers) < fingerCount && fingers.size() < old.fingers.size()) {
                fingers.push_back(old.fingers[fingers.size()]);
            }
            return HandOut(std::move(fingers), fir);
        });
    });
}

Result HxBioAPI_AdjustDevice(EngineHandle engine, const CaptureObserver& observer) {
    return Guarded(engine, {}, [&] {
        return WithSession(*engine, kDefaultTimeout, observer,
                           [](CCaptureSession& session) { return session.Preview(); });
    });
}

}  // namespace gk::fingerprint
