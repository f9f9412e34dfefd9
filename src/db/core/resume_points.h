#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "db/storage/sql.h"

namespace gk::db {

/// Where the pages that a connection fetched last of its lists ended, so that the next page can begin after the last
/// row of the one before it instead of counting past all the rows before it. A list is known by its statement, so the
/// pages of a list that is read with one call for each page find each other too.
class CResumePoints {
public:
    /// The key of the row before `start`, when a page of that statement ended there.
    std::optional<std::int32_t> Find(const Sql& statement, std::int32_t start) const;

    /// A page that began with the row numbered `start` ended before the row numbered `next`, with the row of that key.
    /// Statements with bytes among their values are not kept.
    void Remember(const Sql& statement, std::int32_t start, std::int32_t next, std::int32_t key);

private:
    static constexpr std::size_t kCapacity = 16;

    struct Point {
        Sql statement;
        std::int32_t next;
        std::int32_t key;
    };

    std::deque<Point> m_points;  ///< The latest first.
};

}  // namespace gk::db
