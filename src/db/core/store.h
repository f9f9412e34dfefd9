#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "db/core/codec.h"
#include "db/core/session.h"
#include "db/storage/tables.h"

namespace gk::db {

/// Reads one number of a row into `target`, which may be null.
struct NumberColumn {
    std::string_view column;
    std::int32_t* target;
};

/// The statements that the exports are made of, on the session that their guard has locked. Failures are thrown.
class CStore {
public:
    explicit CStore(CSession& session) : m_session(session) {}

    CSession& Session() const { return m_session; }
    CConnection& Connection() const { return m_session.Connection(); }
    /// The changes of the options row that count once this transaction commits.
    SchemaChanges& ChangesAtCommit() const { return m_session.ChangesAtCommit(); }
    GKDB_LISTHANDLE AddList(ListPlan plan) const { return m_session.AddList(std::move(plan)); }
    const ListPlan& FindList(GKDB_LISTHANDLE list) const { return m_session.FindList(list); }
    void RemoveList(GKDB_LISTHANDLE list) const { m_session.RemoveList(list); }
    CResumePoints& ResumePoints() const { return m_session.ResumePoints(); }
    CInstallation& Installation() const { return m_session.Installation(); }
    DatabaseKind Kind() const { return Installation().GetProfile().kind; }
    OleDate Now() const { return m_session.Clock().LocalNow(); }

    /// The stored form of an id. Refuses one that does not have the configured length.
    std::string UserId(std::string_view userid) const;

    /// The key of that user's rows.
    ColumnValues UserKey(const char* userid) const { return {{"userid", UserId(&Required(userid))}}; }

    template <Record T>
    ColumnValues Values(const Fields& fields, const T& record) const {
        return EncodeRecord(Installation(), fields, AsBytes(record));
    }

    void Insert(std::string_view table, const ColumnValues& row) const;

    /// Whether any row matched.
    bool Update(std::string_view table, const ColumnValues& changes, const ColumnValues& key) const;

    /// Fails with `GKDBSVR_ERR_NODATA_UPDATED` when none did.
    void UpdateExisting(std::string_view table, const ColumnValues& changes, const ColumnValues& key) const;
    void Delete(std::string_view table, const ColumnValues& key) const;

    std::int32_t Count(std::string_view source, const Sql& condition) const;
    bool Exists(std::string_view table, const ColumnValues& key) const { return Count(table, Matching(key)) > 0; }

    /// Stands on the first row. This and the two below fail with `GKDBSVR_ERR_NODATA_QUERIED` when there is none.
    CStatement SelectOne(const Sql& select) const;

    /// Clears the record first.
    template <Record T>
    void Load(std::string_view table, const Fields& fields, const ColumnValues& key, T* record) const {
        LoadBytes(table, fields, key, AsMutableBytes(Required(record)));
    }

    void LoadNumbers(std::string_view table, std::initializer_list<NumberColumn> columns,
                     const ColumnValues& key) const;

private:
    void LoadBytes(std::string_view table, const Fields& fields, const ColumnValues& key, MutableByteSpan record) const;

    CSession& m_session;
};

/// The key of one row, whose id must not be 0.
ColumnValues IdKey(std::string_view column, std::int32_t id);

/// The same, or the key of every row for 0.
ColumnValues IdOrAny(std::string_view column, std::int32_t id);

/// The range of a log's rows, with both ends. An end outside the calendar, which would read as day zero, is refused.
Sql Between(std::string_view column, OleDate from, OleDate to);

}  // namespace gk::db
