#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/storage/failure.h"
#include "db/storage/sql.h"

namespace gk::db {

// The standard SQLSTATEs that the module acts on. A dialect translates its own into these.
inline constexpr std::string_view kDuplicateKeyState = "23000";
inline constexpr std::string_view kSerializationState = "40001";
inline constexpr std::string_view kSyntaxState = "42000";
inline constexpr std::string_view kAlreadyExistsState = "42S01";
inline constexpr std::string_view kLinkLostState = "08S01";

struct StateTranslation {
    std::string_view sqlstate;     ///< Its beginning.
    std::string_view messagePart;  ///< For a driver that has one SQLSTATE for everything.
    std::string_view standard;
};

/// Everything in which the SQL of the database engines differs.
struct Dialect {
    std::string_view name;  ///< As the driver reports it.

    std::string_view serialKeyType;  ///< A primary key that the database numbers and never uses twice.
    std::string_view userIdType;     ///< Compares without regard to case.
    std::string_view timeType;
    std::string_view longTextType;
    std::string_view binaryType;
    std::string_view ignoreCase;   ///< Follows the type of a text that lists are sorted by.
    std::string_view preparation;  ///< A statement that a new database needs first.

    /// For an engine whose transactions cannot wait for the write lock once they have read: a statement that takes the
    /// lock and changes nothing.
    std::string_view writeLock;

    std::string_view like;  ///< The operator that ignores case.

    /// Whether a connection keeps its statements prepared between runs, so that the driver reads each text once.
    /// SQLite's driver still has SQLite compile the text at every run; PostgreSQL fails one whose columns have changed
    /// type, and in a transaction that cannot run it again.
    bool keepsPrepared = false;

    /// Whether a user id column compares texts by their characters' codes once ASCII letters are made small, so that a
    /// range of texts bounds the ids that begin with a keyword. SQL Server compares by the rules of its collation, and
    /// turns a begins-with match into such a range of its index by itself.
    bool comparesUserIdsByCode = false;
    std::string_view userIdParameter = "?";  ///< A parameter that compares with a user id column by its rules.
    bool sortsNullsFirst = true;             ///< In ascending order.

    /// For an engine that compiles every statement anew at each run, where a parameter for each of many numbers costs
    /// more to compile than the statement takes to run: a table of one column, `value`, of the numbers that a single
    /// text parameter lists as "[1,2,3]". Empty where each number is a parameter of its own.
    std::string_view numberTable;
    /// An INSERT that first deletes the row whose key a new row takes, where the engine has one; followed by the table.
    std::string_view replacingInsert;

    /// Tells the planner of an engine that keeps no statistics that the condition {0} holds for few rows, so that it
    /// chooses an index on its column over one on another.
    std::string_view selective = "{0}";

    std::string_view window;  ///< Follows ORDER BY. {0} is the number of rows to skip, {1} the number to take.
    std::span<const StateTranslation> states;

    /// Fills {serial}, {userid}, {time}, {longtext}, {binary} and {nocase} into a definition.
    std::string Define(std::string_view definition) const;
    std::string Window(std::int32_t skip, std::int32_t take) const;
    Sql Selective(Sql condition) const;
    void Translate(Diagnostics& diagnostics) const;
};

/// An engine that is not known is taken for SQL Server.
const Dialect& FindDialect(std::string_view engineName);

}  // namespace gk::db
