#include "db/storage/odbc_handle.h"

#include <array>
#include <string_view>

#include <sql.h>
#include <sqlext.h>

namespace gk::db {

COdbcHandle::COdbcHandle(std::int16_t type, void* parent, ResultCode failure) : m_handle(nullptr, Free{type}) {
    SQLHANDLE handle = nullptr;
    const SQLRETURN outcome = SQLAllocHandle(type, parent, &handle);
    Require(SQL_SUCCEEDED(outcome), failure);
    m_handle.reset(handle);
}

void COdbcHandle::Free::operator()(void* handle) const {
    if (type == SQL_HANDLE_DBC) SQLDisconnect(handle);
    SQLFreeHandle(type, handle);
}

std::optional<Diagnostics> COdbcHandle::ReadDiagnostics() const {
    std::array<SQLCHAR, SQL_SQLSTATE_SIZE + 1> state{};
    std::array<SQLCHAR, SQL_MAX_MESSAGE_LENGTH> text{};
    SQLINTEGER nativeCode = 0;
    SQLSMALLINT length = 0;
    const SQLRETURN outcome = SQLGetDiagRec(m_handle.get_deleter().type, Get(), 1, state.data(), &nativeCode,
                                            text.data(), text.size() - 1, &length);
    if (!SQL_SUCCEEDED(outcome)) return std::nullopt;

    // The further lines of a message can quote the values of a row, passwords included.
    const std::string_view message = reinterpret_cast<const char*>(text.data());
    return Diagnostics{.sqlstate = reinterpret_cast<const char*>(state.data()),
                       .nativeCode = nativeCode,
                       .message = std::string(message.substr(0, message.find('\n')))};
}

}  // namespace gk::db
