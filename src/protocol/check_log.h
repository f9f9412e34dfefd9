#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/home.h"

namespace gk::inline protocol {

/// The watchdog's day file, LOG/<date>_chk.txt in the home. The server adds to it why it did not start or why it
/// ended, for that is what whoever reads the watchdog's restarts needs to know.
inline constexpr std::string_view kCheckLogFolder = "LOG";

struct CheckLogEntry {
    std::string fileName;  ///< In the folder.
    std::string line;      ///< "[HH:MM:SS] text", a line end after each of its lines.
};

CheckLogEntry CheckLogEntryOf(const DateFields& now, std::string_view text);

/// Adds one entry in a single write, so that the two programs' entries never mix. Throws `std::system_error`.
void AppendToCheckLog(const CHome& home, const CClock& clock, std::string_view text);

}  // namespace gk::inline protocol
