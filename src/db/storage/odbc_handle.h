#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "db/storage/failure.h"

namespace gk::db {

/// Owns an environment, a connection or a statement of ODBC.
class COdbcHandle {
public:
    /// Throws `failure` when the driver manager has none to give.
    COdbcHandle(std::int16_t type, void* parent, ResultCode failure);

    void* Get() const { return m_handle.get(); }

    /// About the latest call on the handle.
    std::optional<Diagnostics> ReadDiagnostics() const;

private:
    struct Free {
        std::int16_t type;
        void operator()(void* handle) const;
    };

    std::unique_ptr<void, Free> m_handle;
};

}  // namespace gk::db
