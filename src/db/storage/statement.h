#pragma once

#include <cstdint>
#include <string>

#include "db/storage/dialect.h"
#include "db/storage/odbc_handle.h"
#include "db/storage/sql.h"

namespace gk::db {

/// A statement that has been run, and its rows. Failures are thrown as `CDriverFailure`.
class CStatement {
public:
    /// No column holds a longer text.
    static constexpr std::size_t kMaxTextLength = 4'000;

    CStatement(const COdbcHandle& connection, const Dialect& dialect, const Sql& sql);

    std::int64_t ChangedRows() const;

    /// Moves to the next row, if there is one. `step` is the code of a failure.
    bool Next(ResultCode step = GKDBSVR_ERR_SQLFETCHSCROLL);

    // Each of these takes the next column of the row. A NULL gives 0 or an empty text, or leaves the bytes alone.
    std::int32_t ReadNumber();
    std::string ReadText();
    OleDate ReadDate();
    void ReadBytes(MutableByteSpan target);

private:
    void Check(std::int16_t outcome, ResultCode step) const;

    /// False for a NULL.
    bool ReadColumn(std::int16_t type, void* target, std::size_t size);

    COdbcHandle m_handle;
    const Dialect& m_dialect;
    std::uint16_t m_column = 0;
};

}  // namespace gk::db
