#include "db/core/store.h"

#include <algorithm>

#include <fmt/format.h>

#include "db/core/trace.h"

namespace gk::db {

std::string CStore::UserId(std::string_view userid) const {
    Require(userid.size() == Installation().UserIdLength());
    return PadUserId(userid);
}

void CStore::Insert(std::string_view table, const ColumnValues& row) const {
    Connection().Execute(InsertStatement(table, row));
}

bool CStore::Update(std::string_view table, const ColumnValues& changes, const ColumnValues& key) const {
    return Connection().Execute(UpdateStatement(table, changes, Matching(key))) > 0;
}

void CStore::UpdateExisting(std::string_view table, const ColumnValues& changes, const ColumnValues& key) const {
    Require(Update(table, changes, key), GKDBSVR_ERR_NODATA_UPDATED);
}

void CStore::Delete(std::string_view table, const ColumnValues& key) const {
    Connection().Execute(DeleteStatement(table, Matching(key)));
}

std::int32_t CStore::Count(std::string_view source, const Sql& condition) const {
    return SelectOne(SelectStatement("COUNT(*)", source, condition)).ReadNumber();
}

CStatement CStore::SelectOne(const Sql& select) const {
    CStatement row = Connection().Query(select);
    if (row.Next(GKDBSVR_ERR_SQLFETCH)) return row;
    Trace(Installation().Home(), kNoDataTrace, select.text);
    throw CFailure(GKDBSVR_ERR_NODATA_QUERIED);
}

void CStore::LoadBytes(std::string_view table, const Fields& fields, const ColumnValues& key,
                       MutableByteSpan record) const {
    std::ranges::fill(record, 0);
    CStatement row = SelectOne(SelectStatement(ColumnList(fields), table, Matching(key)));
    DecodeRecord(Installation(), fields, row, record);
}

void CStore::LoadNumbers(std::string_view table, std::initializer_list<NumberColumn> columns,
                         const ColumnValues& key) const {
    std::vector<std::string_view> names;
    for (const NumberColumn& column : columns)
        names.push_back(column.column);
    CStatement row = SelectOne(SelectStatement(fmt::to_string(fmt::join(names, ", ")), table, Matching(key)));
    for (const NumberColumn& column : columns) {
        const std::int32_t number = row.ReadNumber();
        if (column.target) *column.target = number;
    }
}

ColumnValues IdKey(std::string_view column, std::int32_t id) {
    Require(id != 0);
    return {{column, id}};
}

ColumnValues IdOrAny(std::string_view column, std::int32_t id) {
    return id == 0 ? ColumnValues() : IdKey(column, id);
}

Sql Between(std::string_view column, OleDate from, OleDate to) {
    Require(from.IsValid() && to.IsValid());
    return {fmt::format("{} BETWEEN ? AND ?", column), {from, to}};
}

}  // namespace gk::db
