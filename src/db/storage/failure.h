#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "protocol/result_codes.h"

namespace gk::db {

/// The first diagnostic record of a driver.
struct Diagnostics {
    std::string sqlstate;
    std::int32_t nativeCode = 0;
    std::string message;
};

/// How everything inside the module fails. The guard of an export turns it into a result code.
class CFailure : public std::runtime_error {
public:
    /// `text` is for the administrator, and empty when the code says it all.
    explicit CFailure(ResultCode code, const std::string& text = {}) : std::runtime_error(text), m_code(code) {}

    ResultCode Code() const { return m_code; }

private:
    ResultCode m_code;
};

/// A failure that a driver reported.
class CDriverFailure : public CFailure {
public:
    /// `step` is the code of the call that failed. It stays the result unless a statement's SQLSTATE has its own code.
    CDriverFailure(ResultCode step, std::optional<Diagnostics> diagnostics);

    ResultCode Step() const { return m_step; }

    /// Empty when the driver would not tell.
    const Diagnostics& Details() const { return m_diagnostics; }

private:
    ResultCode m_step;
    Diagnostics m_diagnostics;
};

inline void Require(bool condition, ResultCode otherwise = GKDBSVR_ERR_INVALID_PARAM) {
    if (!condition) throw CFailure(otherwise);
}

/// What an argument that must not be null points to.
template <class T>
T& Required(T* argument) {
    Require(argument != nullptr);
    return *argument;
}

}  // namespace gk::db
