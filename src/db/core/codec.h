#pragma once

#include <string>
#include <string_view>

#include "db/core/fields.h"
#include "db/core/installation.h"
#include "db/storage/sql.h"
#include "db/storage/statement.h"

namespace gk::db {

/// The form in which a user id is stored: filled up with '0' to 15 characters. A longer one is refused.
std::string PadUserId(std::string_view userid);

/// The values of a record's fields, as they are stored. A text without a terminator is cut to fit its field.
ColumnValues EncodeRecord(CInstallation& installation, const Fields& fields, ByteSpan record);

/// Reads the current row, whose columns are those of `fields`, into a record that holds zeros.
void DecodeRecord(CInstallation& installation, const Fields& fields, CStatement& row, MutableByteSpan record);

}  // namespace gk::db
