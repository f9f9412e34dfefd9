#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/bytes.h"
#include "platform/ole_date.h"

namespace gk::db {

/// A value that is bound to a statement. Bytes are not copied.
using Value = std::variant<std::int32_t, std::string, OleDate, ByteSpan>;

/// A statement or a part of one, with a value for each question mark. No text from outside ever goes into `text`.
struct Sql {
    std::string text;
    std::vector<Value> values;

    Sql& Append(const Sql& more);

    /// Adds to a condition. Either side may be empty.
    Sql& And(const Sql& condition);

    /// Appends the WHERE clause, unless the condition is empty.
    Sql& Where(const Sql& condition);
};

struct ColumnValue {
    std::string_view column;
    Value value;
};

/// The values of a row to write, or the key of the rows to find. An empty key matches every row.
using ColumnValues = std::vector<ColumnValue>;

ColumnValues operator+(ColumnValues first, const ColumnValues& second);

Sql Matching(const ColumnValues& key);
Sql SelectStatement(std::string_view columns, std::string_view table, const Sql& condition = {});
Sql InsertStatement(std::string_view table, const ColumnValues& row);
Sql UpdateStatement(std::string_view table, const ColumnValues& changes, const Sql& condition = {});
Sql DeleteStatement(std::string_view table, const Sql& condition);

}  // namespace gk::db
