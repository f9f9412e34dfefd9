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

}  // namespace
}  // namespace gk::db
