#pragma once

#include <functional>
#include <limits>

#include "db/database.h"
#include "sdk/collection.h"
#include "sdk/rows/row_layout.h"

namespace gk::sdk {

inline constexpr ListWindow kEveryRow{.first = 0, .count = std::numeric_limits<std::int32_t>::max()};

/// The engine's own connection to the database that the servers share. Its members call a function of the database
/// module with the arguments that are always the same, so until it is open they give `GKDBSVR_ERR_INVALID_DBHANDLE`.
///
/// No transaction may stay open across a request, because the peer writes to the same database.
class CSharedDatabase {
public:
    using Fetch = std::function<ResultCode(db::GKDB_HANDLE handle, ListWindow part, void* rows, std::int32_t* fetched)>;

    CSharedDatabase() = default;
    CSharedDatabase(const CSharedDatabase&) = delete;
    CSharedDatabase& operator=(const CSharedDatabase&) = delete;
    ~CSharedDatabase() { Close(); }

    /// Closes any earlier connection first.
    ResultCode Open(const CClock& clock);

    /// For the functions that take no `commit`.
    template <class Function, class... Arguments>
    ResultCode Call(Function function, Arguments... arguments) const {
        return function(m_handle, arguments..., nullptr);
    }

    /// Reads the one value behind the keys. A failure leaves it alone.
    template <class Value, class Function, class... Keys>
    ResultCode Read(Value& value, Function function, Keys... keys) const {
        Value read{};
        const ResultCode code = Call(function, keys..., &read);
        if (code == kOk) value = read;
        return code;
    }

    /// A write that `End` must follow.
    template <class Function, class... Arguments>
    ResultCode Stage(Function function, Arguments... arguments) const {
        return function(m_handle, arguments..., nullptr, db::kLeaveOpen);
    }

    /// Commits after a success and rolls back after a failure. Gives the outcome of the whole.
    ResultCode End(ResultCode outcome) const;

    template <class Function, class... Arguments>
    ResultCode Write(Function function, Arguments... arguments) const {
        return End(Stage(function, arguments...));
    }

    /// Reads a window of a list. Without a layout, which is to say for a list type that does not exist, it is empty.
    ResultCode List(const RowLayout* layout, ListWindow window, RowBlock& rows, const Fetch& fetch) const;

    template <class Query, class Row>
    using ListFunction = ResultCode (*)(db::GKDB_HANDLE, const Query*, std::int32_t, std::int32_t, Row*, std::int32_t*,
                                        db::GKDB_ERRORINFO*);

    template <class Query, class Row>
    ResultCode List(const RowLayout* layout, ListWindow window, RowBlock& rows, ListFunction<Query, Row> function,
                    const Query& query) const {
        return List(
            layout, window, rows, [&](db::GKDB_HANDLE handle, ListWindow part, void* to, std::int32_t* fetched) {
                return function(handle, &query, part.first, part.count, static_cast<Row*>(to), fetched, nullptr);
            });
    }

private:
    void Close();

    db::GKDB_HANDLE m_handle = nullptr;
};

}  // namespace gk::sdk
