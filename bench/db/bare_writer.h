#pragma once

#include <cstdint>

#include <sql.h>
#include <sqlext.h>

#include "db/storage/connection.h"

namespace gk::bench {

/// The least that ODBC can do to store an access event: one prepared insert with its values bound once, and a commit.
class CBareWriter {
public:
    explicit CBareWriter(const db::DataSource& source);

    void Write(std::int32_t eventNumber);

private:
    db::CConnection m_connection;
    db::COdbcHandle m_insert;
    std::int32_t m_eventNumber = 0;
    SQL_TIMESTAMP_STRUCT m_time = {.year = 2020, .month = 1, .day = 1};
};

}  // namespace gk::bench
