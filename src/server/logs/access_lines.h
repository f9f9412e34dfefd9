#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ole_date.h"
#include "protocol/edition.h"

// The text forms of an access event. Each is one line as it goes into its file, with the line end that the programs
// which read those files expect. Texts lose their control characters, so a terminal cannot forge a line.

namespace gk::server {

struct AccessLine {
    OleDate time;
    std::string_view userId;
    std::int32_t node = 0;
    std::int32_t authType = 0;
    std::int32_t authResult = 0;
    std::int32_t functionKey = 0;
};

/// "[2010/01/14-08:05:00]1234/3/4/0/1", without a line end.
std::string StandardText(const AccessLine& event);

std::string StandardLine(const AccessLine& event);

/// Empty for an access that was refused.
std::string CommaSeparatedLine(const AccessLine& event, std::string_view userName);

std::string FixedWidthLine(const AccessLine& event);

/// The edition's line for an event that the database holds: an SQL statement, or the standard line.
std::string StoredEventLine(const AccessLine& event, CEdition edition);

/// An id of zeros alone stays as it is.
std::string_view StripLeadingZeros(std::string_view userId);

/// "20100114", as the names of daily files have it.
std::string CompactDate(OleDate date);

}  // namespace gk::server
