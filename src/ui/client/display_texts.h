#pragma once

#include <cstdint>
#include <string_view>

#include <QString>

#include "protocol/edition.h"
#include "ui/product.h"

// Stored codes as the operator reads them. Where a function takes the product, the console and the monitor spell some
// of its texts differently, and their operators know them so.

namespace gk::ui {

/// Of a user's type or of the check that a terminal made. Empty for an unknown one.
QString GetAuthTypeText(std::int32_t type, Product product);

/// Whether an access with this result opened the door.
bool IsAuthSuccess(std::int32_t result);

QString GetAuthResultText(std::int32_t result, Product product);

/// The same followed by the code, as in "Fail [0x1]". Result 0 stands alone.
QString GetAuthResultTextWithCode(std::int32_t result, Product product);

/// Of the three built-in privileges; empty for any other.
QString GetPrivilegeText(std::int32_t privilege);

/// A text of zeros only stays as it is.
std::string_view StripLeadingZeros(std::string_view text);

/// The ID, or "****" where the edition hides IDs. For showing only: never send it.
QString MaskedUserId(std::string_view userId, CEdition edition);

/// As lists of accesses show it: also without leading zeros where the edition wants that.
QString LoggedUserId(std::string_view userId, CEdition edition);

/// "1.005 - 03" for version 1005 and minor version 3.
QString FormatFirmwareVersion(std::int32_t version, std::int32_t minorVersion);

}  // namespace gk::ui
