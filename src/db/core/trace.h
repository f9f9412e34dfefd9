#pragma once

#include <cstdint>
#include <string_view>

#include "platform/home.h"

namespace gk::db {

inline constexpr std::string_view kTraceFolder = "traces";
inline constexpr std::string_view kErrorTrace = "gkdberr.txt";
inline constexpr std::string_view kNoDataTrace = "NoDataQuery.txt";
inline constexpr std::string_view kCallerTrace = "LogInfo.txt";

/// A trace that reaches this size is renamed to "<name>.old", in place of the one before.
inline constexpr std::uintmax_t kMaxTraceSize = 1 << 20;

/// Appends one line to a trace of the home, with spaces for control characters. A trace that cannot be written is
/// skipped.
void Trace(const CHome& home, std::string_view file, std::string_view line);

}  // namespace gk::db
