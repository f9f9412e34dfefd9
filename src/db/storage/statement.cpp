#include "db/storage/statement.h"

#include <algorithm>
#include <array>
#include <vector>

#include <sql.h>
#include <sqlext.h>

namespace gk::db {
namespace {

/// SQL Server takes longer binary values only as a type of their own.
constexpr std::size_t kMaxShortBinary = 8'000;
constexpr SQLULEN kTimestampLength = 19;

/// A value in the form that the driver reads. It must stay in place until the statement has run.
struct Parameter {
    SQLSMALLINT type = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    const void* data = nullptr;
    SQLLEN length = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};

    void operator()(const std::int32_t& number) { *this = {SQL_C_SLONG, SQL_INTEGER, 0, &number}; }

    void operator()(const std::string& text) {
        *this = {SQL_C_CHAR, SQL_VARCHAR, std::max<SQLULEN>(text.size(), 1), text.c_str(), std::ssize(text)};
    }

    void operator()(ByteSpan bytes) {
        *this = {SQL_C_BINARY, SQL_VARBINARY, bytes.size(), bytes.data(), std::ssize(bytes)};
        if (bytes.size() > kMaxShortBinary) sqlType = SQL_LONGVARBINARY;
    }

    void operator()(OleDate date) {
        *this = {SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, kTimestampLength, &timestamp};
        const DateFields fields = date.Fields();
        timestamp.year = static_cast<SQLSMALLINT>(fields.year);
        timestamp.month = fields.month;
        timestamp.day = fields.day;
        timestamp.hour = fields.hour;
        timestamp.minute = fields.minute;
        timestamp.second = fields.second;
    }
};

}  // namespace

CStatement::CStatement(const COdbcHandle& connection, const Dialect& dialect, const Sql& sql)
    : m_own(std::in_place, SQL_HANDLE_STMT, connection.Get(), GKDBSVR_ERR_SQLALLOCSTMT), m_dialect(dialect) {
    Run(sql);
}

CStatement::CStatement(PreparedStatement& prepared, const Dialect& dialect, const Sql& sql)
    : m_prepared(&prepared), m_dialect(dialect) {
    m_prepared->inUse = true;
    try {
        Run(sql);
    } catch (...) {
        GiveBack();
        throw;
    }
}

CStatement::~CStatement() {
    if (m_prepared) GiveBack();
}

void CStatement::GiveBack() {
    // Closed and without values, it holds nothing of this run: no rows, no pointers to values that are gone.
    SQLFreeStmt(m_prepared->handle.Get(), SQL_CLOSE);
    SQLFreeStmt(m_prepared->handle.Get(), SQL_RESET_PARAMS);
    m_prepared->inUse = false;
}

void CStatement::Run(const Sql& sql) {
    std::vector<Parameter> parameters(sql.values.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        Parameter& parameter = parameters[i];
        std::visit(parameter, sql.values[i]);
        Check(
            SQLBindParameter(Handle(), i + 1, SQL_PARAM_INPUT, parameter.type, parameter.sqlType, parameter.columnSize,
                             0, const_cast<void*>(parameter.data), parameter.length, &parameter.length),
            GKDBSVR_ERR_SQLBINDPARAMETER);
    }
    if (m_prepared) {
        Check(SQLExecute(Handle()), GKDBSVR_ERR_SQLEXECDIRECT);
        return;
    }
    auto* const text = reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.text.c_str()));
    Check(SQLExecDirect(Handle(), text, SQL_NTS), GKDBSVR_ERR_SQLEXECDIRECT);
}

std::int64_t CStatement::ChangedRows() const {
    SQLLEN rows = 0;
    Check(SQLRowCount(Handle(), &rows), GKDBSVR_ERR_SQLROWCOUNT);
    return rows;
}

bool CStatement::Next(ResultCode step) {
    m_column = 0;
    const SQLRETURN outcome = SQLFetch(Handle());
    Check(outcome, step);
    return outcome != SQL_NO_DATA;
}

std::int32_t CStatement::ReadNumber() {
    std::int32_t number = 0;
    return ReadColumn(SQL_C_SLONG, &number, sizeof number) ? number : 0;
}

std::string CStatement::ReadText() {
    std::array<char, kMaxTextLength + 1> text;
    text.front() = '\0';
    return ReadColumn(SQL_C_CHAR, text.data(), text.size()) ? text.data() : "";
}

OleDate CStatement::ReadDate() {
    SQL_TIMESTAMP_STRUCT time{};
    if (!ReadColumn(SQL_C_TYPE_TIMESTAMP, &time, sizeof time)) return {};
    return OleDate::FromFields({time.year, time.month, time.day, time.hour, time.minute, time.second})
        .value_or(OleDate());
}

void CStatement::ReadBytes(MutableByteSpan target) {
    ReadColumn(SQL_C_BINARY, target.data(), target.size());
}

bool CStatement::ReadColumn(std::int16_t type, void* target, std::size_t size) {
    SQLLEN length = 0;
    Check(SQLGetData(Handle(), ++m_column, type, target, static_cast<SQLLEN>(size), &length), GKDBSVR_ERR_SQLBINDCOL);
    return length != SQL_NULL_DATA;
}

void CStatement::Check(std::int16_t outcome, ResultCode step) const {
    if (SQL_SUCCEEDED(outcome) || outcome == SQL_NO_DATA) return;
    std::optional<Diagnostics> diagnostics = (m_prepared ? m_prepared->handle : *m_own).ReadDiagnostics();
    if (diagnostics) m_dialect.Translate(*diagnostics);
    throw CDriverFailure(step, std::move(diagnostics));
}

}  // namespace gk::db
