#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "db/storage/dialect.h"
#include "db/storage/odbc_handle.h"
#include "db/storage/sql.h"

namespace gk::db {

/// A statement that a connection has compiled once, to run again with other values. One run at a time.
struct PreparedStatement {
    COdbcHandle handle;
    bool inUse = false;
};

/// A statement that has been run, and its rows. Failures are thrown as `CDriverFailure`.
class CStatement {
public:
    /// No column holds a longer text.
    static constexpr std::size_t kMaxTextLength = 4'000;

    /// Compiles and runs the statement on a handle of its own.
    CStatement(const COdbcHandle& connection, const Dialect& dialect, const Sql& sql);

    /// Runs `prepared`, which was compiled from `sql`'s text, with `sql`'s values; gives it back when it goes.
    CStatement(PreparedStatement& prepared, const Dialect& dialect, const Sql& sql);

    CStatement(CStatement&& other) noexcept
        : m_own(std::move(other.m_own)),
          m_prepared(std::exchange(other.m_prepared, nullptr)),
          m_dialect(other.m_dialect),
          m_column(other.m_column) {}
    CStatement& operator=(CStatement&&) = delete;
    ~CStatement();

    std::int64_t ChangedRows() const;

    /// Moves to the next row, if there is one. `step` is the code of a failure.
    bool Next(ResultCode step = GKDBSVR_ERR_SQLFETCHSCROLL);

    // Each of these takes the next column of the row. A NULL gives 0 or an empty text, or leaves the bytes alone.
    std::int32_t ReadNumber();
    std::string ReadText();
    OleDate ReadDate();
    void ReadBytes(MutableByteSpan target);

private:
    void* Handle() const { return m_prepared ? m_prepared->handle.Get() : m_own->Get(); }
    void Run(const Sql& sql);
    void GiveBack();
    void Check(std::int16_t outcome, ResultCode step) const;

    /// False for a NULL.
    bool ReadColumn(std::int16_t type, void* target, std::size_t size);

    std::optional<COdbcHandle> m_own;
    PreparedStatement* m_prepared = nullptr;
    const Dialect& m_dialect;
    std::uint16_t m_column = 0;
};

}  // namespace gk::db
