#include "db/storage/dialect.h"

#include <gtest/gtest.h>

namespace gk::db {
namespace {

TEST(Dialects, OnlyFreeTdsReportsALostLinkAsAWarning) {
    const std::pair<const char*, ResultCode> cases[] = {{"Microsoft SQL Server", GKDBSVR_ERR_CONNECTION_LOST},
                                                        {"PostgreSQL", GKDBSVR_ERR_SQLEXECDIRECT},
                                                        {"SQLite", GKDBSVR_ERR_SQLEXECDIRECT}};
    for (const auto& [engine, expected] : cases) {
        Diagnostics diagnostics = {.sqlstate = "01000"};
        FindDialect(engine).Translate(diagnostics);
        EXPECT_EQ(CDriverFailure(GKDBSVR_ERR_SQLEXECDIRECT, diagnostics).Code(), expected) << engine;
    }
}

// A damaged file serves no more safely than a database that has gone, whatever the statement was doing; a full disk
// is only a refusal.
TEST(Dialects, SqliteReportsADamagedFileAsALostLink) {
    const std::pair<const char*, ResultCode> cases[] = {
        {"[SQLite]database disk image is malformed (11)", GKDBSVR_ERR_CONNECTION_LOST},
        {"[SQLite]file is not a database (26)", GKDBSVR_ERR_CONNECTION_LOST},
        {"[SQLite]database or disk is full (13)", GKDBSVR_ERR_SQLEXECDIRECT},
        {"[SQLite]disk I/O error (10)", GKDBSVR_ERR_SQLEXECDIRECT}};
    for (const auto& [message, expected] : cases) {
        Diagnostics diagnostics = {.sqlstate = "HY000", .message = message};
        FindDialect("SQLite").Translate(diagnostics);
        EXPECT_EQ(CDriverFailure(GKDBSVR_ERR_SQLEXECDIRECT, diagnostics).Code(), expected) << message;
    }
}

}  // namespace
}  // namespace gk::db
