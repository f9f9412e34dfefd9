#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "db/storage/failure.h"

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

    std::string_view like;    ///< The operator that ignores case.
    std::string_view window;  ///< Follows ORDER BY. {0} is the number of rows to skip, {1} the number to take.
    std::span<const StateTranslation> states;

    /// Fills {serial}, {userid}, {time}, {longtext}, {binary} and {nocase} into a definition.
    std::string Define(std::string_view definition) const;
    std::string Window(std::int32_t skip, std::int32_t take) const;
    void Translate(Diagnostics& diagnostics) const;
};

/// An engine that is not known is taken for SQL Server.
const Dialect& FindDialect(std::string_view engineName);

}  // namespace gk::db
