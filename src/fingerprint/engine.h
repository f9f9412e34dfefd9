#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "fingerprint/hxbio_api.h"

namespace gk::fingerprint {

/// Owns a FIR handle, or none. Copies share it, and it may outlive its `CEngine`.
using SharedFir = std::shared_ptr<const Fir>;

/// An engine with its search index, for programs that link the library (target `fingerprint_engine`). It owns what
/// the library hands out; hxbio_api.h has the contracts. Any thread may call any member. A `FirInput` is a text or
/// `fir.get()`, and an output is empty after a failure.
class CEngine {
public:
    /// Throws `std::runtime_error` when the engine or its index cannot start.
    CEngine();

    Result CreateTemplate(const FirInput& input, SharedFir& fir) const;
    Result Import(const Fingers& fingers, Purpose purpose, SharedFir& fir) const;

    /// The one template that a terminal captured at the door.
    Result ImportCaptured(ByteSpan sample, SharedFir& fir) const;

    /// The text form of the fingers that a terminal enrolled.
    Result ImportAsText(const Fingers& fingers, std::string& text) const;

    Result Export(const FirInput& input, Fingers& fingers) const;

    Result SetSecurityLevel(int level);
    Result VerifyMatch(const FirInput& captured, const FirInput& stored, bool& matched) const;

    Result AddToIndex(const FirInput& input, std::uint32_t userNumber);
    Result RemoveFromIndex(std::uint32_t userNumber);
    Result ClearIndex();
    Result CountIndexedUsers(std::uint32_t& count) const;

    /// `HXBIO_OK` with the user who matched, a code for which `IsNoMatch` holds, or an error.
    Result Identify(const FirInput& input, int securityLevel, std::uint32_t& userNumber,
                    const CandidateFilter& filter = {}) const;

    EngineHandle Handle() const { return m_engine.get(); }

private:
    SharedFir Own(FirHandle fir) const;

    std::shared_ptr<Engine> m_engine;
};

/// Whether a search ended without a match and without an error.
constexpr bool IsNoMatch(Result result) {
    return result == HXBIO_ERROR_IDENTIFY_FAIL || result == HXBIO_ERROR_IDENTIFY_STOP;
}

}  // namespace gk::fingerprint
