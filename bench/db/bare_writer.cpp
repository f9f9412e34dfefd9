#include "bench/db/bare_writer.h"

#include <stdexcept>

namespace gk::bench {
namespace {

constexpr SQLULEN kTimestampLength = 19;

void Check(SQLRETURN outcome) {
    if (!SQL_SUCCEEDED(outcome)) throw std::runtime_error("The bare insert failed");
}

}  // namespace

CBareWriter::CBareWriter(const db::DataSource& source)
    : m_connection(source), m_insert(SQL_HANDLE_STMT, m_connection.NativeHandle(), GKDBSVR_ERR_SQLALLOCSTMT) {
    SQLCHAR text[] =
        "INSERT INTO HVGK_LOG (nodeindex, logtime, slogtime, userid, nodeid, authtype, authresult, openresult, "
        "functionno, Checked, reserved) VALUES (?, ?, ?, '100000000000000', 2, 0, 0, 0, 0, 0, '')";
    Check(SQLPrepare(m_insert.Get(), text, SQL_NTS));
    Check(SQLBindParameter(m_insert.Get(), 1, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &m_eventNumber, 0,
                           nullptr));
    for (const SQLUSMALLINT position : {2, 3}) {
        Check(SQLBindParameter(m_insert.Get(), position, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP,
                               kTimestampLength, 0, &m_time, 0, nullptr));
    }
}

void CBareWriter::Write(std::int32_t eventNumber) {
    m_eventNumber = eventNumber;
    Check(SQLExecute(m_insert.Get()));
    Check(SQLEndTran(SQL_HANDLE_DBC, m_connection.NativeHandle(), SQL_COMMIT));
}

}  // namespace gk::bench
