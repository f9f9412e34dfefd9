#include "db/storage/sql.h"

#include <fmt/format.h>

namespace gk::db {
namespace {

/// Each column followed by `suffix`, with `separator` between them.
Sql Enumerate(const ColumnValues& columns, std::string_view suffix, std::string_view separator) {
    Sql result;
    result.values.reserve(columns.size());
    for (const ColumnValue& column : columns) {
        if (!result.text.empty()) result.text += separator;
        result.text.append(column.column).append(suffix);
        result.values.push_back(column.value);
    }
    return result;
}

}  // namespace

Sql& Sql::Append(const Sql& more) {
    text += more.text;
    values.insert(values.end(), more.values.begin(), more.values.end());
    return *this;
}

Sql& Sql::And(const Sql& condition) {
    if (!text.empty() && !condition.text.empty()) text += " AND ";
    return Append(condition);
}

Sql& Sql::Where(const Sql& condition) {
    if (!condition.text.empty()) text += " WHERE ";
    return Append(condition);
}

ColumnValues operator+(ColumnValues first, const ColumnValues& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Sql Matching(const ColumnValues& key) {
    return Enumerate(key, " = ?", " AND ");
}

Sql SelectStatement(std::string_view columns, std::string_view table, const Sql& condition) {
    return Sql{fmt::format("SELECT {} FROM {}", columns, table)}.Where(condition);
}

Sql InsertStatement(std::string_view table, const ColumnValues& row) {
    Sql insert = Enumerate(row, "", ", ");
    const std::vector<char> marks(row.size(), '?');
    insert.text = fmt::format("INSERT INTO {} ({}) VALUES ({})", table, insert.text, fmt::join(marks, ", "));
    return insert;
}

Sql UpdateStatement(std::string_view table, const ColumnValues& changes, const Sql& condition) {
    return Sql{fmt::format("UPDATE {} SET ", table)}.Append(Enumerate(changes, " = ?", ", ")).Where(condition);
}

Sql DeleteStatement(std::string_view table, const Sql& condition) {
    return Sql{fmt::format("DELETE FROM {}", table)}.Where(condition);
}

}  // namespace gk::db
