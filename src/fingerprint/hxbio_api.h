#pragma once

/// The fingerprint library libHxBioBSP.so. The server links it and calls it through `CEngine` (engine.h); the programs
/// with windows load it by name.
///
/// One impression of a finger is a *template* of at most 400 bytes, which is also what terminals send and store. All
/// templates of one person make a *FIR*, a fingerprint record, which is held as a handle or as text.
///
/// Every function returns `HXBIO_OK` or one of the codes below, never throws, and may be called from several threads at
/// once, except that nothing may still use what `HxBioAPI_Terminate` or a `Free` function is given.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bytes.h"
#include "platform/export.h"

namespace gk::fingerprint {

inline constexpr std::string_view kLibraryFileName = "libHxBioBSP.so";

/// Can be passed on as a `ResultCode`.
using Result = std::uint32_t;

inline constexpr Result HXBIO_OK = 0;
inline constexpr Result HXBIO_ERROR_INVALID_HANDLE = 0x001;
inline constexpr Result HXBIO_ERROR_INVALID_PARAMETER = 0x002;
inline constexpr Result HXBIO_ERROR_INTERNAL = 0x004;
inline constexpr Result HXBIO_ERROR_INVALID_DATA = 0x010;  ///< A damaged template or text.
inline constexpr Result HXBIO_ERROR_TOO_FEW_MINUTIAE = 0x011;
inline constexpr Result HXBIO_ERROR_NO_DEVICE = 0x101;
inline constexpr Result HXBIO_ERROR_DEVICE_NOT_OPEN = 0x102;
inline constexpr Result HXBIO_ERROR_DEVICE_FAILED = 0x103;
inline constexpr Result HXBIO_ERROR_USER_CANCEL = 0x201;
inline constexpr Result HXBIO_ERROR_CAPTURE_TIMEOUT = 0x203;
inline constexpr Result HXBIO_ERROR_INDEX_NOT_READY = 0x501;
inline constexpr Result HXBIO_ERROR_INDEX_USER_EXISTS = 0x503;
inline constexpr Result HXBIO_ERROR_INDEX_NO_USER = 0x504;
inline constexpr Result HXBIO_ERROR_IDENTIFY_FAIL = 0x506;  ///< 1286: the whole index holds no match.
inline constexpr Result HXBIO_ERROR_IDENTIFY_STOP = 0x508;  ///< 1288: the callback stopped the search.

inline constexpr std::size_t kMaxTemplateSize = 400;
inline constexpr std::size_t kMaxTextLength = 3999;
inline constexpr std::size_t kSamplesPerFinger = 2;

/// Levels 1 to 9 stand for false-match rates from 1e-3 to 1e-7, in half decades.
inline constexpr int kLowestSecurityLevel = 1;
inline constexpr int kHighestSecurityLevel = 9;

/// The device id that takes the first reader. Other ids count the attached readers from 0.
inline constexpr int kAnyDevice = 255;

/// The time-out that stands for `InitInfo::captureTimeoutMs`.
inline constexpr int kDefaultTimeout = -1;

struct Engine;
struct Fir;
using EngineHandle = Engine*;
using FirHandle = const Fir*;

/// A FIR as a handle or in its text form.
using FirInput = std::variant<FirHandle, std::string_view>;

/// The text form: printable ASCII of at most `kMaxTextLength` characters, and a terminator.
struct TextFir {
    const char* text = nullptr;
};

/// The templates of one finger, one or two.
struct Finger {
    std::uint8_t id = 0;
    std::vector<Bytes> samples;

    bool operator==(const Finger&) const = default;
};

/// A FIR in the terminals' format.
using Fingers = std::vector<Finger>;

enum class Purpose {
    Verify = 1,  ///< One finger with one sample.
    Enroll = 3,
};

struct InitInfo {
    int maxFingersForEnroll = 2;    ///< 1 or 2.
    int captureTimeoutMs = 60'000;  ///< How long a reader waits for each usable impression.
    int securityLevel = 5;          ///< Of `HxBioAPI_VerifyMatch`.
};

enum class CandidateAction { Compare = 0, Skip = 1, Stop = 2 };

/// Asked once for each user of the index, in its order, before his templates are compared. A search spreads over
/// several threads, and the filter is called from one of them at a time. It must not call the index. An empty one
/// compares everybody.
using CandidateFilter = std::function<CandidateAction(std::uint32_t userNumber)>;

/// Grey pixels at about 500 dpi, row by row, with dark ridges.
struct Image {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

enum class CaptureStep {
    PlaceFinger,    ///< The reader waits for a finger.
    Accepted,       ///< The impression is good.
    PoorImage,      ///< The impression is unusable and will be asked for again.
    SamplesDiffer,  ///< The second impression does not match the first: this finger starts again.
};

struct CaptureProgress {
    CaptureStep step = CaptureStep::PlaceFinger;
    int finger = 1;  ///< From 1 to `fingerCount`.
    int fingerCount = 1;
    int sample = 1;  ///< From 1 to `sampleCount`.
    int sampleCount = 1;
    Image image;      ///< What the reader saw; empty with `PlaceFinger`.
    int quality = 0;  ///< Of the image, 0 to 100.
};

/// The library has no windows. A program runs a capture on a worker thread and shows its prompts from these steps.
struct CaptureObserver {
    /// Called on the capturing thread. May be empty.
    std::function<void(const CaptureProgress&)> onProgress;

    /// Ends the call with `HXBIO_ERROR_USER_CANCEL`.
    std::stop_token cancel;

    /// Ends an enrolment with the fingers that are complete; with none it cancels.
    std::stop_token finish;
};

extern "C" {

GK_EXPORT Result HxBioAPI_Init(EngineHandle* engine);

/// Closes the reader and drops the index. Free the engine's FIR handles first.
GK_EXPORT Result HxBioAPI_Terminate(EngineHandle engine);

GK_EXPORT Result HxBioAPI_GetInitInfo(EngineHandle engine, InitInfo* info);

/// Changes nothing when a value is out of range.
GK_EXPORT Result HxBioAPI_SetInitInfo(EngineHandle engine, const InitInfo& info);

/// A new handle with the same templates. An empty text is `HXBIO_ERROR_INVALID_DATA`, like any damaged one.
GK_EXPORT Result HxBioAPI_CreateTemplate(EngineHandle engine, const FirInput& input, FirHandle* fir);

/// A new handle from templates in the terminals' format, each of which is checked.
GK_EXPORT Result HxBioAPI_ImportDataToHxBioBSP(EngineHandle engine, const Fingers& fingers, Purpose purpose,
                                               FirHandle* fir);

/// Freeing a null handle does nothing.
GK_EXPORT Result HxBioAPI_FreeFIRHandle(EngineHandle engine, FirHandle fir);

GK_EXPORT Result HxBioAPI_ExportTemplates(EngineHandle engine, const FirInput& input, const Fingers** fingers);
GK_EXPORT Result HxBioAPI_FreeExportData(EngineHandle engine, const Fingers* fingers);

GK_EXPORT Result HxBioAPI_GetTextFIRFromHandle(EngineHandle engine, FirHandle fir, TextFir* text);
GK_EXPORT Result HxBioAPI_FreeTextFIR(EngineHandle engine, TextFir* text);

/// Whether any captured template matches any stored one at the engine's security level. False after every error.
GK_EXPORT Result HxBioAPI_VerifyMatch(EngineHandle engine, const FirInput& captured, const FirInput& stored,
                                      bool* matched);

/// Creates the empty index that the following functions need.
GK_EXPORT Result HxBioAPI_InitIndexSearchEngine(EngineHandle engine);
GK_EXPORT Result HxBioAPI_ClearIndexSearchDB(EngineHandle engine);
GK_EXPORT Result HxBioAPI_AddFIRToIndexSearchDB(EngineHandle engine, const FirInput& input, std::uint32_t userNumber);
GK_EXPORT Result HxBioAPI_RemoveUserFromIndexSearchDB(EngineHandle engine, std::uint32_t userNumber);

/// The number of users, which is the number of candidates of a search.
GK_EXPORT Result HxBioAPI_GetDataCountFromIndexSearchDB(EngineHandle engine, std::uint32_t* count);

/// Finds the first user whom the filter lets through and who matches a template of the input. The larger the index,
/// the better the match must be. Searches run side by side, each spread over the engine's threads, one for each
/// processor; a change of the index waits for those that began before it.
GK_EXPORT Result HxBioAPI_IdentifyDataFromIndexSearchDB(EngineHandle engine, const FirInput& input, int securityLevel,
                                                        std::uint32_t* userNumber, const CandidateFilter& filter);

/// An engine has one reader, which serves one call at a time. Opening closes the one that was open.
GK_EXPORT Result HxBioAPI_OpenDevice(EngineHandle engine, int deviceId);
GK_EXPORT Result HxBioAPI_CloseDevice(EngineHandle engine, int deviceId);

/// Blocks until it has one finger: one usable impression for `Purpose::Verify`, two that match for `Purpose::Enroll`.
GK_EXPORT Result HxBioAPI_Capture(EngineHandle engine, Purpose purpose, FirHandle* fir, int timeoutMs,
                                  const CaptureObserver& observer);

/// Blocks until it has two matching impressions of each of `InitInfo::maxFingersForEnroll` fingers. When the observer
/// finishes early, the remaining fingers are taken over from `existing`, which may be null.
GK_EXPORT Result HxBioAPI_Enroll(EngineHandle engine, const FirInput* existing, FirHandle* fir, int timeoutMs,
                                 const CaptureObserver& observer);

/// Lets an operator try the reader: reports every impression with its quality until the observer cancels, which is
/// success. Readers set their own brightness and gain.
GK_EXPORT Result HxBioAPI_AdjustDevice(EngineHandle engine, const CaptureObserver& observer);

}  // extern "C"

}  // namespace gk::fingerprint
