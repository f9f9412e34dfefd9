#pragma once

#include <string>

#include "db/database.h"

namespace gk::testkit {

/// A connection to the main database of the current home, for as long as this object lives.
class COpenDatabase {
public:
    /// Throws when it cannot connect.
    COpenDatabase();
    COpenDatabase(const COpenDatabase&) = delete;
    COpenDatabase& operator=(const COpenDatabase&) = delete;
    ~COpenDatabase() { db::GKDB_CloseODBC(m_handle); }

    operator db::GKDB_HANDLE() const { return m_handle; }

private:
    db::GKDB_HANDLE m_handle = nullptr;
};

/// The text of `GKDB_GetLastErrorString`.
std::string LastDatabaseError();

}  // namespace gk::testkit
